// The schedule print runs: every schedule page by page, one chosen
// schedule, or the schedule tree of one statement under one heading.
#pragma once

#include <string_view>

#include "accounting/finals/figures.h"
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

}  // namespace quim::accounting::finals
