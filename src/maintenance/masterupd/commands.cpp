#include "maintenance/masterupd/commands.h"

#include "maintenance/masterupd/discontinue.h"
#include "maintenance/masterupd/updcategory.h"
#include "maintenance/masterupd/creatediscount.h"
#include "maintenance/masterupd/groupdisc.h"
#include "maintenance/masterupd/gencategory.h"
#include "maintenance/masterupd/partylink.h"

namespace quim::maintenance::masterupd {

void register_master_updates_classes() {
  register_discontinue_window();
  register_category_window();
  register_create_discount_window();
  register_group_discount_task();
  register_party_link_classes();
  register_gen_category_classes();
}

void add_master_updates_commands(const rt::ClassInfo& shell_class) { (void)shell_class; }

}  // namespace quim::maintenance::masterupd
