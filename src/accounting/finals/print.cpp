#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::START() { return true; }

bool STATEMENT::PRINTHEAD3(bool) { return true; }

}  // namespace quim::accounting::finals
