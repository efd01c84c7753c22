#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

rt::Usual STATEMENT::UPDATEPARAM(ui::ParamWindowBase* window) { return report::TBWINREPORT::UPDATEPARAM(window); }

bool STATEMENT::FINAL(const std::string&, rt::Date, double, double) { return true; }

}  // namespace quim::accounting::finals
