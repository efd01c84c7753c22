#include "maintenance/reposting/commands.h"

#include "maintenance/reposting/chlnrepost.h"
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
  register_purchase_reposting();
  register_posting_deletion();
  register_posting_range_window();
  register_packing_reposting();
  register_challan_reposting();
}

void add_reposting_tasks_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("SALEPOST", [](rt::Object& o, Args a) { return SALEPOST(window_of(o), a); });
  shell_class.add_method("PURCHASEPOST", [](rt::Object& o, Args a) { return PURCHASEPOST(window_of(o), a); });
  shell_class.add_method("DELPOSTING", [](rt::Object& o, Args) {
    launch_task(window_of(o), "DELPOSTING", false, {rt::Usual(rt::Ref<rt::Object>(&o))}, {}, "Delete Wholesale Postings");
    return rt::Usual(true);
  });
  shell_class.add_method("CMPOST", [](rt::Object& o, Args a) { return rt::Usual(CMPOST(window_of(o), a)); });
  shell_class.add_method("OLDDISTINVPOSTING", [](rt::Object& o, Args) {
    SALEPOST(window_of(o), std::vector<rt::Usual>{rt::Usual("S"), rt::Usual(false)});
    return rt::Usual(true);
  });
  shell_class.add_method("OLDTHIRDINVPOSTING", [](rt::Object& o, Args) {
    SALEPOST(window_of(o), std::vector<rt::Usual>{rt::Usual("A"), rt::Usual(false)});
    return rt::Usual(true);
  });
  shell_class.add_method("OLDTRANSFEROUTPOSTING", [](rt::Object& o, Args) {
    SALEPOST(window_of(o), std::vector<rt::Usual>{rt::Usual("O"), rt::Usual(false)});
    return rt::Usual(true);
  });
}

}  // namespace quim::maintenance::reposting
