#include "maintenance/reposting/commands.h"

#include "maintenance/reposting/chlnrepost.h"
#include "maintenance/reposting/crdrrepost.h"
#include "maintenance/reposting/postamount.h"
#include "maintenance/reposting/rhrepost.h"
#include "maintenance/reposting/delposting.h"
#include "maintenance/reposting/packrepost.h"
#include "maintenance/reposting/purchpost.h"
#include "maintenance/reposting/salesrange.h"
#include "maintenance/reposting/salespost.h"
#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"

namespace quim::maintenance::reposting {

namespace {
using Args = std::span<const rt::Usual>;
gui::Window* window_of(rt::Object& o) { return dynamic_cast<gui::Window*>(&o); }
}  // namespace

void register_reposting_tasks_classes() {
  register_sales_reposting();
  register_note_reposting();
  register_receipt_reposting();
  register_posting_amount_dialog();
  register_purchase_reposting();
  register_posting_deletion();
  register_posting_range_window();
  register_packing_reposting();
  register_challan_reposting();
}

// SALEPOST, DELPOSTING and the old-document repostings are the data
// utilities' launchers (repairs/).
void add_reposting_tasks_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("PURCHASEPOST", [](rt::Object& o, Args a) { return PURCHASEPOST(window_of(o), a); });
  shell_class.add_method("CMPOST", [](rt::Object& o, Args a) { return rt::Usual(CMPOST(window_of(o), a)); });
}

}  // namespace quim::maintenance::reposting
