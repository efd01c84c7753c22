// Printing a schedule tree straight to a report: a schedule, its accounts
// and its sub-schedules, in the plain layout of the schedule prints.
#pragma once

#include <string_view>

#include "accounting/finals/figures.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::finals {

// The block of schedule `number` and, depth first, of its sub-schedules.
// `type` is one of "S", "T", "P", "B", "A"; `force_detail` prints this
// schedule in detail whatever its stored flag. Leaves the schedule table
// in order SC_SC, its position moved.
bool SCRPRINTWIN(report::TBWINREPORT& report, data::accounting::SCHEDULE& schedules, long number,
                 const RunFigures& figures, rt::Date stock_date, double stock_value, std::string_view type,
                 bool force_detail);

}  // namespace quim::accounting::finals
