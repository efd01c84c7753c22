// The drill-down of the statements and trial balances: a double-clicked
// line opens what it stands for, an account's statement, a schedule's
// accounts, or the profit and loss or trading view behind a result line.
#pragma once

#include <string>

#include "platform/runtime/date.h"
#include "report/report.h"
#include "util/tablestate.h"

namespace quim::accounting::finals {

// `row` is the grid's data server on the clicked row; `report` the
// statement or trial balance whose grid it is. False after it has opened a
// profit and loss or trading view.
bool SHOWSTATEMENTDETAIL(util::TableServer& row, report::TBWINREPORT& report);
// The account statement of one account for a period, owned by `owner`.
void SHOWACSTATEMENT(gui::Window* owner, const std::string& account, rt::Date from, rt::Date upto);

}  // namespace quim::accounting::finals
