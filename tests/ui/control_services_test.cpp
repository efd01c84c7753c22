// The services that windows built at run time and stored call-backs reach
// by name on any control, list and menu: filling and choosing items, showing
// and hiding, radio groups bound to their buttons, and a menu's command test.
#include "ui/windows/control_services.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/setup.h"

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
  for (const char* name : {"TBBROWSER", "BARRAYSERVER", "QUESTIONBOX", "POINT", "DIMENSION"})
    EXPECT_TRUE(quim::rt::class_exists(Symbol(name))) << name;
}

// Place, size and colours by name: as methods on every control (a plain
// parameter-row combo included) and as properties on the program's edits.
TEST_F(ControlServices, OriginSizeAndColoursAreReadAndSetByName) {
  Ref<Window> w = make_ref<Window>();
  Ref<Control> controls[] = {make_ref<TBSINGLELINEEDIT>("EDIT"), make_ref<TBCOMBOBOX>("BOX"),
                             make_ref<Control>(ControlKind::ComboBox, "ROWCOMBO")};
  for (auto& c : controls) {
    SCOPED_TRACE(c->name().name());
    w->add_control(c);
    send(*c, "ORIGIN", {Usual(Array{10L, 20L})});
    Ref<Object> dim = quim::rt::create_object(Symbol("DIMENSION"));
    dim->set(Symbol("WIDTH"), Usual(120L));
    dim->set(Symbol("HEIGHT"), Usual(22L));
    send(*c, "SIZE", {Usual(dim)});
    EXPECT_EQ(c->origin().x, 10);
    EXPECT_EQ(c->origin().y, 20);
    EXPECT_EQ(c->size().width, 120);
    Usual size = send(*c, "SIZE");
    ASSERT_TRUE(size.is_object());
    EXPECT_EQ(size.as_object()->get(Symbol("WIDTH")).as_long(), 120);
    EXPECT_EQ(send(*c, "ORIGIN").as_object()->get(Symbol("Y")).as_long(), 20);
    // The size read back is a copy: changing it leaves the control alone.
    size.as_object()->set(Symbol("WIDTH"), Usual(5L));
    EXPECT_EQ(c->size().width, 120);

    send(*c, "TEXTCOLOR", {Usual(0x0000FFL)});  // red in the low byte
    ASSERT_TRUE(c->text_colour().has_value());
    EXPECT_EQ(*c->text_colour(), (quim::gui::Colour{255, 0, 0}));
    EXPECT_EQ(send(*c, "TEXTCOLOR").as_long(), 0xFF);
    send(*c, "BACKGROUND", {Usual(0xFF0000L)});
    EXPECT_EQ(*c->background_colour(), (quim::gui::Colour{0, 0, 255}));
    send(*c, "BACKGROUND", {Usual()});  // back to the usual colour
    EXPECT_FALSE(c->background_colour().has_value());

    // Wrong arguments are refused and change nothing.
    EXPECT_THROW(send(*c, "SIZE", {Usual("wide")}), std::invalid_argument);
    EXPECT_THROW(send(*c, "SIZE", {Usual(Array{-1L, 5L})}), std::invalid_argument);
    EXPECT_THROW(send(*c, "TEXTCOLOR", {Usual("red")}), std::invalid_argument);
    EXPECT_EQ(c->size().width, 120);
    EXPECT_TRUE(c->text_colour().has_value());
  }
  // Property form on the program's edit.
  Control& edit = *controls[0];
  edit.set(Symbol("ORIGIN"), Usual(Array{3L, 4L}));
  EXPECT_EQ(edit.origin().x, 3);
  EXPECT_EQ(edit.get(Symbol("SIZE")).as_object()->get(Symbol("HEIGHT")).as_long(), 22);
}

TEST_F(ControlServices, ParameterWindowSizeIsReadAndSetByName) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Branch", 10, Symbol("MBRANCH"), 10, {}, {}, Symbol("TBSINGLELINEEDIT"));
  ASSERT_TRUE(w->DRAWPARAM("Branches"));
  Usual size = send(*w, "SIZE");
  ASSERT_TRUE(size.is_object());
  EXPECT_EQ(size.as_object()->get(Symbol("WIDTH")).as_long(), w->size().width);
  EXPECT_GT(w->size().width, 0);
  // Widening the window by name, as a caller placing a list beside it does.
  send(*w, "SIZE", {Usual(Array{Usual(static_cast<long>(w->size().width) + 100), Usual(static_cast<long>(w->size().height))})});
  EXPECT_EQ(send(*w, "SIZE").as_object()->get(Symbol("WIDTH")).as_long(), size.as_object()->get(Symbol("WIDTH")).as_long() + 100);
  w->DESTROY();
}

TEST_F(ControlServices, TextLimitCutsWhatTheUserTypes) {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<Window> w = make_ref<Window>();
  w->set_geometry({0, 0}, {300, 200});
  auto e = make_ref<TBSINGLELINEEDIT>("CODE");
  auto b = make_ref<TBCOMBOBOX>("BOX");
  auto plain = make_ref<Control>(ControlKind::Edit, "PLAIN");
  w->add_control(e);
  w->add_control(b);
  w->add_control(plain);
  w->SHOW();
  quim::gui::Driver d(*w);
  struct Case {
    long limit;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {5, "ABCDEFG", "ABCDE"}, {5, "ABC", "ABC"}, {0, "ABCDEFG", "ABCDEFG"},
      {2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},  // never inside a character
      {-3, "ABCDEFG", "ABCDEFG"},                          // below zero: no limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const char* name : {"CODE", "BOX"}) {
      Object& ctl = name[0] == 'C' ? static_cast<Object&>(*e) : static_cast<Object&>(*b);
      send(ctl, "TEXTLIMIT", {Usual(c.limit)});
      d.type(name, c.typed);
      EXPECT_EQ(d.value(name).str(), c.kept) << name;
    }
  }
  e->set(Symbol("TEXTLIMIT"), Usual(3L));
  EXPECT_EQ(e->get(Symbol("TEXTLIMIT")).as_long(), 3);
  e->VALUE(Usual("LONGER"));  // the program's own value is not cut
  EXPECT_EQ(e->VALUE().str(), "LONGER");
  EXPECT_THROW(send(*plain, "TEXTLIMIT", {Usual(3L)}), std::invalid_argument);
  w->DESTROY();
}

}  // namespace
