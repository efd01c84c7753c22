#include "accounting/finals/registration.h"

#include "accounting/finals/servers.h"
#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

void register_final_accounts_classes() {
  register_statement_server_classes();
  register_statement_class();
}

}  // namespace quim::accounting::finals
