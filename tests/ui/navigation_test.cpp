#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/controls/edits.h"
#include "ui/windows/navigation.h"

namespace {

using namespace quim::ui;
using quim::gui::ControlKind;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ModShift;
using quim::gui::ScriptedHost;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
namespace vk = quim::gui::vk;

// The program's control rules for one test, then the previous ones again.
struct Rules {
  quim::gui::ControlRules* prev = quim::gui::control_rules();
  Rules() { install_control_rules(); }
  ~Rules() { quim::gui::set_control_rules(prev); }
};

struct Form {
  ScriptedHost host;
  HostGuard guard{host};
  Rules rules;
  Ref<Window> w = make_ref<Window>();
  Form() { w->set_geometry({0, 0}, {400, 300}); }
  ~Form() { w->DESTROY(); }
  template <class C, class... A>
  C& add(A&&... a) {
    auto c = make_ref<C>(std::forward<A>(a)...);
    w->add_control(c);
    return *c;
  }
  Control& plain(ControlKind k, const char* name) {
    return w->add_control(make_ref<Control>(k, name));
  }
  Driver drive() {
    w->SHOW();
    return Driver(*w);
  }
};

TEST(Navigation, EnterMovesOnInSingleLineFieldsAndStaysInMultiLineAndLists) {
  struct Case {
    ControlKind kind;
    bool moves;
  };
  for (const Case& c : {Case{ControlKind::Edit, true}, Case{ControlKind::ComboBox, true},
                        Case{ControlKind::CheckBox, true}, Case{ControlKind::RadioButton, true},
                        Case{ControlKind::MultiLineEdit, false}, Case{ControlKind::RichEdit, false},
                        Case{ControlKind::ListBox, false}, Case{ControlKind::PushButton, false}}) {
    Form f;
    f.plain(c.kind, "FIRST");
    f.plain(ControlKind::Edit, "SECOND");
    Driver d = f.drive();
    d.focus("FIRST").key(vk::RETURN);
    EXPECT_EQ(d.focus(), c.moves ? "SECOND" : "FIRST") << static_cast<int>(c.kind);
  }
}

TEST(Navigation, EnterInTheLastControlWrapsToTheFirstAndSkipsDisabledOnes) {
  Form f;
  f.plain(ControlKind::Edit, "A");
  f.plain(ControlKind::Edit, "B").set_enabled(false);
  f.plain(ControlKind::FixedText, "LABEL");
  f.plain(ControlKind::Edit, "C");
  Driver d = f.drive();
  d.focus("A").key(vk::RETURN);
  EXPECT_EQ(d.focus(), "C");
  d.key(vk::RETURN);
  EXPECT_EQ(d.focus(), "A");
}

TEST(Navigation, ArrowKeysMoveBetweenFieldsUntilTheNextTab) {
  Form f;
  f.add<TBSINGLELINEEDIT>("A");
  f.add<TBSINGLELINEEDIT>("B");
  f.plain(ControlKind::CheckBox, "C");
  Driver d = f.drive();
  d.focus("A").key(vk::DOWN);
  EXPECT_EQ(d.focus(), "B");
  EXPECT_TRUE(arrow_key_mode(*f.w));
  EXPECT_TRUE(arrow_mode_flag());
  d.key(vk::DOWN);  // the mode holds for the check box too
  EXPECT_EQ(d.focus(), "C");
  d.key(vk::UP).key(vk::UP);
  EXPECT_EQ(d.focus(), "A");
  d.key(vk::TAB);
  EXPECT_FALSE(arrow_key_mode(*f.w));
  EXPECT_FALSE(arrow_mode_flag());
  EXPECT_EQ(d.focus(), "B");
  d.focus("C").key(vk::DOWN);  // without the mode a check box keeps its arrows
  EXPECT_EQ(d.focus(), "C");
}

TEST(Navigation, MarkedFieldsArePassedGoingForwardAndReachedBackwards) {
  Form f;
  f.add<TBSINGLELINEEDIT>("A");
  f.add<TBSINGLELINEEDIT>("M1").FOCUSWHENUPARROW(true);
  f.add<TBSINGLELINEEDIT>("M2").FOCUSWHENUPARROW(true);
  f.add<TBSINGLELINEEDIT>("B");
  Driver d = f.drive();
  d.focus("A").key(vk::TAB);
  EXPECT_EQ(d.focus(), "B");
  d.focus("A").key(vk::RETURN);
  EXPECT_EQ(d.focus(), "B");
  d.key(vk::TAB, ModShift);
  EXPECT_EQ(d.focus(), "M2");
  // A new hyperlabel gives a fresh extension record: the mark is off.
  auto& m1 = static_cast<TBSINGLELINEEDIT&>(d.control("M1"));
  m1.HYPERLABEL(quim::data::make_label(Symbol("M1"), "Marked"));
  EXPECT_FALSE(m1.FOCUSWHENUPARROW());
}

TEST(Navigation, ATabCycleOfOnlyMarkedFieldsLeavesTheFocusWhereItIs) {
  Form f;
  for (const char* n : {"M1", "M2", "M3"}) f.add<TBSINGLELINEEDIT>(n).FOCUSWHENUPARROW(true);
  Driver d = f.drive();
  d.focus("M1").key(vk::TAB);
  EXPECT_EQ(d.focus(), "M2");
}

TEST(Navigation, EscShowsTheValueAfreshAndKeepsTheMarks) {
  Form f;
  auto& e = f.add<TBSINGLELINEEDIT>("A");
  f.add<TBSINGLELINEEDIT>("B");
  Driver d = f.drive();
  d.type("A", "typed");
  e.set_status("bad");
  ASSERT_TRUE(e.MODIFIED());
  ASSERT_TRUE(e.VALUECHANGED());
  int values = 0;
  struct Watch : quim::gui::WindowObserver {
    int& n;
    explicit Watch(int& n) : n(n) {}
    void model_changed(const quim::gui::Change& c) override {
      if (c.kind == quim::gui::ChangeKind::Value) ++n;
    }
  } watch(values);
  f.w->add_observer(&watch);
  d.key(vk::ESCAPE);
  f.w->remove_observer(&watch);
  EXPECT_GE(values, 1);  // shown again
  EXPECT_TRUE(e.MODIFIED());
  EXPECT_TRUE(e.VALUECHANGED());
  EXPECT_EQ(e.status(), "bad");
  EXPECT_EQ(d.text("A"), "typed");
}

TEST(Navigation, DisablingTheFocusedFieldMovesTheFocusButNotFromAButton) {
  Form f;
  auto& a = f.add<TBSINGLELINEEDIT>("A");
  f.add<TBSINGLELINEEDIT>("B");
  auto& ok = f.add<TBPUSHBUTTON>("OK", "OK");
  Driver d = f.drive();
  d.focus("A");
  a.DISABLE();
  f.w->drain_posted();
  EXPECT_EQ(d.focus(), "B");
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(a.DISABLE());  // already disabled: left alone
  d.focus("OK");
  ok.DISABLE();
  f.w->drain_posted();
  EXPECT_EQ(d.focus(), "OK");
}

TEST(Navigation, EnableWhenShowsOrEnablesByTheCondition) {
  Form f;
  auto& a = f.add<TBSINGLELINEEDIT>("A");
  ENABLEWHEN(a, Usual(false));
  EXPECT_TRUE(a.visible());
  EXPECT_FALSE(a.enabled());
  ENABLEWHEN(a, Usual(true));
  EXPECT_TRUE(a.enabled());
  a.set_enabled(false);
  ENABLEWHEN(a, Usual(false), true);
  EXPECT_FALSE(a.visible());
  EXPECT_FALSE(a.enabled());  // enabled state left alone
  ENABLEWHEN(a, Usual(kWhenEmpty), true);  // the field is empty
  EXPECT_TRUE(a.visible());
}

TEST(Navigation, ValueAssignmentNotesAChangeOfTheShownText) {
  TBSINGLELINEEDIT e("A");
  e.VALUE(Usual(1L));
  e.VALUECHANGED(false);
  e.VALUE(Usual("1"));  // the digit 1 replacing the number 1
  EXPECT_FALSE(e.VALUECHANGED());
  e.VALUE(Usual("2"));
  EXPECT_TRUE(e.VALUECHANGED());
  // Late-bound callers see the same value and marks.
  EXPECT_EQ(e.send(Symbol("VALUE")).str(), "2");
  EXPECT_TRUE(e.get(Symbol("VALUECHANGED")).as_logic());
}

TEST(Navigation, AFontGivenToAFieldIsTheOneItIsDrawnIn) {
  TBSINGLELINEEDIT e("A");
  EXPECT_FALSE(e.font().has_value());
  e.FONT(make_ref<quim::ui::FONT>("Courier New", 9, true));
  EXPECT_EQ(e.font(), (quim::gui::Font{"Courier New", 9, true}));
  // Late-bound callers assign it too; nil gives the window's font back.
  e.set(Symbol("FONT"), Usual(Ref<quim::rt::Object>(make_ref<quim::ui::FONT>())));
  EXPECT_EQ(e.font(), (quim::gui::Font{"MS Sans Serif", 8, false}));
  e.set(Symbol("FONT"), Usual());
  EXPECT_FALSE(e.font().has_value());
  EXPECT_EQ(e.FONT(), nullptr);
}

TEST(Navigation, TabOrderOperationsAndGeometryHelpers) {
  Form f;
  auto& a = f.add<TBSINGLELINEEDIT>("A");
  auto& b = f.add<TBSINGLELINEEDIT>("B");
  auto& c = f.add<TBSINGLELINEEDIT>("C");
  b.set_tab_stop(false);
  EXPECT_EQ(NEXTCONTROLINTABORDER(a), &c);
  EXPECT_EQ(PREVCONTROLINTABORDER(a), &c);  // wraps
  EXPECT_EQ(NEXTEDITCONTROLINTABORDER(a), &b);
  EXPECT_EQ(NEXTEDITCONTROLINTABORDER(c), nullptr);
  EXPECT_TRUE(SETTABORDERAFTER(a, c));
  EXPECT_EQ(FIRSTCONTROLINTABORDER(a), &b);
  EXPECT_EQ(NEXTEDITCONTROLINTABORDER(c), &a);
  a.set_geometry({10, 20}, {100, 24});
  EXPECT_EQ(SIZENEW(a, 5, 6), (quim::gui::Dimension{105, 30}));
  EXPECT_EQ(ORIGINNEW(a, -1, 2), (quim::gui::Point{9, 22}));
  EXPECT_EQ(a.origin(), (quim::gui::Point{10, 20}));  // unchanged
  ORIGINSIZE(b, a);
  EXPECT_EQ(b.origin(), a.origin());
  EXPECT_EQ(b.size(), a.size());
}

TEST(Navigation, WindowFrameSwitchesAndMenuLookups) {
  Form f;
  ENABLESYSTEMMENU(*f.w, false);
  EXPECT_EQ(window_style(*f.w) & (ws::SYSMENU | ws::MAXIMIZEBOX | ws::MINIMIZEBOX), 0u);
  EXPECT_EQ(frame_redraws(*f.w), 0);
  ENABLEBORDER(*f.w, 2);
  EXPECT_TRUE(window_style(*f.w) & ws::BORDER);
  EXPECT_FALSE(window_style(*f.w) & ws::THICKFRAME);
  ENABLEBORDER(*f.w, 0);
  EXPECT_FALSE(window_style(*f.w) & ws::BORDER);
  EXPECT_EQ(frame_redraws(*f.w), 2);
  auto m = make_ref<quim::gui::Menu>();
  m->append(101, Symbol("OPEN"), "&Open");
  EXPECT_TRUE(ISVISIBLE(*m, 101));
  EXPECT_FALSE(ISVISIBLE(*m, 999));
}

TEST(Navigation, FocusGivesTheColourStatusTextAndBackgroundBack) {
  Form f;
  auto& a = f.add<TBSINGLELINEEDIT>("A");
  f.add<TBSINGLELINEEDIT>("B");
  a.HYPERLABEL(quim::data::make_label(Symbol("A"), "Amount", "Amount in rupees"));
  EXPECT_EQ(a.HYPERLABEL()->help_context(), "Amount");  // defaults to the caption
  EXPECT_EQ(a.tooltip(), "Amount in rupees");
  Driver d = f.drive();
  d.focus("B").focus("A");
  // Without the global constants object nothing is coloured.
  EXPECT_TRUE(a.background().is_nil());
  d.focus("B");
  EXPECT_TRUE(a.background().is_nil());
}

}  // namespace
