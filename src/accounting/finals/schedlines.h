// The schedule walker of the final statements: one top-level schedule, its
// accounts and, where it is marked for detail, its sub-schedules, as a run
// of statement lines appended to a line server.
//
// Promises:
//  - Amounts come from the run's figures, never from the shared report
//    columns of the schedule table.
//  - A schedule met again on its own path (a damaged master chain) is not
//    walked a second time: the walk always ends.
//  - Nothing is written to any table; the account and stock tables are
//    those of the folder the schedule table was opened from.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/finals/figures.h"
#include "accounting/finals/servers.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting::finals {

// `schedules` open in order SC_SC; `code` the statement code ("B" when
// empty); `figures` the run's amounts; `stock_date` the date whose CLDTL
// rows give the closing-stock schedule's stock accounts; `stock_value` the
// value standing for a stock schedule's balance; `output` the statement's
// output choice. The opening-stock schedule's stock accounts show their
// opening values for the period starting `opening_from`, looked back as
// the opening stock is (see opening_stock_of), so they add up to it;
// either date empty stands for the financial year's start.
// Leaves the schedule table in order SC_SC, its position moved.
bool SCRTPRINTWIN(data::accounting::SCHEDULE& schedules, long number, const std::string& code,
                  const RunFigures& figures, SCACARRAYSERVER& lines, rt::Date stock_date, double stock_value,
                  std::string_view output, rt::Date opening_from = {}, rt::Date year_start = {});

// Pieces the schedule walker and the schedule printer share.
namespace schedule_parts {

// The closing-stock and opening-stock schedules' numbers (0 when unset).
struct StockSchedules {
  long closing = 0, opening = 0;
  bool is_stock(long number) const { return number != 0 && (number == closing || number == opening); }
};
StockSchedules stock_schedules();

// The schedule number as the key of the account order AC_SC: three digits
// with leading zeros.
std::string three_digits(long number);

// Four blanks, the account's print name and, when it has one, ", " and its
// station; the account server stands on the account.
std::string particulars(data::DBFSERVER& accounts);

// One collected account: its particulars, its amount rounded to cents
// (signed as the statement takes it) and its code.
struct AccountRow {
  std::string name;
  double amount = 0;
  std::string code;
};

// The accounts of schedule `number` whose amount is not zero, the amount
// times `multiplier`; the stock schedules give none. `go_on` is asked
// before each account (a stopped print ends the walk).
std::vector<AccountRow> collect_accounts(data::accounting::ACCOUNT& accounts, long number, const RunFigures& figures,
                                         double multiplier, const StockSchedules& stock,
                                         const std::function<bool()>& go_on = {});

// The larger side first, the other side under "Less:"; when both sides are
// the same size the debits lead. Each group in name order.
struct SplitAccounts {
  std::vector<AccountRow> main, less;
};
SplitAccounts split_accounts(std::vector<AccountRow> rows);

// The stock value of a CLDTL row of the account on the date, absolute;
// false when there is no row. `stock` is in order CL_DT.
bool stock_on(data::DBFSERVER& stock, const std::string& account, rt::Date date, double& value);

// The opening stock value of the account for the period starting `from`,
// absolute: its CLDTL row dated the day before, or the account's opening
// balance instead when `from` is `year_start`; without that row, its
// latest earlier row, or its opening balance when it has none.
// `stock` is in order CL_AC, `accounts` stands on the account.
double opening_stock_of(data::DBFSERVER& stock, data::DBFSERVER& accounts, const std::string& account, rt::Date from,
                        rt::Date year_start);

// The financial year's first day (STARTFY).
rt::Date financial_year_start();

}  // namespace schedule_parts

}  // namespace quim::accounting::finals
