#include <gtest/gtest.h>

#include "platform/gui/dialog_template.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/text_fit.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/twolist.h"
#include "ui/windows/dlgtemplate.h"

namespace {

using namespace quim::ui;
using quim::gui::Control;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::gui::Window;
using quim::rt::Array;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
namespace vk = quim::gui::vk;

struct Lists {
  Array display;
  Array marks;
};

Lists items(std::initializer_list<const char*> texts, std::initializer_list<int> marked = {}) {
  Lists l;
  int i = 0;
  for (const char* t : texts) {
    ++i;
    l.display.add(Usual(Array{t}));
    bool on = false;
    for (int m : marked) on = on || m == i;
    l.marks.add(Usual(Array{Usual(static_cast<long>(i)), Usual(on), Usual(t)}));
  }
  return l;
}

bool mark(const Lists& l, std::size_t i) { return l.marks[i].as_array()[2].as_logic(); }

Ref<SELECTIONWINDOW> selection() {
  auto w = make_ref<SELECTIONWINDOW>();
  Window::construct(*w, nullptr);
  return w;
}

TEST(SelectionWindow, HeightFollowsTheRowRules) {
  ScriptedHost host;
  HostGuard guard{host};
  host.set_screen_size(1024, 768);
  struct Case {
    int count;
    Usual rows;
    int shown;
  };
  const Case cases[] = {{12, 12, 13}, {13, 12, 12}, {5, 20, 12}, {30, Usual(), 12}, {30, 20, 20}};
  for (const Case& c : cases) {
    Lists l;
    for (int i = 0; i < c.count; ++i) {
      l.display.add(Usual(Array{"item"}));
      l.marks.add(Usual(Array{i, false}));
    }
    auto w = selection();
    host.answer_modal([&](Window& win) {
      EXPECT_EQ(win.size().height, static_cast<int>(c.shown * 17.33) + 101) << c.count;
      return Usual();
    });
    w->SHOW({}, Usual(l.display), Usual(l.marks), "Pick", {}, c.rows, 20);
    // Width 20 is treated as 30.
    EXPECT_EQ(w->size().width, static_cast<int>(33 * 7.5 + 20));
  }
}

TEST(SelectionWindow, EmptyListIsReportedAndNotShown) {
  ScriptedHost host;
  HostGuard guard{host};
  host.answer_box(quim::gui::id::OK, "No Item Exist");
  auto w = selection();
  EXPECT_FALSE(w->SHOW({}, Usual(Array()), Usual(Array())));
  EXPECT_EQ(host.boxes().at(0).caption, "Selection");
}

TEST(SelectionWindow, MarkingWalksDownAndActsOnAllRows) {
  ScriptedHost host;
  HostGuard guard{host};
  Lists l = items({"Alpha", "Beta", "Gamma"}, {2});
  auto w = selection();
  host.answer_modal([&](Window& win) {
    Driver d(win);
    d.click("PBSELECT");  // Alpha on, move to Beta
    EXPECT_TRUE(mark(l, 1));
    EXPECT_EQ(w->list().recno(), 2);
    d.click("PBSELECT").click("PBSELECT");  // Beta off, Gamma on; stays on the last row
    EXPECT_EQ(w->list().recno(), 3);
    EXPECT_FALSE(mark(l, 2));
    EXPECT_TRUE(mark(l, 3));
    d.click("PBINVERTALL");  // swaps exactly the marks
    EXPECT_FALSE(mark(l, 1));
    EXPECT_TRUE(mark(l, 2));
    EXPECT_FALSE(mark(l, 3));
    EXPECT_EQ(d.grid_rows("SELECTIONLIST").at(1).at(0), "T");
    // A double click toggles and moves down.
    auto& g = w->list();
    g.go_top();
    g.click_cell(1, 2, true);
    EXPECT_TRUE(mark(l, 1));
    d.click("PBEXIT");  // Cancel keeps the marks as they are
    return Usual();
  });
  EXPECT_FALSE(w->SHOW({}, Usual(l.display), Usual(l.marks), "Pick"));
  EXPECT_TRUE(mark(l, 1));
}

// The search line takes the place of the upper button row: its caption
// left of the field, wide enough for its text, the field after it and
// inside the window.
TEST(SelectionWindow, TheSearchLineFitsItsCaptionAndStaysInsideTheWindow) {
  ScriptedHost host;
  HostGuard guard{host};
  Lists l = items({"apple", "Banana"});
  auto w = selection();
  host.answer_modal([&](Window& win) {
    Driver d(win);
    d.click("PBFIND");
    const quim::gui::Control& cap = win.control_or_throw(quim::rt::Symbol("SEARCHCAPTION"));
    const quim::gui::Control& field = win.control_or_throw(quim::rt::Symbol("SEARCHFIELD"));
    const quim::gui::Control& all = win.control_or_throw(quim::rt::Symbol("PBSELECTALL"));
    EXPECT_TRUE(cap.visible() && field.visible());
    EXPECT_GE(cap.size().width, quim::gui::text_extent(*cap.font(), cap.caption()).width);
    EXPECT_EQ(cap.origin().x, all.origin().x);
    EXPECT_LE(cap.origin().x + cap.size().width, field.origin().x);
    EXPECT_LE(field.origin().x + field.size().width, win.size().width);
    d.key(vk::ESCAPE);
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}, Usual(l.display), Usual(l.marks), "Pick"));
}

TEST(SelectionWindow, TypedSearchFindsNextAndWrapsAfterAMiss) {
  ScriptedHost host;
  HostGuard guard{host};
  Lists l = items({"apple", "Banana", "Avocado", "cherry"});
  auto w = selection();
  host.answer_box(quim::gui::id::OK, "No Search String Found");
  host.answer_modal([&](Window& win) {
    Driver d(win);
    d.chars("a");  // typed in the list: the search line opens with "a"
    EXPECT_TRUE(d.visible("SEARCHFIELD"));
    EXPECT_FALSE(d.visible("PBOK"));
    EXPECT_EQ(d.text("SEARCHFIELD"), "a");
    EXPECT_EQ(d.focus(), "SEARCHFIELD");
    d.key(vk::RETURN);
    EXPECT_EQ(w->list().recno(), 1);
    d.key(vk::RETURN);
    EXPECT_EQ(w->list().recno(), 3);
    d.key(vk::RETURN);  // no more: reported, back on the last match
    EXPECT_EQ(w->list().recno(), 3);
    d.key(vk::RETURN);  // from the top again
    EXPECT_EQ(w->list().recno(), 1);
    d.click("PBEXIT");  // Cancel with the line open only closes the line
    EXPECT_FALSE(win.destroyed());
    EXPECT_TRUE(d.visible("PBOK"));
    d.key(vk::ESCAPE);  // Esc confirms
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}, Usual(l.display), Usual(l.marks), "Pick"));
  EXPECT_EQ(host.boxes().size(), 1u);
}

TEST(SelectionWindow, NumericFirstFieldIsSearchedByItsDigits) {
  ScriptedHost host;
  HostGuard guard{host};
  Array display{Usual(Array{7L, "x"}), Usual(Array{125L, "y"})};
  Array marks{Usual(Array{1, false}), Usual(Array{2, false})};
  Array fields{Usual(Array{"CODE", "N", 5, 0}), Usual(Array{"NAME", "C", 10, 0})};
  Array cols{Usual(Array{"Code", "CODE", 5}), Usual(Array{"Name", "NAME", 10})};
  auto w = selection();
  host.answer_modal([&](Window& win) {
    Driver d(win);
    d.click("PBFIND");
    EXPECT_TRUE(d.visible("SEARCHFIELD"));
    d.type("SEARCHFIELD", "12").key(vk::RETURN);
    EXPECT_EQ(w->list().recno(), 2);
    d.key(vk::ESCAPE);  // confirms while the search line is open
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}, Usual(display), Usual(marks), "Codes", {}, {}, {}, Usual(fields), Usual(cols)));
}

TEST(SelectionWindow, StaysOnTheScreen) {
  ScriptedHost host;
  HostGuard guard{host};
  host.set_screen_size(800, 600);
  Lists l = items({"a"});
  auto w = selection();
  host.answer_modal([](Window&) { return Usual(); });
  w->SHOW({}, Usual(l.display), Usual(l.marks), "Pick", Usual(Array{700, 10}));
  EXPECT_EQ(w->origin().x, 800 - w->size().width - 5);
}

TEST(ChoiceWindow, DoubleClickChoosesEscLeaves) {
  ScriptedHost host;
  HostGuard guard{host};
  Array rows;
  for (const char* t : {"one", "two", "three", "four", "five"}) rows.add(Usual(Array{t}));
  for (int pick : {5, 0}) {
    auto w = make_ref<CHOICEWINDOW>();
    Window::construct(*w, nullptr);
    ASSERT_TRUE(w->USEARRAY(Usual(rows), "Choose", {}, {}, 10));
    EXPECT_EQ(w->size().width, static_cast<int>(13 * 7.5 + 20));  // the caller's width
    EXPECT_EQ(w->size().height, static_cast<int>(12 * 17.33) + 41);
    EXPECT_EQ(w->list().CURRENTDISPLAY().str(), "one");
    host.answer_modal([&](Window& win) {
      if (pick)
        w->list().click_cell(pick, 1, true);
      else
        Driver(win).key(vk::ESCAPE);
      return Usual();
    });
    EXPECT_EQ(w->SHOW({}), pick);
  }
  // Three items sized for 4 rows when asked for 3.
  Array three{Usual(Array{"a", 1}), Usual(Array{"b", 2}), Usual(Array{"c", 3})};
  auto w = make_ref<CHOICEWINDOW>();
  Window::construct(*w, nullptr);
  ASSERT_TRUE(w->USEARRAY(Usual(three), "x", {}, 3));
  EXPECT_EQ(w->size().height, static_cast<int>(4 * 17.33) + 41);
  EXPECT_TRUE(w->list().multi_column());
  EXPECT_TRUE(w->list().CURRENTDISPLAY().is_array());
  w->DESTROY();
}

TEST(TwoListWindow, ItemsMoveBetweenTheLists) {
  ScriptedHost host;
  HostGuard guard{host};
  Lists l = items({"A", "B", "C", "D", "E"}, {5});
  auto w = make_ref<SELECTIONWITHSELECTEDWINDOW>();
  Window::construct(*w, nullptr);
  host.answer_modal([&](Window& win) {
    Driver d(win);
    auto texts = [&](const char* list) {
      std::string s;
      for (auto& r : d.grid_rows(list)) s += r.at(0);
      return s;
    };
    EXPECT_EQ(texts("SELECTIONLIST"), "ABCD");
    EXPECT_EQ(texts("SELECTEDLIST"), "E");
    d.click("PBSELECT");  // A across, current on the right
    EXPECT_EQ(texts("SELECTIONLIST"), "BCD");
    EXPECT_EQ(texts("SELECTEDLIST"), "AE");
    EXPECT_EQ(w->selected_list().recno(), 1);
    EXPECT_EQ(w->selection_list().recno(), 2);
    // A double click in the right list moves the row back.
    w->selected_list().click_cell(2, 1, true);
    EXPECT_EQ(texts("SELECTEDLIST"), "A");
    EXPECT_EQ(texts("SELECTIONLIST"), "BCDE");
    // Invert with the focus in the right list still swaps every mark.
    d.click("PBINVERTALL");
    EXPECT_EQ(texts("SELECTIONLIST"), "A");
    EXPECT_EQ(texts("SELECTEDLIST"), "BCDE");
    d.focus("SELECTEDLIST").click("PBDESELECTALL");
    EXPECT_EQ(texts("SELECTEDLIST"), "");
    d.key(vk::ESCAPE);
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}, Usual(l.display), Usual(l.marks), "Columns", {}, 5, 2));
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_FALSE(mark(l, i));
  // Width 2 counts as 15; five rows give six, but never below the arrows.
  // The arrows are as high as the template makes "&Select": 12 units from
  // its top at 52.
  const int U = static_cast<int>(18 * 7.5 + 1);
  const quim::gui::DialogUnits du = quim::gui::dialog_units(dialog_font());
  const int O = du.y(52 + 12) - du.y(52);
  EXPECT_EQ(w->selection_list().size().width, U);
  EXPECT_EQ(w->selection_list().size().height, std::max(static_cast<int>(6 * 17.33) + 1, (O + 5) * 5));
  // The arrows are as wide as their widest caption needs, all alike, in a
  // column between the lists that the right list makes room for.
  const int L = w->control_or_throw(Symbol("PBSELECT")).size().width;
  EXPECT_EQ(w->selected_list().origin().x, L + U + 10);
  for (const char* n : {"PBSELECTALL", "PBDESELECTALL", "PBINVERTALL", "PBSELECT", "PBDESELECT"}) {
    SCOPED_TRACE(n);
    const Control& c = w->control_or_throw(Symbol(n));
    EXPECT_GE(c.size().width, quim::gui::text_room(*w, c));
    EXPECT_EQ(c.size().width, L);
    EXPECT_EQ(c.origin().x, U + 7);
  }
}

TEST(TwoListWindow, LastItemLeavesTheLeftListEmpty) {
  ScriptedHost host;
  HostGuard guard{host};
  Lists l = items({"Only"});
  auto w = make_ref<SELECTIONWITHSELECTEDWINDOW>();
  Window::construct(*w, nullptr);
  host.answer_modal([&](Window& win) {
    Driver d(win);
    d.click("PBSELECT");
    EXPECT_TRUE(d.grid_rows("SELECTIONLIST").empty());
    EXPECT_EQ(w->selected_list().recno(), 1);
    d.click("PBEXIT");
    return Usual();
  });
  EXPECT_FALSE(w->SHOW({}, Usual(l.display), Usual(l.marks)));
  EXPECT_TRUE(mark(l, 1));
}

TEST(SelectionWindows, ButtonsAndCaptionsInTheirOwnFonts) {
  ScriptedHost host;
  HostGuard guard{host};
  using quim::gui::Font;
  const Font bold8{"Microsoft Sans Serif", 8, true};
  const Font sans8{"MS Sans Serif", 8, true};
  const Font arrows{"MS Sans Serif", 10, true};
  auto one = selection();
  auto two = make_ref<SELECTIONWITHSELECTEDWINDOW>();
  Window::construct(*two, nullptr);
  struct Case {
    Window* window;
    const char* control;
    std::optional<Font> font;  // none: the window's own
  };
  const Case cases[] = {
      {one.get(), "PBSELECTALL", bold8},  {one.get(), "PBEXIT", bold8},
      {one.get(), "SEARCH", bold8},       {one.get(), "SEARCHCAPTION", bold8},
      {one.get(), "SEARCHFIELD", {}},     {one.get(), "COMMANDGROUP", {}},
      {one.get(), "SELECTIONLIST", {}},   {two.get(), "PBSELECTALL", arrows},
      {two.get(), "PBDESELECT", arrows},  {two.get(), "PBFIND", sans8},
      {two.get(), "PBEXIT", sans8},       {two.get(), "SEARCH", sans8},
      {two.get(), "SEARCHCAPTION", sans8}, {two.get(), "SEARCHFIELD", {}},
      {two.get(), "SELECTEDLIST", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window == one.get() ? "selection " : "two lists ") + c.control);
    EXPECT_EQ(c.window->control_or_throw(quim::rt::Symbol(c.control)).font(), c.font);
  }
  one->DESTROY();
  two->DESTROY();
}

// Which columns of a list are drawn in the fixed-pitch face: a single text
// column lines up, whole rows of several columns keep the grid's font.
TEST(SelectionWindows, ASingleTextColumnIsFixedPitch) {
  ScriptedHost host;
  HostGuard guard{host};
  const std::optional<quim::gui::Font> courier = quim::gui::Font{"Courier New", 8};
  auto fonts = [](const quim::gui::Grid& g) {
    std::vector<std::optional<quim::gui::Font>> out;
    for (const auto& c : g.columns()) out.push_back(c.font);
    return out;
  };
  using Fonts = std::vector<std::optional<quim::gui::Font>>;
  // Selection list: the mark column, then one data column or the caller's.
  Lists l = items({"A", "B"});
  auto list = make_ref<MULTISELECTIONBROWSER>("L");
  list->USEARRAY(l.display, l.marks, 10);
  EXPECT_EQ(fonts(*list), (Fonts{std::nullopt, courier}));
  EXPECT_EQ(list->caption_height(), 0);
  const Array two_columns{Usual(Array{"Name", quim::rt::Symbol("DISPITEM"), 10}),
                          Usual(Array{"Code", quim::rt::Symbol("DISPITEM"), 5})};
  list->USEARRAY(l.display, l.marks, 10, {}, Usual(two_columns));
  EXPECT_EQ(fonts(*list), (Fonts{std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(list->caption_height(), 20);
  // Choice list: single texts fixed-pitch, rows of several values not.
  auto choice = make_ref<CHOICEBROWSER>("C");
  choice->USEARRAY(Array{Usual(Array{"one"}), Usual(Array{"two"})});
  EXPECT_EQ(fonts(*choice), (Fonts{courier}));
  choice->USEARRAY(Array{Usual(Array{"one", 1}), Usual(Array{"two", 2})});
  EXPECT_EQ(fonts(*choice), (Fonts{std::nullopt}));
  // Both lists of the two-list window.
  auto w = make_ref<SELECTIONWITHSELECTEDWINDOW>();
  Window::construct(*w, nullptr);
  host.answer_modal([&](Window& win) {
    EXPECT_EQ(fonts(w->selection_list()), (Fonts{courier}));
    EXPECT_EQ(fonts(w->selected_list()), (Fonts{courier}));
    Driver(win).key(vk::ESCAPE);
    return Usual();
  });
  w->SHOW({}, Usual(l.display), Usual(l.marks), "Columns");
}

// Rows for which the caller's condition holds are drawn on its colour; the
// renderer asks the list row by row, and asking moves nothing.
TEST(SelectionWindow, RowsMeetingTheColourConditionStandOut) {
  ScriptedHost host;
  HostGuard guard{host};
  const Array fields{Usual(Array{"NAME", "C", 10L, 0L}), Usual(Array{"PAID", "L", 1L, 0L})};
  const Array columns{Usual(Array{"Name", Usual(Symbol("NAME")), 10L}), Usual(Array{"Paid", Usual(Symbol("PAID")), 5L})};
  Array display{Usual(Array{"First", false}), Usual(Array{"Second", true}), Usual(Array{"Third", false})};
  Array marks{Usual(Array{1L, true}), Usual(Array{2L, true}), Usual(Array{3L, true})};
  const long colour = 163L + 201L * 256 + 209L * 65536;
  auto w = selection();
  w->colour_rows(Usual("Server:FIELDGET('PAID')"), Usual(colour));
  std::vector<Usual> asked;
  long current = -1;
  host.answer_modal([&](Window& win) {
    auto& list = static_cast<SELECTIONWINDOW&>(win).list();
    current = list.recno();
    for (long r = 1; r <= 4; ++r) asked.push_back(list.send(Symbol("CELLCOLOURS"), {Usual(r), Usual(1L)}));
    EXPECT_EQ(list.recno(), current);
    return Usual();
  });
  w->SHOW({}, Usual(display), Usual(marks), "Paid", {}, {}, 30, Usual(fields), Usual(columns));
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_TRUE(asked[0].is_nil());
  ASSERT_TRUE(asked[1].is_array());
  EXPECT_EQ(asked[1].as_array()[1].as_long(), colour);  // the background
  EXPECT_TRUE(asked[1].as_array()[2].is_nil());          // the rest left to the grid
  EXPECT_TRUE(asked[2].is_nil());
  EXPECT_TRUE(asked[3].is_nil());  // no such row shown
  // A list without a condition has no colours.
  auto plain = selection();
  Usual none = Usual(true);
  host.answer_modal([&](Window& win) {
    none = static_cast<SELECTIONWINDOW&>(win).list().send(Symbol("CELLCOLOURS"), {Usual(2L), Usual(1L)});
    return Usual();
  });
  plain->SHOW({}, Usual(display), Usual(marks), "Paid", {}, {}, 30, Usual(fields), Usual(columns));
  EXPECT_TRUE(none.is_nil());
}

}  // namespace
