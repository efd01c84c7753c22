// A field protocol for tests of the window model alone (the framework's
// own lives in ui): a field is checked by its validator's method "VALID_"
// + the control's name, called with the value, and a checking control is
// enabled while "WHEN_" + its name answers true. A control whose value
// starts with "!" checks itself (and refuses).
//
//   test::InstalledFieldRules rules;   // for the scope; the previous come back
#pragma once

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::test {

class TestFieldRules final : public gui::FieldRules {
 public:
  Check check_of(gui::Control& c, rt::Object& validator, bool) override {
    const rt::Usual v = c.value();
    if (v.is_string() && v.as_string().starts_with("!")) return Check::Own;
    return validator.has_method(valid(c)) ? Check::Window : Check::None;
  }
  bool run(Check k, gui::Control& c, rt::Object& validator, bool) override {
    ++runs;
    if (k == Check::Own) return false;
    const rt::Usual args[] = {c.value()};
    return validator.send(valid(c), args).as_logic();
  }
  bool wanted_enabled(gui::Control& c, rt::Object& validator) override {
    return validator.send(rt::Symbol("WHEN_" + c.name().name())).as_logic();
  }
  int runs = 0;

 private:
  static rt::Symbol valid(const gui::Control& c) { return rt::Symbol("VALID_" + c.name().name()); }
};

class InstalledFieldRules {
 public:
  InstalledFieldRules() : before_(gui::set_field_rules(&rules_)) {}
  ~InstalledFieldRules() { gui::set_field_rules(before_); }
  InstalledFieldRules(const InstalledFieldRules&) = delete;
  InstalledFieldRules& operator=(const InstalledFieldRules&) = delete;
  TestFieldRules& rules() { return rules_; }

 private:
  TestFieldRules rules_;
  gui::FieldRules* before_;
};

}  // namespace quim::test
