#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::PBCLOSINGSTOCK() { return true; }

bool STATEMENT::PBCOLLECT(const std::string&, double&, bool, double*) { return true; }

bool STATEMENT::PBCOLLECTDIRECT() { return true; }

bool STATEMENT::CLSTKUPDATEPARAM(ui::ParamWindowBase*) { return true; }

}  // namespace quim::accounting::finals
