// The schedule walker of the final statements: one top-level schedule, its
// accounts and, where it is marked for detail, its sub-schedules, as a run
// of statement lines appended to a line server.
#pragma once

#include <string>
#include <string_view>

#include "accounting/finals/figures.h"
#include "accounting/finals/servers.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/date.h"

namespace quim::accounting::finals {

// `schedules` open in order SC_SC; `code` the statement code ("B" when
// empty); `figures` the run's amounts; `stock_date` the date whose CLDTL
// rows give the stock accounts' values; `stock_value` the value standing
// for a stock schedule's balance; `output` the statement's output choice.
// Leaves the schedule table in order SC_SC, its position moved.
bool SCRTPRINTWIN(data::accounting::SCHEDULE& schedules, long number, const std::string& code,
                  const RunFigures& figures, SCACARRAYSERVER& lines, rt::Date stock_date, double stock_value,
                  std::string_view output);

}  // namespace quim::accounting::finals
