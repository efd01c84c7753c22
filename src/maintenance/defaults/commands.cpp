#include "maintenance/defaults/commands.h"

#include <span>

#include "maintenance/defaults/codeblocks.h"
#include "platform/gui/window.h"

namespace quim::maintenance::defaults {

using rt::Usual;

void register_default_masters_classes() {}

void add_default_masters_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("ADDDEFAULTCB", [](rt::Object& o, std::span<const Usual>) {
    return Usual(ADDDEFAULTCB(static_cast<gui::Window&>(o)));
  });
}

}  // namespace quim::maintenance::defaults
