// Input through the real Qt widgets: clicks, double clicks and keys sent
// with QTest to the widget Qt delivers them to (a list's viewport, a tab
// bar, a line edit's picker button) reach the model once each, and Qt's
// own handling of a key never acts where the model does.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/selectionlist.h"
#include "data/fieldspec.h"
#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/window_view.h"
#include "ui/controls/smallcontrols.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"

#include "support/qt_app.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ControlKind;
using gui::EventKind;
using gui::Window;
using qt::WindowView;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// A window that counts the events its controls bring, by control name and
// event kind.
class CountingWindow : public Window {
 public:
  std::map<std::pair<std::string, EventKind>, int> heard;
  int count(const std::string& control, EventKind k) const {
    auto it = heard.find({control, k});
    return it == heard.end() ? 0 : it->second;
  }

 protected:
  void note(Control* c, EventKind k) {
    if (c) ++heard[{c->name().name(), k}];
  }
  void on_mouse_down(const gui::Event& e) override { note(e.control, e.kind); }
  void on_selection_change(const gui::Event& e) override { note(e.control, e.kind); }
  void on_cell_event(const gui::Event& e) override { note(e.control, e.kind); }
  void on_button_click(Control& c) override { note(&c, EventKind::ButtonClick); }
  void on_edit_change(Control& c) override { note(&c, EventKind::EditChange); }
  void on_key_down(const gui::Event& e) override {
    note(e.control, EventKind::KeyDown);
    Window::on_key_down(e);
  }
};

// Five rows of one text column.
class FiveRows : public gui::RowSource {
 public:
  bool go_top() override { return (at_ = 0, true); }
  bool go_bottom() override { return (at_ = 4, true); }
  long skip(long n) override {
    const long to = std::clamp(at_ + n, 0L, 4L);
    const long moved = to - at_;
    at_ = to;
    return moved;
  }
  Usual position() override { return Usual(at_); }
  bool go_to(const Usual& p) override { return (at_ = static_cast<long>(p.as_long()), true); }
  Usual cell(const gui::GridColumn&) override { return Usual("Row " + std::to_string(at_ + 1)); }

 private:
  long at_ = 0;
};

using UiQtInputTest = test::QtAppTest<>;

// The second press of a double click arrives as Qt's window systems send
// it: press, release, double click, release.
void double_click(QWidget* w, QPoint at) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// The point of a list's, tree's or list view's row `row` in its viewport.
QPoint row_point(QWidget* w, int row) {
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->visualItemRect(l->item(row)).center();
  auto* t = qobject_cast<QTreeWidget*>(w);
  return t->visualItemRect(t->topLevelItem(row)).center();
}
QWidget* viewport(QWidget* w) { return qobject_cast<QAbstractItemView*>(w)->viewport(); }

TEST_F(UiQtInputTest, EveryControlKindHearsEachClickAndKeyOnce) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto w = make_ref<CountingWindow>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {640, 480});
  auto add = [&](Ref<Control> c, gui::Point at, gui::Dimension size) -> Control& {
    c->set_geometry(at, size);
    return w->add_control(std::move(c));
  };
  add(make_ref<Control>(ControlKind::Edit, "EDIT"), {10, 440}, {120, 22});
  add(make_ref<Control>(ControlKind::MultiLineEdit, "MEMO"), {10, 360}, {120, 60});
  Control& list = add(make_ref<Control>(ControlKind::ListBox, "LIST"), {10, 230}, {120, 110});
  for (const char* t : {" Apple", " Pear", " Plum", " Quince"}) list.add_item(t);
  Control& kind = add(make_ref<Control>(ControlKind::ComboBox, "KIND"), {10, 190}, {140, 22});
  kind.add_item("CASH MEMO", Usual("C"));
  kind.add_item("VAT INVOICE", Usual("V"));
  add(make_ref<Control>(ControlKind::CheckBox, "CHK", "Active"), {10, 160}, {100, 20});
  add(make_ref<Control>(ControlKind::RadioButton, "RADIO", "Cash"), {10, 130}, {100, 20});
  add(make_ref<Control>(ControlKind::PushButton, "BUTTON", "Go"), {10, 90}, {80, 26});
  add(make_ref<Control>(ControlKind::ButtonEdit, "PICK"), {10, 50}, {140, 22});
  auto tree = make_ref<gui::TreeView>("TREE");
  for (const char* t : {"Masters", "Reports", "Tools"}) tree->add_node(0, t);
  add(tree, {200, 330}, {180, 130});
  auto rows = make_ref<gui::ListView>("ROWS");
  rows->add_column("Name", 120);
  for (const char* t : {"One", "Two", "Three"}) rows->add_row({t});
  add(rows, {200, 190}, {180, 120});
  auto tabs = make_ref<gui::TabControl>("TABS");
  for (const char* t : {"First", "Second", "Third"}) tabs->append_page(Symbol(t), t);
  add(tabs, {400, 330}, {220, 130});
  auto grid = make_ref<gui::Grid>("GRID");
  grid->add_column(gui::GridColumn{"Name", Symbol("NAME"), 120});
  add(grid, {400, 100}, {220, 200});
  FiveRows source;
  grid->set_source(&source);
  w->SHOW();

  WindowView view{Ref<Window>(w.get())};
  view.widget()->show();
  auto widget = [&](const char* name) { return view.widget_for(w->control_or_throw(Symbol(name))); };
  auto* combo = qobject_cast<QComboBox*>(widget("KIND"));
  auto* tab_bar = widget("TABS")->findChild<QTabBar*>();
  auto* grid_view = dynamic_cast<qt::GridView*>(widget("GRID"));
  ASSERT_TRUE(combo && tab_bar && grid_view);
  // The second row of the grid, below its caption row.
  const QPoint grid_cell(30, grid->caption_height() + grid->row_height() + grid->row_height() / 2);

  using K = EventKind;
  struct Case {
    const char* what;
    const char* control;
    std::function<void()> act;
    std::map<K, int> heard;                    // every event of the control, by kind
    std::function<void()> then = [] {};        // checks of what the action left
  };
  const std::vector<Case> cases = {
      {"click on an edit", "EDIT", [&] { QTest::mouseClick(widget("EDIT"), Qt::LeftButton); }, {{K::MouseDown, 1}}},
      {"double click on an edit", "EDIT", [&] { double_click(widget("EDIT"), {5, 5}); },
       {{K::MouseDown, 1}, {K::MouseDoubleClick, 1}}},
      {"a letter typed into an edit", "EDIT", [&] { QTest::keyClick(widget("EDIT"), Qt::Key_A, {}); },
       {{K::KeyDown, 1}, {K::EditChange, 1}}},
      {"click in a multi-line edit's viewport", "MEMO",
       [&] { QTest::mouseClick(qobject_cast<QPlainTextEdit*>(widget("MEMO"))->viewport(), Qt::LeftButton); },
       {{K::MouseDown, 1}}},
      {"click on a list box's second item", "LIST",
       [&] { QTest::mouseClick(viewport(widget("LIST")), Qt::LeftButton, {}, row_point(widget("LIST"), 1)); },
       {{K::SelectionChange, 1}, {K::MouseDown, 1}}, [&] { EXPECT_EQ(list.selection(), 1); }},
      {"double click on a list box's third item", "LIST",
       [&] { double_click(viewport(widget("LIST")), row_point(widget("LIST"), 2)); },
       {{K::SelectionChange, 1}, {K::MouseDown, 1}, {K::MouseDoubleClick, 1}},
       [&] { EXPECT_EQ(list.selection(), 2); }},
      {"Down in a list box", "LIST", [&] { QTest::keyClick(widget("LIST"), Qt::Key_Down); },
       {{K::KeyDown, 1}, {K::SelectionChange, 1}}, [&] { EXPECT_EQ(list.selection(), 3); }},
      {"Space in a list box keeps the current item", "LIST", [&] { QTest::keyClick(widget("LIST"), Qt::Key_Space, {}); },
       {{K::KeyDown, 1}}, [&] { EXPECT_EQ(list.selection(), 3); }},
      {"Down in a drop-down list", "KIND", [&] { QTest::keyClick(combo, Qt::Key_Down); },
       {{K::KeyDown, 1}, {K::SelectionChange, 1}},
       [&] {
         EXPECT_EQ(kind.value().as_string(), "C");
         EXPECT_EQ(combo->currentText(), "CASH MEMO");
       }},
      {"a letter in a drop-down list finds its item", "KIND", [&] { QTest::keyClick(combo, Qt::Key_V, {}); },
       {{K::KeyDown, 1}, {K::SelectionChange, 1}},
       [&] {
         EXPECT_EQ(kind.value().as_string(), "V");
         EXPECT_EQ(combo->currentText(), "VAT INVOICE");
       }},
      {"click on a drop-down list", "KIND",
       [&] {
         QTest::mouseClick(combo, Qt::LeftButton);
         combo->hidePopup();
       },
       {{K::MouseDown, 1}}},
      {"click on a check box", "CHK", [&] { QTest::mouseClick(widget("CHK"), Qt::LeftButton); },
       {{K::MouseDown, 1}, {K::ButtonClick, 1}},
       [&] { EXPECT_TRUE(w->control_or_throw(Symbol("CHK")).value().as_logic()); }},
      {"Space on a check box", "CHK", [&] { QTest::keyClick(widget("CHK"), Qt::Key_Space, {}); },
       {{K::KeyDown, 1}, {K::ButtonClick, 1}},
       [&] { EXPECT_FALSE(w->control_or_throw(Symbol("CHK")).value().as_logic()); }},
      {"click on a radio button", "RADIO", [&] { QTest::mouseClick(widget("RADIO"), Qt::LeftButton); },
       {{K::MouseDown, 1}, {K::ButtonClick, 1}}},
      {"click on a push button", "BUTTON", [&] { QTest::mouseClick(widget("BUTTON"), Qt::LeftButton); },
       {{K::MouseDown, 1}, {K::ButtonClick, 1}}},
      {"Space on a push button", "BUTTON", [&] { QTest::keyClick(widget("BUTTON"), Qt::Key_Space, {}); },
       {{K::KeyDown, 1}, {K::ButtonClick, 1}}},
      {"click on a button edit's picker", "PICK",
       [&] { QTest::mouseClick(widget("PICK")->findChild<QToolButton*>(), Qt::LeftButton); }, {{K::MouseDown, 1}}},
      {"click on a tree's second node", "TREE",
       [&] { QTest::mouseClick(viewport(widget("TREE")), Qt::LeftButton, {}, row_point(widget("TREE"), 1)); },
       {{K::SelectionChange, 1}, {K::MouseDown, 1}}, [&] { EXPECT_EQ(tree->selected(), 2); }},
      {"double click on a tree's third node", "TREE",
       [&] { double_click(viewport(widget("TREE")), row_point(widget("TREE"), 2)); },
       {{K::SelectionChange, 1}, {K::MouseDown, 1}, {K::MouseDoubleClick, 1}},
       [&] { EXPECT_EQ(tree->selected(), 3); }},
      {"Space in a tree keeps the current node", "TREE", [&] { QTest::keyClick(widget("TREE"), Qt::Key_Space, {}); },
       {{K::KeyDown, 1}}, [&] { EXPECT_EQ(tree->selected(), 3); }},
      {"double click on a list view's second row", "ROWS",
       [&] { double_click(viewport(widget("ROWS")), row_point(widget("ROWS"), 1)); },
       {{K::SelectionChange, 1}, {K::MouseDown, 1}, {K::MouseDoubleClick, 1}},
       [&] { EXPECT_EQ(rows->selection(), 1); }},
      {"click on a tab", "TABS",
       [&] { QTest::mouseClick(tab_bar, Qt::LeftButton, {}, tab_bar->tabRect(1).center()); },
       {{K::SelectionChange, 1}}, [&] { EXPECT_EQ(tabs->current_page(), 1); }},
      // QTest presses Ctrl before Tab: two keys.
      {"Ctrl+Tab moves one page, by the model", "TABS",
       [&] { QTest::keyClick(widget("TABS"), Qt::Key_Tab, Qt::ControlModifier); },
       {{K::KeyDown, 2}, {K::SelectionChange, 1}},
       [&] {
         EXPECT_EQ(tabs->current_page(), 2);
         EXPECT_EQ(qobject_cast<QTabWidget*>(widget("TABS"))->currentIndex(), 2);
       }},
      {"click on a grid cell", "GRID", [&] { QTest::mouseClick(grid_view, Qt::LeftButton, {}, grid_cell); },
       {{K::MouseDown, 1}, {K::CellClick, 1}}, [&] { EXPECT_EQ(grid->current_row(), 2); }},
      {"double click on a grid cell", "GRID", [&] { double_click(grid_view, grid_cell); },
       {{K::MouseDown, 1}, {K::CellClick, 1}, {K::CellDoubleClick, 1}}},
      {"Down in a grid moves one row, by the model", "GRID", [&] { QTest::keyClick(grid_view, Qt::Key_Down); },
       {{K::KeyDown, 1}}, [&] { EXPECT_EQ(grid->current_row(), 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w->heard.clear();
    c.act();
    std::map<K, int> got;
    for (const auto& [key, n] : w->heard)
      if (key.first == c.control) got[key.second] = n;
    EXPECT_EQ(got, c.heard);
    c.then();
  }
  grid->set_source(nullptr);
  w->DESTROY();
}

// An empty month field shows only its picture's marks ("  /    "): a click
// anywhere in it lets what is typed take their place, so "032013" reads as
// March 2013, as it does when the field is reached with Tab.
TEST_F(UiQtInputTest, TypingIntoAClickedEmptyMonthFieldStartsAtItsFirstPlace) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {300, 100});
  auto month = make_ref<ui::TBEXPIRYSLE>("MONTH");
  month->set_geometry({10, 40}, {120, 22});
  w->add_control(month);
  w->SHOW();
  WindowView view{Ref<Window>(w.get())};
  view.widget()->show();
  auto* edit = qobject_cast<QLineEdit*>(view.widget_for(*month));
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 10, edit->height() / 2));
  QTest::keyClicks(edit, "032013");
  EXPECT_EQ(month->VALUE().as_date(), rt::Date::from_ymd(2013, 3, 1)) << edit->text().toStdString();
  w->DESTROY();
}

// Digits typed into an empty date field fill its places and step over its
// marks, whether the field was clicked anywhere or reached with Tab; typing
// the marks too still works. Other masked pictures fill the same way, and a
// number is typed freely, its point where the user puts it.
TEST_F(UiQtInputTest, DigitsTypedIntoMaskedFieldsFillTheirPlaces) {
  struct Case {
    const char* what;
    bool by_tab;
    const char* typed;
    std::function<void(Window&)> add;
    std::function<Usual(Control&)> read;
    Usual expected;
  };
  auto date = [](Window& w) { w.add_control(make_ref<ui::TBDATESLE>("FIELD")); };
  auto code = [](Window& w) {
    auto c = make_ref<ui::TBSINGLELINEEDIT>("FIELD");
    c->PICTURE("@R AA-999");
    c->VALUE(Usual(std::string("  -   ")));
    w.add_control(c);
  };
  auto amount = [](Window& w) {
    auto c = make_ref<ui::TBSINGLELINEEDIT>("FIELD");
    c->BADFIELDSPEC(make_ref<data::FIELDSPEC>(Ref<data::HyperLabel>(), "N", 8, 2));
    w.add_control(c);
  };
  auto value = [](Control& c) { return static_cast<ui::TEXTCONTROL&>(c).VALUE(); };
  const Usual april(rt::Date::from_ymd(2008, 4, 1));
  const std::vector<Case> cases = {
      {"digits after a click", false, "010408", date, value, april},
      {"digits and marks after a click", false, "01/04/08", date, value, april},
      {"digits after Tab", true, "010408", date, value, april},
      {"a code's letters and digits", false, "ab123", code, value, Usual(std::string("ab-123"))},
      {"an amount with its point", false, "12.5", amount, value, Usual(12.5)},
  };
  struct RulesGuard {
    gui::ControlRules* before = gui::control_rules();
    RulesGuard() { ui::install_control_rules(); }
    ~RulesGuard() { gui::set_control_rules(before); }
  } rules;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui::ScriptedHost host;
    gui::HostGuard guard{host};
    auto w = make_ref<Window>();
    Window::construct(*w, nullptr);
    w->set_geometry({0, 0}, {300, 100});
    auto first = make_ref<ui::TBSINGLELINEEDIT>("FIRST");
    first->set_geometry({10, 70}, {120, 22});
    w->add_control(first);
    c.add(*w);
    Control& field = *w->control(Symbol("FIELD"));
    field.set_geometry({10, 40}, {120, 22});
    w->SHOW();
    WindowView view{Ref<Window>(w.get())};
    view.widget()->show();
    auto* edit = qobject_cast<QLineEdit*>(view.widget_for(field));
    ASSERT_NE(edit, nullptr);
    if (c.by_tab) {
      QTest::mouseClick(view.widget_for(*first), Qt::LeftButton);
      QTest::keyClick(view.widget_for(*first), Qt::Key_Tab);
      ASSERT_EQ(w->focused(), &field);
    } else {
      QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 10, edit->height() / 2));
    }
    QTest::keyClicks(edit, c.typed);
    QTest::mouseClick(view.widget_for(*first), Qt::LeftButton);  // leaves the field
    const Usual got = c.read(field);
    if (c.expected.is_number())
      EXPECT_DOUBLE_EQ(got.as_double(), c.expected.as_double()) << edit->displayText().toStdString();
    else if (c.expected.is_date())
      EXPECT_EQ(got.as_date(), c.expected.as_date()) << edit->displayText().toStdString();
    else
      EXPECT_EQ(got.as_string(), c.expected.as_string()) << edit->displayText().toStdString();
    w->DESTROY();
  }
}

// A drop-down list shows the text of the item that carries the model's
// value, whichever way the value was set, and its value stays the code.
TEST_F(UiQtInputTest, DropDownListsShowTheirItemsTexts) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {300, 100});
  auto box = make_ref<ui::DISCTYPECOMBOBOX>("DISCTYPE");
  box->set_geometry({10, 40}, {120, 22});
  w->add_control(box);
  w->SHOW();
  WindowView view{Ref<Window>(w.get())};
  auto* combo = qobject_cast<QComboBox*>(view.widget_for(*box));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->lineEdit(), nullptr);
  box->set_value(Usual("R"));
  EXPECT_EQ(combo->currentText(), "Rs");
  box->set_value(Usual("W   "));  // a padded field's value
  EXPECT_EQ(combo->currentText(), "Wt");
  box->set_value(Usual("X"));  // carried by no item: nothing shown
  EXPECT_EQ(combo->currentIndex(), -1);
  w->select(*box, 3);  // "P" carries "%": it stays the item shown
  EXPECT_EQ(combo->currentText(), "P");
  EXPECT_EQ(box->value().as_string(), "%");
  // A combo made editable takes typing into its edit.
  box->set_editable(true);
  ASSERT_NE(combo->lineEdit(), nullptr);
  QTest::keyClicks(combo->lineEdit(), "Z");
  EXPECT_EQ(box->value().as_string(), "PZ");
  w->DESTROY();
}

// The tick list ticks the item the user clicked or stands on: Space never
// moves to the next item first, a double click leaves the item ticked as
// a click does.
TEST_F(UiQtInputTest, TickListTicksTheItemUnderTheClickOrTheKey) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  ui::install_control_rules();
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {300, 200});
  auto box = app::SELECTIONLISTBOX::make(*w, "LBITEMS", {10, 10}, {200, 150});
  for (const char* t : {"Apple", "Pear", "Plum", "Quince"}) box->ADDITEM(t);
  w->SHOW();
  WindowView view{Ref<Window>(w.get())};
  view.widget()->show();
  auto* list = qobject_cast<QListWidget*>(view.widget_for(*box));
  ASSERT_NE(list, nullptr);
  auto ticks = [&] {
    std::string s;
    for (int i = 1; i <= 4; ++i) s += box->ISSELECTEDCHR(i) ? 'x' : '.';
    return s;
  };
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row_point(list, 1));
  EXPECT_EQ(ticks(), ".x..");
  EXPECT_EQ(box->CURRENTITEMNO(), 2);
  // The widget shows the mark the model wrote.
  EXPECT_EQ(list->item(1)->text().front().unicode(), 0xBB);
  QTest::keyClick(list, Qt::Key_Space, {});
  EXPECT_EQ(ticks(), "....");
  EXPECT_EQ(box->CURRENTITEMNO(), 2);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(ticks(), "..x.");
  double_click(list->viewport(), row_point(list, 3));
  EXPECT_EQ(ticks(), "..xx");
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row_point(list, 0));
  EXPECT_EQ(ticks(), "..xx");
  w->DESTROY();
  gui::set_control_rules(nullptr);
}

}  // namespace
