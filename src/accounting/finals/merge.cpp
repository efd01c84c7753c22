#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::SOURCEOFFUNDS(long, long) { return true; }

bool STATEMENT::APPLICATIONOFFUNDS(long, long, long, long) { return true; }

}  // namespace quim::accounting::finals
