#include "maintenance/corruption/commands.h"

#include "maintenance/corruption/corruption.h"
#include "maintenance/corruption/corwindow.h"
#include "maintenance/corruption/removal.h"
#include "platform/gui/window.h"
#include "ui/grid/arrayserver.h"

namespace quim::maintenance::corruption {

using Args = std::span<const rt::Usual>;
using rt::Usual;

void register_corruption_checks_classes() { register_corruption_windows(); }

void add_corruption_checks_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("CHECKCORRUPTION", [](rt::Object& o, Args) {
    return Usual(CHECKCORRUPTION(static_cast<gui::Window&>(o)));
  });
  // REMOVECORRUPTION(list, table): the list is the array server of the
  // removal window's rows.
  shell_class.add_method("REMOVECORRUPTION", [](rt::Object&, Args a) {
    auto* list = !a.empty() && a[0].is_object() ? dynamic_cast<ui::BARRAYSERVER*>(a[0].as_object().get()) : nullptr;
    if (!list) return Usual(false);
    return Usual(REMOVECORRUPTION(*list, a.size() > 1 ? a[1] : Usual()));
  });
}

}  // namespace quim::maintenance::corruption
