#include "accounting/vocabulary.h"
#include "app/startup.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/registry.h"
#include "inventory/stockfunctions.h"
#include "inventory/vocabulary.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "ui/windows/setup.h"
#include "util/expr_util.h"

namespace quim::app {

void register_program_vocabulary() {
  util::_WINSYSEXTERNALS();
  data::register_field_specs();
  data::register_server_classes();
  data::register_table_check();
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  inventory::register_inventory_functions();
  inventory::register_stock_and_pick_functions();
  accounting::register_accounting_functions();
  settings::register_settings_classes();
  ui::register_ui();
  ui::register_settings_dialogs();
  register_startup_classes();
}

}  // namespace quim::app
