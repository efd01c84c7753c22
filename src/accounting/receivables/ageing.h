// AGEINGBAL: how old the balances of a schedule's chosen accounts are on a
// date. Each account's balance is laid on its newest open lines of the
// balance's side, newest first, until it is used up; what no line explains
// is dated at the start of the books. Two layouts: age-wise (up to five
// day ranges typed as "121,91,61,31,0") and monthly (the twelve months
// ending with the report month).
//
// Opened by the main window's AGEINGBAL_MONTHLY ("M"),
// AGEINGBAL_AGEINGANALYSIS and AGEINGBAL_AGEWISE ("A").
//
// Promises:
//  - Every run computes the balances it ages for its own date into a
//    snapshot of its own; the shared report-balance columns are written
//    from it for the readers that keep them, and rows that could not be
//    locked are counted and reported.
//  - The age limits must fall from left to right, else the parameter
//    window stays open ("Ageing Periods Must Be In Descending Order").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// ---- the rules, without a window ------------------------------------------------

// The lower day limits of the age columns: at most five numbers cut at
// commas (leading digits; an empty piece is 0), the last made 0 (appended
// below five, replacing the fifth at five).
std::vector<long> ageing_limits(std::string_view text);
// Empty when the limits fall strictly from left to right; else the reason.
std::string ageing_limits_refusal(const std::vector<long>& limits);
// The captions of the age columns: "121 Or More", then "  91-120 DAYS" ...
std::vector<std::string> ageing_captions(const std::vector<long>& limits);
// The months of the monthly columns, oldest first: the month after the
// report month up to the report month.
std::vector<int> ageing_months(int report_month);

struct AgeingLayout {
  bool monthly = false;
  std::vector<long> limits;  // age-wise: the lower day limit of each column
  rt::Date as_on;
  rt::Date books_start;
  std::size_t columns() const { return monthly ? 12 : limits.size(); }
  // The column (0-based, in print order) of a line dated `t`.
  std::size_t column_of(rt::Date t) const;
  // The column of the part of a balance no line explains.
  std::size_t remainder_column() const;
};

// One ledger line met by the walk, newest first: its date, its open amount
// as on the report date (signed) and the post-dated cheques linked to it.
struct AgeingLine {
  rt::Date date;
  double open = 0;
  double cheques = 0;
};

struct AccountAgeing {
  std::vector<double> amounts;  // absolute, one per column
  double cheques = 0;           // the post-dated cheques of the lines walked
  bool printed = false;         // a zero balance is left out
};

// Ages a signed balance (negative a debit) over the lines `next` gives,
// newest first (nothing when they are used up). `stopped` ends the walk
// early (the user stopped the report).
AccountAgeing age_balance(double balance, const AgeingLayout& layout,
                          const std::function<std::optional<AgeingLine>()>& next, double epsilon = 0.01,
                          const std::function<bool()>& stopped = {});

// ---- the report --------------------------------------------------------------------

class AGEINGBAL : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The layout code ("M" monthly, anything else age-wise), the help
  // context and the title.
  bool EXPOSE(const rt::Usual& layout = {}, const rt::Usual& help = {}, const rt::Usual& title = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool PBACLIST();
  bool TBSLEVALID_MSCNAME();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  long MSCISNO = 0;
  std::string MSCNAME;
  rt::Date MDATE;
  std::string MPERIOD;
  std::string MONTHWISE = "A";
  bool INCLSUBSCH = false;
  std::string CCAPTION;
  std::vector<long> DAYSARRAY;
  std::vector<rt::Ref<report::TBREPORTCOL>> AMTARRAY;  // in print order
  rt::Array ACNAMELIST, ACSELLIST;
  long LISTSCISNO = 0;
  bool PRINTCUADDRESS = false;
  bool PRINTPDC = false;
  long COLS = 0;
  rt::Ref<report::TBREPORTCOL> SNOCOL, ACNAMECOL, STATIONCOL, TOTALCOL, PDCAMTCOL;

  // The balances of the last run, and how many shared rows it could not
  // write.
  const trialbal::BalanceSnapshot& snapshot() const { return snapshot_; }
  long rows_left_out() const { return left_out_; }

 private:
  bool monthly() const { return MONTHWISE == "M"; }
  AgeingLayout layout() const;
  bool selected(const std::string& code) const;
  void store_balances();

  trialbal::BalanceSnapshot snapshot_;
  long left_out_ = 0;
};

void register_ageing_class();

}  // namespace quim::accounting::receivables
