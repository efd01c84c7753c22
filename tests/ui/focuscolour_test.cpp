// The colour of the text control that has the keyboard focus.
#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/windows/navigation.h"

namespace {

using namespace quim;
using gui::Colour;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// A colour object as the program's constants hold them.
class TestColour final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTCOLOUR")
                                       .access("RED", [](rt::Object&) { return Usual(214); })
                                       .access("GREEN", [](rt::Object&) { return Usual(214); })
                                       .access("BLUE", [](rt::Object&) { return Usual(214); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class Constants final : public rt::Object {
 public:
  explicit Constants(Usual focus) : focus_(std::move(focus)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTFOCUSCONSTANTS").access("CURCTRLBKGND", [](rt::Object& o) {
      return static_cast<Constants&>(o).focus_;
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  Usual focus_;
};

struct Screen {
  ScriptedHost host;
  HostGuard guard{host};
  gui::ControlRules* prev = gui::control_rules();
  Ref<gui::Window> w = make_ref<gui::Window>();
  explicit Screen(Usual focus) {
    ui::install_control_rules();
    if (!focus.is_nil()) settings::set_globalconst(Ref<rt::Object>(make_ref<Constants>(std::move(focus))));
    w->set_geometry({0, 0}, {400, 300});
  }
  ~Screen() {
    w->DESTROY();
    settings::set_globalconst({});
    gui::set_control_rules(prev);
  }
};

TEST(FocusColour, TheFocusedTextControlIsDrawnInTheConstantsColour) {
  const Colour grey{214, 214, 214};
  struct Case {
    const char* what;
    Usual focus;  // nil: no constants object yet
    std::optional<Colour> shown;
  };
  const Case cases[] = {
      {"colour object", Usual(Ref<rt::Object>(make_ref<TestColour>())), grey},
      {"number, red in the low byte", Usual(0x00D6D6D6), grey},
      {"no constants object", Usual(), std::nullopt},
      {"not a colour", Usual("focus"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(c.focus);
    auto& a = static_cast<ui::TBSINGLELINEEDIT&>(s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("A")));
    auto& b = static_cast<ui::TBSINGLELINEEDIT&>(s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("B")));
    s.w->SHOW();
    Driver d(*s.w);
    d.focus("B").focus("A");
    EXPECT_EQ(a.background_colour(), c.shown);
    EXPECT_FALSE(b.background_colour());
    d.focus("B");
    EXPECT_FALSE(a.background_colour());
    EXPECT_EQ(b.background_colour(), c.shown);
  }
}

TEST(FocusColour, TheFieldFocusedWhenAWindowFirstAppearsShowsItAsAnyOther) {
  // The first field holds blanks: the caret stands at its start, where
  // what the user types goes, and it has the focus colour.
  Screen s(Usual(Ref<rt::Object>(make_ref<TestColour>())));
  auto& a = static_cast<ui::TBSINGLELINEEDIT&>(s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("A")));
  s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("B"));
  a.set_value(Usual(std::string(5, ' ')));
  s.w->SHOW();
  ASSERT_EQ(s.w->focused(), &a);
  EXPECT_EQ(a.background_colour(), (Colour{214, 214, 214}));
  EXPECT_GT(a.selection_request().serial, 0u);
  EXPECT_EQ(a.selection_request().start, 0);
  EXPECT_EQ(a.selection_request().end, 0);
}

TEST(FocusColour, LeavingKeepsAColourSetWhileTheControlHadTheFocus) {
  Screen s(Usual(Ref<rt::Object>(make_ref<TestColour>())));
  auto& a = s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("A"));
  s.w->add_control(make_ref<ui::TBSINGLELINEEDIT>("B"));
  s.w->SHOW();
  Driver d(*s.w);
  d.focus("A");
  a.set_background_colour(Colour{255, 0, 0});
  d.focus("B");
  EXPECT_EQ(a.background_colour(), (Colour{255, 0, 0}));
}

}  // namespace
