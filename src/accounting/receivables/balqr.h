// BALQR: one schedule with its sub-schedules and accounts in the layout of
// the statements' schedule print, each account's amount being its balance
// due on a date: its balance on that date less the payments booked after
// it, never past zero.
//
// Opened by the main window's BALQR.
//
// Promises:
//  - The due amounts of a run go into a snapshot of its own, recomputed
//    every run, and the print reads that snapshot; the shared report-balance
//    columns are written from it, and rows that could not be locked are
//    counted and reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// One ledger line of the account dated after the report date.
struct LaterLine {
  std::string series;  // GLVTSERIES
  std::string number;  // GLVHNO
  double amount = 0;   // signed, a debit negative
};

// Is the line a payment against a balance of side `side` (+1 credit, -1
// debit)? It carries a voucher number (its first character after a blank)
// or is of the cash book, and goes against the balance.
bool is_later_payment(const LaterLine& line, int side);

// The balance due of a balance on the report date (signed) after the later
// lines, in date order: each payment reduces it, and a payment that takes
// it past zero ends the walk with nothing due. Within `epsilon` of zero is
// nothing due.
double balance_due(double balance, const std::vector<LaterLine>& later, double epsilon = 0.01);

// Every account's balance due on `date` in a snapshot: the accounts of the
// closing-stock schedule and those whose current balance is within
// `epsilon` of zero are due nothing.
trialbal::BalanceSnapshot balances_due(rt::Date date, data::accounting::ACCOUNT& accounts,
                                       data::accounting::GRLEDGER& ledger, data::accounting::SCHEDULE* schedules,
                                       long closing_stock, double epsilon = 0.01);

// A schedule's total with every schedule below it at any depth, whatever
// its statement code; a master chain that loops is walked once.
double rolled_due(const trialbal::BalanceSnapshot& s, long schedule);

class BALQR : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DETAILLINE(const rt::Usual& schedule, const rt::Usual& name, const rt::Usual& amount, const rt::Usual& total,
                  const rt::Usual& code);

  long MSCISNO = 0;
  rt::Date MDATE;
  std::string MSCNAME;
  rt::Ref<report::TBREPORTCOL> NAMECOL, AMTCOL, TOTAMTCOL, ACISNOCOL, SCHNOCOL;

  const trialbal::BalanceSnapshot& snapshot() const { return snapshot_; }
  long rows_left_out() const { return left_out_; }

 private:
  trialbal::BalanceSnapshot snapshot_;
  long left_out_ = 0;
};

void register_balqr_class();

}  // namespace quim::accounting::receivables
