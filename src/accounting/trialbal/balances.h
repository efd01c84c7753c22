// The balances a trial balance shows, computed for its own date, and the
// rows of its four listings built from them.
//
// A run keeps its balances in a snapshot of its own: two users, or two
// windows, asking for different dates never see each other's figures, and
// a drill-down reads the date the snapshot is for.
//
// Amounts are signed: a debit balance is negative, a credit positive.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
class SCHEDULE;
}  // namespace quim::data::accounting

namespace quim::accounting::trialbal {

struct AccountBalance {
  std::string code;        // ACISNO, 7 characters
  std::string name;        // ACNAME
  std::string print_name;  // ACPNAME
  std::string station;     // ACSTATION
  long schedule = 0;       // ACSCISNO
  double amount = 0;       // as on the snapshot's date
};

struct ScheduleInfo {
  long number = 0;
  std::string name;
  bool general_ledger = false;  // SCGLFLAG: its accounts are listed one by one
  bool detail = false;          // SCSDFLAG: the summary shows it with its accounts
  long master = 0;              // SCMISNO: the schedule it sits under, 0 for a top one
  std::string code;             // SCCODE: the statement it belongs to
};

struct BalanceSnapshot {
  rt::Date date;
  // The first day of a period snapshot (period_balances); empty for one
  // made as on a date.
  rt::Date from;
  // True when no ledger line is dated after `date`: the amounts are the
  // accounts' current balances.
  bool current = false;
  std::vector<AccountBalance> accounts;  // in code order
  std::map<long, ScheduleInfo> schedules;

  const AccountBalance* find(std::string_view code) const;
  // The total of a schedule's own accounts.
  double schedule_total(long number) const;
  // The total over a schedule and every schedule below it; 0 for a
  // schedule without a statement code. A master chain that comes back to a
  // schedule already on it stops there.
  double rolled_total(long number) const;
};

// Every account's balance as on `date`: its current balance when nothing
// in the ledger is dated after `date`; otherwise its opening balance plus
// its ledger lines dated on or before `date` (opening bills are held in the
// opening balance). The accounts of the stock schedules (CLSTKSNO,
// OPSTKSNO) keep their current balance: the ledger does not move them.
// `schedules` may be null (no schedule names or flags).
BalanceSnapshot balances_as_on(rt::Date date, data::accounting::ACCOUNT& accounts,
                               data::accounting::GRLEDGER& ledger, data::accounting::SCHEDULE* schedules,
                               long closing_stock = 0, long opening_stock = 0);

// Writes the snapshot into the shared columns for the readers that keep
// them: ACREPBAL of every account (left as it is when the snapshot holds
// current balances, and for the stock schedules' accounts), SCREPBAL and
// SCCURBAL of every schedule. Each row is written under its own lock; a row
// that cannot be had is left as it was and named in the error log. Answers
// the number of rows left out.
long store_report_balances(const BalanceSnapshot& s, data::accounting::ACCOUNT& accounts,
                           data::accounting::SCHEDULE& schedules, long closing_stock = 0, long opening_stock = 0);

// The warning shown under a report when `left_out` rows kept their old
// report balances (store_report_balances); empty when none did.
std::string left_out_balances_warning(long left_out);

// Shows that warning in a box captioned `caption`; nothing when none were left out.
void warn_left_out_balances(std::string_view caption, long left_out);

// Every account's report balance for a period: with `movement_only` (the
// trading and profit and loss accounts, the fund flow) the sum of its
// ledger lines dated from..upto; otherwise its opening balance plus those
// same lines (opening bills held in the opening balance; a line dated
// before `from` is in the opening balance already). The
// accounts of the stock schedules count zero: stock enters the statements
// through its own values. Each schedule takes the statement code of its
// top schedule, so that a sub-schedule is read with the statement it
// belongs to. `date` of the snapshot is `upto`.
BalanceSnapshot period_balances(rt::Date from, rt::Date upto, bool movement_only, data::accounting::ACCOUNT& accounts,
                                data::accounting::GRLEDGER& ledger, data::accounting::SCHEDULE* schedules,
                                long closing_stock = 0, long opening_stock = 0);

// Writes a period snapshot into the shared columns: ACREPBAL of every
// account (the stock accounts' zero too), SCREPBAL and SCCURBAL of every
// schedule, and the inherited code into SCCODE of each sub-schedule. Each
// row under its own lock; a row that cannot be had is left as it was and
// named in the error log. Answers the number of rows left out.
long store_period_balances(const BalanceSnapshot& s, data::accounting::ACCOUNT& accounts,
                           data::accounting::SCHEDULE& schedules);

// One row of a listing. The amounts are absolute; a row without them
// (a heading or a blank) has neither.
struct TrialRow {
  enum class Kind { Account, ScheduleHead, ScheduleTotal, Blank, Control };
  Kind kind = Kind::Account;
  std::string name;     // the account's print name or the schedule's name, untrimmed
  std::string station;
  std::string code;     // the account code; empty on other rows
  long schedule = 0;    // the schedule number of schedule rows
  std::optional<double> debit, credit;
};

// An amount in its column: a negative one as a debit, any other as a credit.
void place_amount(TrialRow& row, double amount);

// The four listings. `with_nil` also lists accounts whose amount is zero
// where the listing allows it; `closing_stock` is the closing-stock
// schedule's number, whose accounts are left out.
std::vector<TrialRow> detailed_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock);
std::vector<TrialRow> general_ledger_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock);
// The accounts of one schedule and the control-account row that balances them.
std::vector<TrialRow> sub_ledger_rows(const BalanceSnapshot& s, bool with_nil, long schedule);
std::vector<TrialRow> summary_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock);

// Debit and credit totals of rows.
struct Totals {
  double debit = 0, credit = 0;
};
Totals totals_of(const std::vector<TrialRow>& rows);

// The difference check of a run: the totals disagree by more than the
// tolerance (a difference of exactly the tolerance passes).
bool totals_disagree(const Totals& t, double tolerance);

}  // namespace quim::accounting::trialbal
