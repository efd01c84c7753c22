#include "accounting/finals/registration.h"

#include "accounting/finals/servers.h"
#include "accounting/finals/statement.h"
#include "accounting/finals/stview.h"
#include "accounting/finals/drilldown.h"

namespace quim::accounting::finals {

void register_final_accounts_classes() {
  register_statement_server_classes();
  register_statement_class();
  register_statement_view_class();
  install_drill_down_views();
}

}  // namespace quim::accounting::finals
