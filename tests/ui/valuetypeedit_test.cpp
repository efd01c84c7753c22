#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/controls/valuetypeedit.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::Array;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;
namespace vk = quim::gui::vk;

struct Rules {
  quim::gui::ControlRules* prev = quim::gui::control_rules();
  Rules() { install_control_rules(); }
  ~Rules() { quim::gui::set_control_rules(prev); }
};

class HookOwner : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("VALUETYPETESTOWNER", &Window::klass()).method("KEYF4AT_RATE", [](Object& o, Args) {
      ++static_cast<HookOwner&>(o).hooks;
      return Usual();
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  int hooks = 0;
};

struct Form {
  ScriptedHost host;
  HostGuard guard{host};
  Rules rules;
  Ref<Window> w;
  TBSLEWITHTYPE* field = nullptr;
  explicit Form(Ref<Window> win = make_ref<Window>()) : w(std::move(win)) {
    w->set_geometry({0, 0}, {400, 300});
    auto f = make_ref<TBSLEWITHTYPE>("RATE");
    f->set_geometry({10, 100}, {120, 20});
    field = f.get();
    w->add_control(f);
    w->SHOW();
  }
  ~Form() { w->DESTROY(); }
};

Usual pair(const char* caption, const char* value) { return Usual(Array{Usual(caption), Usual(value)}); }

TEST(ValueTypeEdit, TwoTypesToggleWithoutAButton) {
  Form f;
  f.field->SETTYPES(Usual(Array{pair("First", "A"), pair("Second", "B")}));
  EXPECT_EQ(f.field->NBUTTONWIDTH, 0);
  EXPECT_EQ(f.field->NTEXTWIDTH, 12);
  EXPECT_EQ(f.field->tooltip(), "Use F4 to Change\r\nA-First,B-Second");
  EXPECT_EQ(f.field->VALUETYPE(), "A");
  EXPECT_EQ(f.field->size(), (quim::gui::Dimension{120, 20}));
  Driver d(*f.w);
  d.focus("RATE").key(vk::F4);
  EXPECT_EQ(f.field->VALUETYPENO(), 2);
  f.w->mouse_down(f.field, 120 - 5, 10);  // a press on the type text
  EXPECT_EQ(f.field->VALUETYPE(), "A");
  EXPECT_EQ(f.field->DRAWBUTTONTEXT(), (quim::gui::Point{10 + 120 - 12 + 1, 102}));
}

TEST(ValueTypeEdit, ThreeTypesOpenTheMenuAndAPickSetsTheType) {
  Form f;
  f.field->SETTYPES(Usual(Array{Usual("Rs"), Usual("%"), Usual("Box")}));
  EXPECT_EQ(f.field->NBUTTONWIDTH, 12);
  EXPECT_EQ(f.field->NTEXTWIDTH, 24);  // three characters
  Driver d(*f.w);
  d.focus("RATE").key(vk::F4);
  ASSERT_TRUE(f.field->menu_shown_at());
  EXPECT_EQ(f.field->VALUETYPENO(), 1);
  EXPECT_TRUE(f.field->OTYPEMENU->choose(1961));
  EXPECT_EQ(f.field->VALUETYPENO(), 3);
  EXPECT_EQ(f.field->VALUETYPE(), "Box");
  f.field->VALUETYPE(Usual("kg"));  // not a type: unchanged
  EXPECT_EQ(f.field->VALUETYPENO(), 3);
  f.field->VALUETYPENO(4);
  EXPECT_EQ(f.field->VALUETYPENO(), 3);
  EXPECT_EQ(f.field->context_menu().get(), f.field->OTYPEMENU.get());
}

TEST(ValueTypeEdit, OneTypeIsAPlainFieldAndTheOwnerMayTakeF4) {
  {
    Form f;
    f.field->SETTYPES(Usual(Array{Usual("Rs")}));
    EXPECT_EQ(f.field->reserved_width(), 0);
    Driver d(*f.w);
    d.focus("RATE").key(vk::F4);
    EXPECT_FALSE(f.field->menu_shown_at());
    EXPECT_EQ(f.field->draws(), 0);
  }
  auto owner = make_ref<HookOwner>();
  Form f(owner);
  f.field->SETTYPES(Usual(Array{Usual("Rs"), Usual("%")}));
  Driver d(*f.w);
  d.focus("RATE").key(vk::F4);
  EXPECT_EQ(owner->hooks, 1);
  EXPECT_EQ(f.field->VALUETYPENO(), 1);
}

}  // namespace
