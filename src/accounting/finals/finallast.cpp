#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::FINALLAST(const std::string&) { return true; }

}  // namespace quim::accounting::finals
