#include "maintenance/startup/commands.h"

#include <span>

#include "maintenance/startup/monthyear.h"
#include "maintenance/startup/packconv.h"
#include "maintenance/startup/principals.h"
#include "maintenance/startup/yizconv.h"
#include "platform/gui/window.h"

namespace quim::maintenance::startup {

using rt::Usual;
using Args = std::span<const Usual>;

namespace {

gui::Window& shell_of(rt::Object& o) { return static_cast<gui::Window&>(o); }

bool flag(Args a, std::size_t i, bool fallback) { return a.size() > i && a[i].is_logic() ? a[i].as_logic() : fallback; }

}  // namespace

void register_startup_preparation_classes() {}

void add_startup_preparation_commands(const rt::ClassInfo& shell_class) {
  shell_class.add_method("UPDATEMONTHYEAR", [](rt::Object& o, Args) { return Usual(UPDATEMONTHYEAR(shell_of(o))); });
  shell_class.add_method("ALLPCCHECKDBFFORVARIFY",
                         [](rt::Object& o, Args) { return Usual(ALLPCCHECKDBFFORVARIFY(shell_of(o))); });
  shell_class.add_method("ALLPCCHECKDBFFORREPAIR",
                         [](rt::Object& o, Args) { return Usual(ALLPCCHECKDBFFORREPAIR(shell_of(o))); });
  shell_class.add_method("ALLPCCREATENTX", [](rt::Object& o, Args a) {
    return Usual(ALLPCCREATENTX(shell_of(o), flag(a, 0, false), flag(a, 1, true)));
  });
  shell_class.add_method("ALLPCFILESYSTEMCREATE", [](rt::Object& o, Args a) {
    const std::string mode = !a.empty() && a[0].is_string() ? a[0].str() : std::string("V");
    return Usual(ALLPCFILESYSTEMCREATE(shell_of(o), mode, flag(a, 1, false), flag(a, 2, true)));
  });
  shell_class.add_method("STRUCTUREVERIFYFORALLPRINCIPLES",
                         [](rt::Object& o, Args) { return Usual(STRUCTUREVERIFYFORALLPRINCIPLES(shell_of(o))); });
  shell_class.add_method("CONVERTPACKINGCRDREXIST",
                         [](rt::Object& o, Args) { return Usual(CONVERTPACKINGCRDREXIST(shell_of(o))); });
  shell_class.add_method("CONVYIZFROMDOSTOWIN", [](rt::Object&, Args) { return Usual(CONVYIZFROMDOSTOWIN()); });
}

}  // namespace quim::maintenance::startup
