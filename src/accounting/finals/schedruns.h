// The schedule print runs: every schedule page by page, one chosen
// schedule, or the schedule tree of one statement under one heading.
#pragma once

#include <string_view>
#include <vector>

#include "accounting/finals/figures.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::finals {

// `number` 0 lists every schedule; `name` is not used.
bool PRSCHEDULEWIN(report::TBWINREPORT& report, long number, std::string_view name, const RunFigures& figures,
                   rt::Date stock_date = {}, double closing_stock = 0, std::string_view type = "A",
                   double opening_stock = 0);
// The top-level schedules of statement `code` ("T", "P" or "B").
bool PRSCRPRINTWIN(report::TBWINREPORT& report, std::string_view code, const RunFigures& figures,
                   rt::Date stock_date, double closing_stock, std::string_view type, double opening_stock);

// The schedules a statement's schedule print shows, in number order: the
// top-level schedules of statement `code` not kept in summary, whose
// rolled-up total is not zero, and the stock schedules among them
// whatever their total. Moves the table's position.
std::vector<long> statement_schedules(data::accounting::SCHEDULE& schedules, std::string_view code,
                                      const RunFigures& figures);

// The date a one-schedule print lists stock rows for: the day before the
// period starts (the day before the financial year when no period is
// given) for the opening-stock schedule, the statement date for any other.
rt::Date one_schedule_stock_date(long schedule, rt::Date statement_date, rt::Date period_start);

}  // namespace quim::accounting::finals
