#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::DEFINECOLUMNS() { return true; }

bool STATEMENT::PRINTHEADLINE() { return report::TBWINREPORT::PRINTHEADLINE(); }

}  // namespace quim::accounting::finals
