// DBPRINT, the common day book: every voucher of a date range, date by
// date, whatever its series: its debit lines, its credit lines, then its
// narration. Vouchers of types that another module shows (a window block
// on the voucher type) are left out; the cash book can be woven in, each
// date opening with the cash balance brought forward and closing with the
// balance carried.
//
// The book's lines are built by DayBookReader, one date at a time, from the
// ledger in date order; the report only prints them.
//
// Promises:
//  - With the cash book left out ("All Transactions Except Cash Book"),
//    a voucher with a line on the cash account is not printed at all, nor
//    is any line of the cash book.
//  - The cash balance brought forward on the first date is the cash
//    account's own opening balance plus its lines before the range, also
//    when the cash account has no ledger line at all; each date's balance
//    carried adds every line of the date on the cash account (those of
//    vouchers left out too), so it is the cash account's balance.
//  - The book only reads.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/vntype.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "report/report.h"
#include "util/money.h"

namespace quim::accounting::commonbooks {

struct DayBookOptions {
  bool include_cash = false;  // the cash book woven in
  bool print_vno = false;     // series and number instead of the reference number
  bool standard = false;      // print mode "S": a blank row after each voucher
  std::string cash;           // the cash account's code, 7 characters
};

// One printed row of the book.
struct DayBookRow {
  enum Kind { Entry, Narration, Blank };
  Kind kind = Entry;
  std::string date;         // the date column (6 characters, or blanks)
  std::string number;       // the voucher-number column
  std::string particulars;  // the particulars column; a narration row's text
  std::optional<double> dr, cr;
};

struct DayBookDate {
  rt::Date day;
  std::vector<DayBookRow> rows;
};

// Reads the book from the ledger, one date after another. The tables stay
// the caller's; the ledger is left in order GL_DV.
class DayBookReader {
 public:
  DayBookReader(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                data::accounting::VNTYPE& types, DayBookOptions options, rt::Date from, rt::Date upto);
  // The next date's rows; false when no date of the range is left.
  bool next(DayBookDate& out);
  // Whether a further date of the range is left.
  bool more();
  // The running cash balance (signed as the ledger: a debit below 0).
  double cash_balance() const { return cash_; }

 private:
  void take_line(rt::Date day, std::vector<DayBookRow>& rows);
  void add_cash(double amount) { cash_ = money::round(cash_ + amount, 2); }
  bool window_block(const std::string& series);
  std::string party(const std::string& code);

  data::accounting::ACCOUNT& accounts_;
  data::accounting::GRLEDGER& ledger_;
  data::accounting::VNTYPE& types_;
  DayBookOptions options_;
  rt::Date upto_;
  double cash_ = 0;
  std::map<std::string, bool> blocks_;
  std::map<std::string, std::string> parties_;
};

class DBPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  // Puts the five values into the columns (no amount: the column stays
  // empty) and prints the row.
  bool DETAILLINE(const std::string& date, const std::string& number, const std::string& particulars,
                  std::optional<double> dr = std::nullopt, std::optional<double> cr = std::nullopt);
  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool START() override;

  bool include_cash = false;  // the negation of "All Transactions Except Cash Book"
  bool page_break = false;    // "Page Skip After Each Date"
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, DESCCOL, DRAMTCOL, CRAMTCOL;

 private:
  bool tables_open() const;
  void print_row(const DayBookRow& row);

  data::OpenedTable<data::accounting::VNTYPE> types_{data::closed_table};
  data::OpenedTable<data::accounting::ACCOUNT> accounts_{data::closed_table};
  data::OpenedTable<data::accounting::GRLEDGER> ledger_{data::closed_table};
};

void register_common_day_book();

}  // namespace quim::accounting::commonbooks
