// The grid's parameter-window dialogs, its colour conditions, the "Select
// Columns" window and the browse table over copied records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/gui/driver.h"
#include "ui/browse/filterbrowser.h"
#include "ui/grid/gridcolour.h"
#include "ui/grid/gridwindows.h"
#include "ui/grid_test_support.h"
#include "util/messages.h"

namespace quim::ui::testing {
namespace {

using gui::Driver;

class GridWindowsTest : public GridFixture {
 protected:
  std::vector<std::string> open_names(TBBROWSER& g) {
    std::vector<std::string> out;
    for (auto* c : g.COLUMNOPENLIST()) out.push_back(c->NAMESYM().name());
    return out;
  }
};

// The answering object of a colour condition with the prefix "Low": a
// condition and a background only.
class LowStock final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("LOWSTOCK")
            .method("LOWCONDITION",
                    [](rt::Object&, std::span<const Usual> a) {
                      auto* s = util::as_table_server(a[0]);
                      const Usual q = s ? s->FIELDGET(Symbol("QTY")) : Usual();
                      return Usual(q.is_number() && q.as_double() < 3);
                    })
            .method("LOWBACKGROUND", [](rt::Object&, std::span<const Usual>) { return Usual("red"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

TEST_F(GridWindowsTest, SearchWindowIsLaidOutFromItsRowsAndAltOSearches) {
  fill_items(12);
  auto t = open_items();
  t->GOTO(1);
  auto g = item_grid(t);
  g->set_current_column(2);  // Name, 20 characters: W = max(48, 4 + 20) = 48
  auto w = BROWSERSEARCHWINDOW::open(*window_, *g);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->is_instance_of(Symbol("PARAMETERWINDOW")));
  EXPECT_EQ(w->caption(), "Search");
  ASSERT_EQ(w->APARAMARR.size(), 5u);
  EXPECT_EQ(w->APARAMARR[0]->CAPTION, "Name");
  EXPECT_EQ(w->APARAMARR[0]->FIELDSPEC.as_object().get(), g->FIELDSPECOFTHECOLUMN().get());
  // The three check boxes split the line width W in thirds.
  const int c1 = w->APARAMARR[1]->COL, c2 = w->APARAMARR[2]->COL, c3 = w->APARAMARR[3]->COL;
  EXPECT_NEAR(c2 - c1, c3 - c2, 1);
  EXPECT_GT(c2, c1);
  EXPECT_EQ(w->APARAMARR[4]->SYMFIELD, Symbol("CTEXT"));
  Driver d(*w);
  EXPECT_FALSE((d.value("LSENSITIVE")).as_logic());
  EXPECT_TRUE((d.value("LEXACT")).as_logic());
  EXPECT_TRUE((d.value("LGOTOP")).as_logic());
  EXPECT_FALSE(d.visible("CTEXT"));
  EXPECT_EQ(d.caption("CTEXT"), "");
  // The status text is centred, in bold 10-point type of its own.
  const gui::Control& status = *w->control(Symbol("CTEXT"));
  EXPECT_EQ(status.alignment(), gui::TextAlignment::Centre);
  ASSERT_TRUE(status.font());
  EXPECT_EQ(*status.font(), (gui::Font{"MS Sans Serif", 10, true}));
  EXPECT_EQ(d.caption("PUSHOKBUTTON"), "&Ok");
  w->SETVALUE(Usual("item 1"), {}, Usual(false));
  host_.answer_modal([&](gui::Window& win) {
    Driver m(win);
    m.key(gui::vk::of_char('O'), gui::ModAlt);  // the window's own OK: one search step
    EXPECT_FALSE(win.destroyed());
    EXPECT_EQ(m.caption("CTEXT"), "Search Next Value");
    EXPECT_TRUE(m.visible("CTEXT"));
    EXPECT_FALSE(m.enabled("UVALUE"));
    m.click("PUSHOKBUTTON");  // ITEM 10
    EXPECT_EQ(t->RECNO(), 10);
    m.click("PUSHEXITBUTTON");
    return Usual();
  });
  EXPECT_FALSE((w->RUN()).as_logic());
  EXPECT_EQ(t->RECNO(), 10);
}

// Counts the changes a window reports, as a renderer would see them.
struct ChangeCounter : gui::WindowObserver {
  int changes = 0;
  void model_changed(const gui::Change&) override { ++changes; }
};

TEST_F(GridWindowsTest, AskingForTheScrollBarMovesAndReportsNothing) {
  fill_items(40);
  auto t = open_items();
  t->GOTO(1);
  auto g = item_grid(t);
  g->page_down();
  g->down();
  const Usual current = g->current_position();
  ASSERT_TRUE(current.is_number());
  // The server stands elsewhere (a lookup of the owner's); a question about
  // the bar leaves it there and tells the window nothing.
  t->GOTO(3);
  ChangeCounter seen;
  window_->add_observer(&seen);
  const gui::Grid::ScrollBar bar = g->scroll_bar();
  window_->remove_observer(&seen);
  EXPECT_EQ(seen.changes, 0);
  EXPECT_EQ(t->RECNO(), 3);
  EXPECT_EQ(g->current_position().as_long(), current.as_long());
  EXPECT_EQ(bar.range, 40);
  EXPECT_GT(bar.position, 0);  // the top row is no longer the first
  // Dragging the thumb still moves the rows and the server with them.
  EXPECT_TRUE(g->scroll_to(0));
  EXPECT_EQ(g->top_position().as_long(), 1);
  EXPECT_EQ(t->RECNO(), g->current_position().as_long());
}

TEST_F(GridWindowsTest, FilterWindowRowsAndNumbersOfEitherKind) {
  fill_items(20);
  auto t = open_items();
  auto g = item_grid(t);
  g->set_current_column(3);
  auto w = BROWSERFILTERWINDOW::open(*window_, *g);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->caption(), "Filter");
  ASSERT_EQ(w->APARAMARR.size(), 4u);
  EXPECT_EQ(w->APARAMARR[0]->CAPTION, "Qty >=");
  EXPECT_EQ(w->APARAMARR[1]->CAPTION, "Qty <=");
  EXPECT_TRUE((Driver(*w).value("LEXACT")).as_logic());
  host_.answer_modal([&](gui::Window& win) {
    Driver m(win);
    m.type("UVALUE1", "18");
    m.key(gui::vk::of_char('O'), gui::ModAlt);
    EXPECT_TRUE(win.destroyed());
    return Usual();
  });
  EXPECT_TRUE((w->RUN()).as_logic());
  EXPECT_EQ(t->FILTER(), "_FIELD->QTY>=18");
  // A numeric field spec of width 12 or more, or with decimals, answers "F": it is
  // compared as a number, not dropped.
  EXPECT_EQ(PREPCONDITION("RATE", Usual(2.5), true, true, "F", "<=", false), "_FIELD->RATE<=2.5");
}

TEST_F(GridWindowsTest, DateAndLogicalBoundsFilterTheTable) {
  fill_items(10);  // DT of item i: 2015-02-(1 + i); OK: odd items
  auto t = open_items();
  auto g = item_grid(t);
  auto run_filter = [&](int column, const std::string& from) {
    g->set_current_column(column);
    host_.answer_modal([=](gui::Window& w) {
      Driver d(w);
      d.type("UVALUE1", from);
      d.click("PUSHOKBUTTON");
      return Usual();
    });
    Driver(*window_).choose("TBBROWSERFILTER");
  };
  auto shown = [&] {
    std::vector<std::string> out;
    for (auto& r : g->rows()) out.push_back(trimmed(r.cells[0].str()));
    return out;
  };
  // The date is written in a form that does not depend on the date format.
  run_filter(4, "10/02/2015");
  EXPECT_EQ(t->FILTER(), "_FIELD->DT>=STOD('20150210')");
  EXPECT_EQ(shown(), (std::vector<std::string>{"C00009", "C00010"}));
  {
    rt::SettingGuard<std::string> fmt(&rt::RunSettings::date_format, "MM/DD/YYYY");
    t->GOTOP();
    g->go_top();
    EXPECT_EQ(shown(), (std::vector<std::string>{"C00009", "C00010"}));
  }
  run_filter(5, "T");
  EXPECT_EQ(t->FILTER(), "_FIELD->OK>=.t.");
  EXPECT_EQ(shown(), (std::vector<std::string>{"C00001", "C00003", "C00005", "C00007", "C00009"}));
  // False is an empty bound: no condition, the filter is cleared.
  run_filter(5, "F");
  EXPECT_EQ(t->FILTER(), "");
  EXPECT_EQ(shown().size(), 10u);
}

TEST_F(GridWindowsTest, ColourConditionsColourTheRowsTheyHoldFor) {
  fill_items(8);
  auto t = open_items();
  auto g = item_grid(t);
  ASSERT_GE(g->rows().size(), 5u);
  t->GOTO(4);
  g->FOLLOWSERVER();
  auto answering = make_ref<LowStock>();
  auto low = make_ref<TBCOLORCONDITION>("low", answering);  // prefixes in any case
  EXPECT_TRUE(low->SENDBG);
  EXPECT_FALSE(low->SENDFG || low->SENDSBG || low->SENDSFG || low->SENDISBG || low->SENDISFG);
  g->add_colour_condition(low);
  g->go_top();
  const std::int64_t on = t->RECNO();
  // Rows of quantity 1 and 2 get the background; the other colours stay the grid's.
  std::vector<std::string> backgrounds;
  for (std::size_t r = 1; r <= 5; ++r) {
    CellColours c = g->cell_colours(r, 1);
    backgrounds.push_back(c[CellColours::Background].is_nil() ? "-" : c[CellColours::Background].str());
    EXPECT_TRUE(c[CellColours::Foreground].is_nil());
    EXPECT_TRUE(c[CellColours::SelectedBackground].is_nil());
  }
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"red", "red", "-", "-", "-"}));
  EXPECT_EQ(t->RECNO(), on);  // the server is back on its record
  // A renderer that knows only the window model asks by name.
  const Usual named = g->send(Symbol("CELLCOLOURS"), {Usual(1L), Usual(1L)});
  ASSERT_TRUE(named.is_array());
  EXPECT_EQ(named.as_array()[1].as_string(), "red");
  EXPECT_TRUE(g->send(Symbol("CELLCOLOURS"), {Usual(4L), Usual(1L)}).is_nil());

  // A plain condition on one column comes before the grid's.
  auto two = make_ref<BCOLORCONDITION>(Usual("QTY == 2"), Ref<rt::Object>(), Usual("white"), Usual("blue"));
  g->add_colour_condition(two, g->GETOPENCOLUMN(3));
  CellColours qty = g->cell_colours(2, 3);
  EXPECT_EQ((qty[CellColours::Background]).as_string(), "blue");
  EXPECT_EQ((qty[CellColours::Foreground]).as_string(), "white");
  EXPECT_EQ((g->cell_colours(2, 1)[CellColours::Background]).as_string(), "red");
  EXPECT_TRUE(g->cell_colours(3, 3)[CellColours::Background].is_nil());
  // Its SERVER decides which record the condition reads.
  auto other = open_items();
  other->GOTO(2);
  two->SERVER(Ref<rt::Object>(other));
  EXPECT_EQ((g->cell_colours(5, 3)[CellColours::Background]).as_string(), "blue");

  // The condition method is required; a text that is no expression is refused.
  auto none = make_ref<LowStock>();
  EXPECT_THROW(make_ref<TBCOLORCONDITION>("High", none), std::invalid_argument);
  EXPECT_ANY_THROW(make_ref<BCOLORCONDITION>(Usual("QTY ==")));
  // The accesses answer by name as the grid pack asks them.
  EXPECT_EQ((low->get(Symbol("BACKGROUND"))).as_string(), "red");
  EXPECT_TRUE(low->get(Symbol("FOREGROUND")).is_nil());
}

TEST_F(GridWindowsTest, SetColumnsAsksTheSelectionWindowAndSavesTheTicks) {
  auto t = open_items();
  auto g = item_grid(t);
  host_.answer_modal([&](gui::Window& win) {
    EXPECT_EQ(win.caption(), "Select Columns");
    Driver d(win);
    d.click("PBSELECT");  // Code: shown -> hidden
    d.click("PBOK");
    return Usual();
  });
  EXPECT_TRUE(Driver(*window_).choose("TBBROWSERSETCOLUMNS"));
  EXPECT_EQ(open_names(*g), (std::vector<std::string>{"NAME", "QTY", "DT", "OK"}));
  const std::string section = g->CSECTIONNAME();
  const std::string last = ini_->get(section, "COLS005");
  EXPECT_EQ(last.substr(0, 4), "CODE");
  EXPECT_EQ(last.back(), 'F');
  // Cancelled: nothing changes.
  host_.answer_modal([&](gui::Window& win) {
    Driver d(win);
    d.click("PBSELECT");
    d.click("PBEXIT");
    return Usual();
  });
  EXPECT_TRUE(g->TBBROWSERSETCOLUMNS());
  EXPECT_EQ(open_names(*g), (std::vector<std::string>{"NAME", "QTY", "DT", "OK"}));
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(GridWindowsTest, FilterArrayBrowserShowsTheCopiesReadOnly) {
  fill_items(10);
  auto t = open_items();
  auto copies = make_ref<FILTERARRAYSERVER>(t);
  for (long r : {5L, 9L}) {
    t->GOTO(r);
    copies->ADDREC();
  }
  copies->USEREC();
  auto w = make_ref<FILTERARRAYBROWSER>();
  w->ODBFSERVER = t;
  w->OARRAYSERVER = copies;
  w->ABROWSERCOL = Array{Usual(Array{"Code", Symbol("CODE"), 6}), Usual(Array{"Qty", Symbol("QTY"), 5})};
  TBTABLE::construct(*w, Ref<gui::Window>(window_), Usual(), {}, Usual());
  EXPECT_EQ(w->ODCBROWSER->SERVER().get(), copies.get());
  std::vector<std::string> codes;
  for (auto& r : w->ODCBROWSER->rows()) codes.push_back(trimmed(r.cells[0].str()));
  EXPECT_EQ(codes, (std::vector<std::string>{"C00005", "C00009"}));
  EXPECT_EQ(w->TBWINDOWSYM, Symbol("USELESS"));
  EXPECT_FALSE(w->LADDENABLED || w->LMODIFYENABLED || w->LREMOVEENABLED);
  EXPECT_TRUE(w->LPRINTENABLED);
  w->DESTROY();

  // Without an array server one is made over the table, empty.
  auto t2 = open_items();
  auto v = make_ref<FILTERARRAYBROWSER>();
  v->ODBFSERVER = t2;
  v->ABROWSERCOL = Array{Usual(Array{"Code", Symbol("CODE"), 6})};
  TBTABLE::construct(*v, Ref<gui::Window>(window_), Usual(), {}, Usual());
  ASSERT_TRUE(v->OARRAYSERVER);
  EXPECT_EQ(v->OARRAYSERVER->OSERVER().get(), t2.get());
  EXPECT_TRUE(v->ODCBROWSER->rows().empty());
  v->DESTROY();
}

}  // namespace
}  // namespace quim::ui::testing
