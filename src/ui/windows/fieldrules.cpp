#include "ui/windows/fieldrules.h"

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

namespace {

using gui::Control;
using gui::FieldRules;
using rt::Symbol;
using rt::Usual;

Symbol valid_method(const Control& c) { return Symbol("TBValid_" + c.name().name()); }

bool checks_itself(Control& c) {
  return c.is_instance_of(Symbol("TBTABLESLE")) || c.is_instance_of(Symbol("TBBUTTONSLE"));
}

class FrameworkFieldRules final : public FieldRules {
 public:
  Check check_of(Control& c, rt::Object& validator, bool first_date) override {
    if (checks_itself(c)) return Check::Own;
    if (first_date || validator.has_method(valid_method(c))) return Check::Window;
    return Check::None;
  }

  bool run(Check k, Control& c, rt::Object& validator, bool first_date) override {
    if (k == Check::Own) return c.send(Symbol("SLEVALIDATION")).as_logic();
    const Usual args[] = {c.value(), Usual(rt::Ref<rt::Object>(&c)), Usual(false)};
    const Symbol method = valid_method(c);
    if (first_date) {
      if (!validator.send(Symbol("FIRSTDATEVALIDATION"), args).as_logic()) return false;
      return !validator.has_method(method) || validator.send(method, args).as_logic();
    }
    return validator.send(method, args).as_logic();
  }

  bool wanted_enabled(Control& c, rt::Object& validator) override {
    return validator.send(Symbol("TBWhen_" + c.name().name())).as_logic();
  }
};

}  // namespace

void install_field_rules() {
  static FrameworkFieldRules rules;
  gui::set_field_rules(&rules);
}

namespace {
// A program or test that links the framework's windows has its rules from
// the start, also for the framework's controls on a plain model window.
const bool installed_at_start = (install_field_rules(), true);
}  // namespace

}  // namespace quim::ui
