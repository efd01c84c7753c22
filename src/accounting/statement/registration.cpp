#include "accounting/statement/registration.h"

namespace quim::accounting::statement {

void register_statement_classes() {}

}  // namespace quim::accounting::statement
