// The services that windows built at run time and stored call-backs reach
// by name on any control, list and menu: filling and choosing items, showing
// and hiding, radio groups bound to their buttons, and a menu's command test.
#include "ui/control_services.h"

#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "ui/arrayserver.h"
#include "ui/edits.h"
#include "ui/paramwindow.h"
#include "ui/setup.h"

namespace {

using namespace quim::ui;
using quim::gui::Control;
using quim::gui::ControlKind;
using quim::gui::HostGuard;
using quim::gui::Menu;
using quim::gui::ScriptedHost;
using quim::gui::Window;
using quim::rt::Array;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

Usual send(Object& o, const char* name, std::initializer_list<Usual> args = {}) { return o.send(Symbol(name), args); }

struct ControlServices : ::testing::Test {
  void SetUp() override { register_ui(); }
};

// Every kind of item list, on the program's combo box and on the plain combo
// box and list box a parameter row or a form carries.
TEST_F(ControlServices, FillUsingTakesTextsSingleTextsAndPairs) {
  const Array texts{"North", "South"};
  const Array singles{Usual(Array{"North"}), Usual(Array{"South"})};
  const Array pairs{Usual(Array{"North", "N"}), Usual(Array{"South", "S"})};
  struct Case {
    const char* what;
    Array items;
    Usual second_value;
  };
  const Case cases[] = {{"texts", texts, Usual("South")},
                        {"one-element arrays", singles, Usual("South")},
                        {"pairs", pairs, Usual("S")}};
  for (const Case& k : cases) {
    for (Ref<Control> c : {Ref<Control>(make_ref<TBCOMBOBOX>("CB")), make_ref<Control>(ControlKind::ComboBox, "CB"),
                           make_ref<Control>(ControlKind::ListBox, "LB")}) {
      SCOPED_TRACE(std::string(k.what) + " on " + c->class_name().name() + " " + c->name().name());
      EXPECT_TRUE(send(*c, "FILLUSING", {Usual(k.items)}).as_logic());
      ASSERT_EQ(send(*c, "ITEMCOUNT").as_long(), 2);
      EXPECT_EQ(c->items()[0].text, "North");
      // Nothing is chosen until the caller chooses.
      EXPECT_EQ(send(*c, "CURRENTITEMNO").as_long(), 0);
      EXPECT_EQ(send(*c, "CURRENTITEMNO", {Usual(2L)}).as_long(), 2);
      EXPECT_TRUE(quim::rt::same_value(c->get(Symbol("VALUE")), k.second_value));
      // Out of range chooses nothing.
      EXPECT_EQ(send(*c, "CURRENTITEMNO", {Usual(3L)}).as_long(), 0);
    }
  }
}

TEST_F(ControlServices, FillUsingKeepsAValueThatIsStillOfferedAndEmptiesWithNothing) {
  auto c = make_ref<TBCOMBOBOX>("CB");
  send(*c, "FILLUSING", {Usual(Array{Usual(Array{"One", 1L}), Usual(Array{"Two", 2L})})});
  send(*c, "CURRENTITEMNO", {Usual(2L)});
  // Filled afresh: the value 2 is still offered, so it stays chosen.
  send(*c, "FILLUSING", {Usual(Array{Usual(Array{"Zwei", 2L}), Usual(Array{"Drei", 3L})})});
  EXPECT_EQ(send(*c, "CURRENTITEMNO").as_long(), 1);
  EXPECT_EQ(c->get(Symbol("VALUE")).as_long(), 2);
  // An empty list holds nothing and answers false.
  EXPECT_FALSE(send(*c, "FILLUSING", {Usual(Array{})}).as_logic());
  EXPECT_EQ(send(*c, "CURRENTITEMNO").as_long(), 0);
  EXPECT_EQ(c->get(Symbol("VALUE")).str(), "");
}

TEST_F(ControlServices, FillUsingReadsAServerFromTheTopInItsOrderAndFilter) {
  auto a = make_ref<BARRAYSERVER>(Array{Usual(Array{"CODE", "C", 2, 0}), Usual(Array{"NAME", "C", 10, 0})});
  a->USE(Array{Usual(Array{"B", "Beta"}), Usual(Array{"A", "Alpha"}), Usual(Array{"C", "Gamma"})});
  a->CREATEORDER(Usual("Server:FieldGet('CODE')"), {}, {}, Usual(false));
  a->SETFILTER(Usual("CODE <> 'C'"));
  a->GOBOTTOM();  // the fill starts from the top whatever the position
  auto c = make_ref<TBCOMBOBOX>("CB");
  ASSERT_TRUE(send(*c, "FILLUSING", {Usual(Ref<Object>(a)), Usual(Symbol("NAME")), Usual(Symbol("CODE"))}).as_logic());
  ASSERT_EQ(c->items().size(), 2u);
  EXPECT_EQ(c->items()[0].text, "Alpha");
  EXPECT_EQ(c->items()[0].value.str(), "A");
  EXPECT_EQ(c->items()[1].text, "Beta");
}

TEST_F(ControlServices, ItemsAreAddedInPlaceAndCleared) {
  auto c = make_ref<Control>(ControlKind::ComboBox, "CB");
  send(*c, "FILLUSING", {Usual(Array{"A", "C"})});
  send(*c, "CURRENTITEMNO", {Usual(2L)});
  send(*c, "ADDITEM", {Usual("B"), Usual(2L), Usual("b")});
  send(*c, "ADDITEM", {Usual("D")});
  ASSERT_EQ(c->items().size(), 4u);
  EXPECT_EQ(c->items()[1].text, "B");
  EXPECT_EQ(c->items()[1].value.str(), "b");
  EXPECT_EQ(c->items()[3].text, "D");
  EXPECT_EQ(send(*c, "CURRENTITEMNO").as_long(), 3);  // "C" stays chosen
  send(*c, "CLEAR");
  EXPECT_EQ(send(*c, "ITEMCOUNT").as_long(), 0);
  EXPECT_EQ(send(*c, "CURRENTITEMNO").as_long(), 0);
}

TEST_F(ControlServices, ListServicesRefuseOtherControls) {
  auto e = make_ref<TBSINGLELINEEDIT>("NAME");
  EXPECT_THROW(send(*e, "FILLUSING", {Usual(Array{"A"})}), std::exception);
  EXPECT_THROW(send(*e, "CURRENTITEMNO", {Usual(1L)}), std::exception);
  auto c = make_ref<TBCOMBOBOX>("CB");
  EXPECT_THROW(send(*c, "FILLUSING", {Usual(5L)}), std::exception);
}

// A report fills the combo box of its parameter row after the window is laid out.
TEST_F(ControlServices, ParameterRowComboIsFilledThroughGetControl) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Branch", 10, Symbol("MBRANCH"), 10, {}, {}, Symbol("TBCOMBOBOX"));
  ASSERT_TRUE(w->DRAWPARAM("Branches"));
  Usual row = w->send(Symbol("GETCONTROL"), {Usual(Symbol("MBRANCH"))});
  ASSERT_TRUE(row.is_object());
  send(*row.as_object(), "FILLUSING", {Usual(Array{Usual(Array{"Main", "M"}), Usual(Array{"Depot", "D"})})});
  send(*row.as_object(), "CURRENTITEMNO", {Usual(2L)});
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MBRANCH")).str(), "D");
  w->DESTROY();
}

TEST_F(ControlServices, ControlsShowAndHideByName) {
  Ref<Window> w = make_ref<Window>();
  auto e = make_ref<TBSINGLELINEEDIT>("NAME");
  w->add_control(e);
  send(*e, "HIDE");
  EXPECT_FALSE(e->visible());
  EXPECT_FALSE(send(*e, "ISVISIBLE").as_logic());
  send(*e, "SHOW");
  EXPECT_TRUE(e->visible());
}

TEST_F(ControlServices, RadioGroupValueIsItsCheckedButtonsValue) {
  Ref<Window> w = make_ref<Window>();
  auto day = make_ref<Control>(ControlKind::RadioButton, "RBDAY", "Day");
  auto month = make_ref<Control>(ControlKind::RadioButton, "RBMONTH", "Month");
  auto g = make_ref<TBRADIOBUTTONGROUP>("RGPERIOD");
  w->add_control(day);
  w->add_control(month);
  w->add_control(g);
  // Buttons given as controls or by their names on the window.
  ASSERT_TRUE(send(*g, "FILLUSING", {Usual(Array{Usual(Array{Usual(Ref<Object>(day)), "D"}),
                                                 Usual(Array{Usual(Symbol("RBMONTH")), "M"})})})
                  .as_logic());
  EXPECT_TRUE(g->get(Symbol("VALUE")).is_nil());  // nothing checked yet
  g->set(Symbol("VALUE"), Usual("M"));
  EXPECT_TRUE(month->value().as_logic());
  EXPECT_FALSE(day->value().as_logic());
  // The user checks the other button.
  day->set_value(Usual(true));
  month->set_value(Usual(false));
  EXPECT_EQ(g->get(Symbol("VALUE")).str(), "D");
  // A value no button carries checks none.
  g->set(Symbol("VALUE"), Usual("X"));
  EXPECT_FALSE(day->value().as_logic());
  EXPECT_FALSE(month->value().as_logic());
  // A pair that names no radio button binds nothing.
  EXPECT_FALSE(send(*g, "FILLUSING", {Usual(Array{Usual(Array{Usual(Symbol("NOSUCH")), "N"})})}).as_logic());
  EXPECT_EQ(g->bindings().size(), 2u);
}

TEST_F(ControlServices, MenuIsVisibleAnswersWhetherItHoldsTheCommand) {
  auto m = make_ref<Menu>();
  auto sub = make_ref<Menu>();
  sub->append(2201, Symbol("CHANGEPRINCIPAL"), "Change &Principal");
  m->append_submenu(sub, "&Company");
  EXPECT_TRUE(send(*m, "ISVISIBLE", {Usual(2201L)}).as_logic());
  EXPECT_FALSE(send(*m, "ISVISIBLE", {Usual(2202L)}).as_logic());
  EXPECT_FALSE(send(*m, "ISVISIBLE").as_logic());
}

TEST_F(ControlServices, ClassesBuiltInCodeAreFoundByName) {
  for (const char* name : {"TBBROWSER", "BARRAYSERVER", "QUESTIONBOX"})
    EXPECT_TRUE(quim::rt::class_exists(Symbol(name))) << name;
}

}  // namespace
