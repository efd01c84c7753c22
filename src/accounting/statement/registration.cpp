#include "accounting/statement/registration.h"

#include "accounting/statement/acst.h"
#include "accounting/statement/acstsch.h"

namespace quim::accounting::statement {

void register_statement_classes() {
  register_acst_class();
  register_acstsch_class();
}

}  // namespace quim::accounting::statement
