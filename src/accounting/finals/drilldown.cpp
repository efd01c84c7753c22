#include "accounting/finals/drilldown.h"

namespace quim::accounting::finals {

bool SHOWSTATEMENTDETAIL(util::TableServer&, report::TBWINREPORT&) { return true; }

void SHOWACSTATEMENT(gui::Window*, const std::string&, rt::Date, rt::Date) {}

}  // namespace quim::accounting::finals
