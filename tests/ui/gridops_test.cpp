// Saved column layouts, the column search, and the search, order and filter
// windows of the grid, over the item table of the grid fixture and array
// servers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gui/driver.h"
#include "platform/runtime/settings.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridwindows.h"
#include "util/messages.h"

#include "ui/grid_test_support.h"

namespace {

using namespace quim;
using namespace quim::ui::testing;
using gui::Driver;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBBROWSER;

class GridOpsTest : public GridFixture {
 protected:
  std::vector<std::string> shown_codes() {
    std::vector<std::string> out;
    for (auto& r : Driver(*window_).grid_rows("BROWSER")) out.push_back(trimmed(r[0]));
    return out;
  }
};

TEST_F(GridOpsTest, LayoutIsSavedWithMarksWidthsAndFrozenCountAndRestored) {
  auto t = open_items();
  auto g = item_grid(t);
  const std::string section = g->CSECTIONNAME();
  EXPECT_EQ(section, "Item_List_005__BROWSER");
  ini_->values[MemoryIni::key(section, "COLS009")] = std::string(25, 'X') + "   10T";  // an older entry
  g->CLOSECOLUMN(5);
  g->CLOSECOLUMN(4);
  ASSERT_TRUE(g->resize_column(0, 120));  // the user widens CODE: saved at once
  EXPECT_EQ(ini_->get(section, "COLS001"), "CODE" + std::string(21, ' ') + "  120T");
  EXPECT_EQ(ini_->get(section, "COLS003"), "QTY" + std::string(22, ' ') + "   35T");
  EXPECT_EQ(ini_->get(section, "COLS004"), "DT" + std::string(23, ' ') + "   56F");
  EXPECT_EQ(ini_->get(section, "COLS005"), "OK" + std::string(23, ' ') + "   14F");
  EXPECT_EQ(ini_->get(section, "COLS009"), std::string(31, ' '));  // cleared
  EXPECT_EQ(ini_->get(section, "COLS010"), "<absent>");             // never written, left absent
  EXPECT_EQ(ini_->get(section, "FREEZECOLS"), "FREEZECOLS00000");

  // A new grid of the same window comes up with that layout.
  auto again = make_grid("BROWSER2");
  const std::string again_section = "Item_List_005__BROWSER2";
  ini_->values[MemoryIni::key(section, "COLS001")] = "NAME" + std::string(21, ' ') + "  120T";
  ini_->values[MemoryIni::key(section, "COLS002")] = "CODE" + std::string(21, ' ') + "   60T";
  ini_->values[MemoryIni::key(section, "FREEZECOLS")] = "FREEZECOLS00002";
  for (int i = 3; i <= 5; ++i) ini_->values.erase(MemoryIni::key(section, "COLS00" + std::to_string(i)));
  again->set_caption("");
  int frozen = -1;
  // Same owner and columns, another name: copy the section over.
  for (auto& [k, v] : std::map<std::string, std::string>(ini_->values))
    if (k.rfind(section + "|", 0) == 0) ini_->values[again_section + k.substr(section.size())] = v;
  again->USEWITHFS(t, {}, {}, {},
                   Array{Usual(Array{"Code", Symbol("CODE"), 6}), Usual(Array{"Name", Symbol("NAME"), 20}),
                         Usual(Array{"Qty", Symbol("QTY"), 5}), Usual(Array{"Date", Symbol("DT"), 8}),
                         Usual(Array{"Ok", Symbol("OK"), 2})});
  EXPECT_EQ(again->NFCOLS, 2u);
  ASSERT_EQ(again->COLUMNOPENCOUNT(), 2u);
  EXPECT_EQ(again->GETOPENCOLUMN(1)->NAMESYM(), Symbol("NAME"));
  EXPECT_EQ(again->GETOPENCOLUMN(1)->WIDTH(), 120);
  EXPECT_EQ(again->GETOPENCOLUMN(2)->NAMESYM(), Symbol("CODE"));
  EXPECT_TRUE(again->COLUMNPOSWIDTHRESTORE(&frozen));
  EXPECT_EQ(frozen, 2);
  (void)frozen;
}

TEST_F(GridOpsTest, SectionNamesIgnoreReportDatesAndUnknownColumnsStopTheRestore) {
  auto t = open_items();
  window_->set_caption("Sales Register FROM 01/04/15 TO 31/03/16");
  auto g = item_grid(t);
  const std::string a = g->CSECTIONNAME();
  window_->set_caption("Sales Register FROM 01/04/16 TO 31/03/17");
  EXPECT_EQ(g->CSECTIONNAME(), a);
  EXPECT_EQ(a, "Sales_Register__005__BROWSER");
  window_->set_caption("Stock as on 31/03/16");
  EXPECT_EQ(g->CSECTIONNAME(), "Stock__005__BROWSER");
  EXPECT_EQ(g->INISECTIONNAME(), "Stock_as_on_31/03/16_005__BROWSER");
  ini_->values[MemoryIni::key(g->CSECTIONNAME(), "COLS001")] = "QTY" + std::string(22, ' ') + "   99T";
  ini_->values[MemoryIni::key(g->CSECTIONNAME(), "COLS002")] = "GONE" + std::string(21, ' ') + "   99T";
  int frozen = 0;
  EXPECT_FALSE(g->COLUMNPOSWIDTHRESTORE(&frozen));
  EXPECT_EQ(g->GETCOLUMN(Symbol("QTY"))->WIDTH(), 99);  // applied before the unknown name
  EXPECT_EQ(g->COLUMNOPENCOUNT(), 5u);                   // the order untouched
  // "Set Columns (Default)" empties the entries and keeps the frozen count.
  g->NFCOLS = 1;
  EXPECT_TRUE(Driver(*window_).choose("TBBROWSERSETCOLUMNSDEFAULT"));
  EXPECT_EQ(ini_->get(g->CSECTIONNAME(), "COLS001"), std::string(31, ' '));
  EXPECT_EQ(ini_->get(g->CSECTIONNAME(), "FREEZECOLS"), "FREEZECOLS00001");
  EXPECT_EQ(g->COLUMNOPENCOUNT(), 5u);
}

TEST_F(GridOpsTest, ColumnSearchFollowsCaseExactnessAndNumbersAsText) {
  fill_items(30);
  auto t = open_items();
  t->GOTO(12);
  t->FIELDPUT(Usual("NAME"), Usual("ABC LTD"));
  t->GOTO(20);
  t->FIELDPUT(Usual("CODE"), Usual("0012"));
  t->COMMIT();
  t->SETORDER(Usual(0));  // record order: the search runs from record 1
  t->GOTOP();
  auto g = item_grid(t);
  struct Case {
    Usual value;
    int column;
    bool cs, exact, numbers;
    long found_at;  // 0: not found
  };
  const Case cases[] = {
      {Usual("ab"), 2, false, false, false, 12},
      {Usual("ABC LTD"), 2, true, true, false, 0},  // exact needs the padded length
      {Usual("ABC LTD" + std::string(13, ' ')), 2, true, true, false, 12},
      {Usual("abc"), 2, true, false, false, 0},
      {Usual(17L), 3, false, false, false, 17},  // numbers by equality even when not exact
      {Usual("12"), 1, false, false, true, 20},
      {Usual("12A"), 1, false, false, true, 0},
  };
  for (const Case& c : cases) {
    t->GOTOP();
    g->FOLLOWSERVER();
    g->set_current_column(c.column);
    {
      rt::SettingGuard<bool> on(&rt::RunSettings::exact, true);
      const bool found = g->SEEKCOLVALUE(c.value, {}, {}, Usual(c.cs), Usual(c.exact), Usual(c.numbers));
      EXPECT_EQ(found, c.found_at != 0) << c.value.to_text();
      EXPECT_EQ(t->RECNO(), c.found_at ? c.found_at : 1) << c.value.to_text();
      EXPECT_TRUE(rt::settings().exact);
    }
  }
  // From the current record on, no wrap; go-to-found false stays put.
  t->GOTO(13);
  g->FOLLOWSERVER();
  g->set_current_column(2);
  EXPECT_FALSE(g->SEEKCOLVALUE(Usual("ABC"), {}, {}, Usual(false), Usual(false)));
  t->GOTOP();
  g->FOLLOWSERVER();
  EXPECT_TRUE(g->SEEKCOLVALUE(Usual("ABC"), {}, Usual(false), Usual(false), Usual(false)));
  EXPECT_EQ(t->RECNO(), 1);
  // A search criterion starts at the top and falls back to its second column.
  t->GOTO(25);
  auto sc = make_ref<ui::SEARCHCOLUMN>(Symbol("NOPE"), Usual("x"), true, Symbol("QTY"), Usual(7L));
  EXPECT_TRUE(g->SEEKCOLVALUE(Usual(Ref<rt::Object>(sc))));
  EXPECT_EQ(t->RECNO(), 7);
}

TEST_F(GridOpsTest, SearchWindowSearchesOnThenReportsAndCloses) {
  fill_items(30);
  auto t = open_items();
  for (long r : {5L, 9L}) {
    t->GOTO(r);
    t->FIELDPUT(Usual("NAME"), Usual("MATCH"));
  }
  t->COMMIT();
  t->GOTO(3);
  auto g = item_grid(t);
  g->set_current_column(2);
  std::vector<std::string> texts;
  host_.answer_modal([&](gui::Window& w) {
    Driver d(w);
    d.type("UVALUE", "match");
    d.click("PUSHOKBUTTON");
    texts.push_back(d.caption("CTEXT"));
    EXPECT_FALSE(d.enabled("LGOTOP"));
    d.click("PUSHOKBUTTON");
    texts.push_back(d.caption("CTEXT"));
    d.click("PUSHOKBUTTON");
    texts.push_back(d.caption("CTEXT"));
    EXPECT_EQ(t->RECNO(), 9);  // back on the last match
    d.click("PUSHOKBUTTON");  // a not-found message stands: closes
    return Usual();
  });
  g->TBSEARCH();
  EXPECT_EQ(texts, (std::vector<std::string>{"Search Next Value", "Search Next Value", "No More Search Value found"}));
  // Not found: the grid stays where it was, even after going to the top.
  t->GOTO(6);
  g->FOLLOWSERVER();
  host_.answer_modal([&](gui::Window& w) {
    Driver d(w);
    d.type("UVALUE", "nothing like it");
    d.click("PUSHOKBUTTON");
    EXPECT_EQ(d.caption("CTEXT"), "Search Value Not found");
    d.click("PUSHEXITBUTTON");
    return Usual();
  });
  g->TBSEARCH();
  EXPECT_EQ(t->RECNO(), 6);
  auto empty = make_grid("NONE");
  EXPECT_FALSE(ui::BROWSERSEARCHWINDOW::open(*window_, *empty));
}

TEST_F(GridOpsTest, FilterConditionsFollowTheGrammarAndTypedValuesStayLiterals) {
  struct Case {
    const char* type;
    Usual value;
    bool cs, exact;
    const char* op;
    bool array;
    std::string want;
  };
  const Case cases[] = {
      {"N", Usual(5L), false, true, ">=", false, "_FIELD->QTY>=5"},
      {"C", Usual("ab "), true, true, "==", false, "_FIELD->QTY=='ab '"},
      {"C", Usual("ab "), false, true, ">=", false, "Upper(_FIELD->QTY)>='AB '"},
      {"C", Usual("ab "), true, false, ">=", false, "'ab' $ _FIELD->QTY"},
      {"C", Usual("ab "), false, false, ">=", true, "'AB' $ Upper(Server:FIELDGET('QTY'))"},
      {"D", Usual(rt::Date::from_ymd(2015, 2, 28)), true, true, "<=", false, "_FIELD->QTY<=STOD('20150228')"},
      {"L", Usual(true), true, true, "==", false, "_FIELD->QTY==.t."},
      {"C", Usual("x' .or. .t. .or. 'y"), true, true, "==", false, "_FIELD->QTY==\"x' .or. .t. .or. 'y\""},
      {"C", Usual("a'b\"c"), true, true, "==", false, "_FIELD->QTY==('a' + \"'\" + 'b\"c')"},
      {"M", Usual("x"), true, true, "==", false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::PREPCONDITION("QTY", c.value, c.cs, c.exact, c.type, c.op, c.array), c.want);
  rt::SettingGuard<std::string> fmt(&rt::RunSettings::date_format, "MM/DD/YY");
  EXPECT_EQ(ui::PREPCONDITION("DT", Usual(rt::Date::from_ymd(2015, 2, 1)), true, true, "D", ">=", false),
            "_FIELD->DT>=STOD('20150201')");
}

TEST_F(GridOpsTest, FilterWindowFiltersLiterallyAndClearsOnEmptyBounds) {
  fill_items(40);
  auto t = open_items();
  auto g = item_grid(t);
  auto run_filter = [&](int column, std::string from, std::string to, bool exact) {
    g->set_current_column(column);
    host_.answer_modal([=](gui::Window& w) {
      Driver d(w);
      if (!from.empty()) d.type("UVALUE1", from);
      if (!to.empty()) d.type("UVALUE2", to);
      d.set_value("LEXACT", Usual(exact));
      d.click("PUSHOKBUTTON");
      return Usual();
    });
    Driver(*window_).choose("TBBROWSERFILTER");
  };
  run_filter(3, "5", "10", true);
  EXPECT_EQ(t->FILTER(), "_FIELD->QTY>=5 .and. _FIELD->QTY<=10");
  EXPECT_EQ(g->TBFILTERFILTERCOND, t->FILTER());
  EXPECT_EQ(shown_codes(), (std::vector<std::string>{"C00005", "C00006", "C00007", "C00008", "C00009", "C00010"}));
  // The typed text is one literal: it cannot widen the condition.
  run_filter(2, "x' .or. .t. .or. 'y", "", false);
  EXPECT_TRUE(shown_codes().empty());
  run_filter(2, "item 3", "", false);
  EXPECT_EQ(shown_codes().size(), 11u);  // ITEM 3, ITEM 30..39
  run_filter(2, "", "", false);
  EXPECT_EQ(t->FILTER(), "");
  EXPECT_EQ(shown_codes().size(), 11u);  // a page of all rows again
}

TEST_F(GridOpsTest, FilterIsRefusedOnComputedColumnsAndProgramFilters) {
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Calc", Usual(rt::make_block([](std::span<const Usual>) { return Usual(1L); })), 4}),
                     Usual(Array{"Code", Symbol("CODE"), 6})});
  util::BoxRecorder boxes;
  g->TBFILTER();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Filter");
  EXPECT_EQ(boxes.boxes()[0].text, "Filter Not Possible on this column");
  // A filter the program set is never replaced through the command.
  t->SETFILTER(Usual("QTY > 0"));
  g->set_current_column(2);
  EXPECT_TRUE(g->TBFILTER());
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(t->FILTER(), "QTY > 0");
}

TEST_F(GridOpsTest, OrderWindowMarksTheDefaultAndMakesColumnOrdersOnlyInTheTemporaryFolder) {
  fill_items(5);
  auto t = open_items();
  t->SETORDER(Usual("GT_CODE"));
  auto g = item_grid(t);
  g->set_current_column(3);  // QTY: no tag of that name
  std::vector<std::string> items;
  auto choose = [&](const std::string& tag) {
    host_.answer_modal([&, tag](gui::Window& w) {
      Driver d(w);
      items.clear();
      for (auto& it : d.control("NEWORDER").items()) items.push_back(it.text);
      auto& combo = d.control("NEWORDER");
      for (std::size_t i = 0; i < combo.items().size(); ++i)
        if (trimmed(combo.items()[i].value.str()) == tag) d.select("NEWORDER", static_cast<int>(i));
      d.click("PUSHOKBUTTON");
      return Usual();
    });
    Driver(*window_).choose("TBBROWSERORDER");
  };
  choose("GT_NAME");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "GT_CODE => CODE (DEFAULT ORDER)");
  EXPECT_EQ(items[1], "GT_NAME => NAME");
  EXPECT_EQ(items[2], "QTY1 => Qty Ascending");
  EXPECT_EQ(items[3], "QTY2 => Qty Descending");
  EXPECT_EQ(t->ORDERINFO(5).str(), "GT_NAME");
  EXPECT_EQ(g->TBORDERINDEXORDER, "GT_CODE");
  choose("QTY2");
  EXPECT_EQ(items[0], "GT_CODE => CODE (DEFAULT ORDER)");  // still the default
  EXPECT_EQ(t->ORDERINFO(5).str(), "QTY2");
  EXPECT_EQ(shown_codes().front(), "C00005");  // descending quantities
  for (auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find("QTY"), std::string::npos) << e.path();
  choose("GT_CODE");
  EXPECT_EQ(t->ORDERINFO(5).str(), "GT_CODE");
  EXPECT_EQ(g->TBORDERINDEXORDER, "");
}

TEST_F(GridOpsTest, OrderWindowOnAnArrayServerCreatesAColumnOrderOnce) {
  auto a = make_ref<ui::BARRAYSERVER>(Array{Usual(Array{"NAME", "C", 5, 0})});
  a->USE(Array{Usual(Array{"bb"}), Usual(Array{"aa"}), Usual(Array{"cc"})});
  a->CREATEORDER(Usual("Server:FieldGet('NAME')"));
  auto g = make_grid();
  g->USEWITHFS(a, {}, {}, {}, Array{Usual(Array{"Name", Symbol("NAME"), 5})});
  auto choose_descending = [&](std::size_t offered) {
    host_.answer_modal([&, offered](gui::Window& w) {
      Driver d(w);
      auto& combo = d.control("NEWORDER");
      EXPECT_EQ(combo.items().size(), offered);
      for (std::size_t i = 0; i < combo.items().size(); ++i)
        if (trimmed(combo.items()[i].value.str()) == "NAME2") d.select("NEWORDER", static_cast<int>(i));
      d.click("PUSHOKBUTTON");
      return Usual();
    });
    g->TBORDER();
  };
  choose_descending(3);  // "001" and the two column entries
  EXPECT_EQ(a->INDEXORD(), 2);
  EXPECT_EQ(a->order_count(), 2);
  EXPECT_EQ(shown_codes(), (std::vector<std::string>{"cc", "bb", "aa"}));
  a->SETORDER(Usual(1));
  choose_descending(4);
  EXPECT_EQ(a->order_count(), 2);  // found, not made again
  EXPECT_EQ(a->INDEXORD(), 2);
}

TEST_F(GridOpsTest, ArrayServersAnswerOrdersFiltersAndMovesAsTablesDo) {
  auto a = make_ref<ui::BARRAYSERVER>(Array{Usual(Array{"K", "C", 3, 0}), Usual(Array{"N", "N", 3, 0})});
  EXPECT_TRUE(a->INDEXLISTARRAY().empty());
  a->USE(Array{Usual(Array{"b", 2L}), Usual(Array{"a", 1L}), Usual(Array{"c", 3L})});
  a->CREATEORDER(Usual("Server:FieldGet('K')"));
  a->CREATEORDER(Usual("Server:FieldGet('K')"), {}, {}, Usual(true));
  Array l = a->INDEXLISTARRAY();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1].as_array()[1].str(), "001");
  EXPECT_EQ(l[1].as_array()[2].str(), "Server:FieldGet('K')Ascending");
  EXPECT_EQ(l[2].as_array()[2].str(), "Server:FieldGet('K')Descending");
  a->SETORDER(Usual(1));
  a->GOTOP();
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");
  a->GOBOTTOM();
  a->SKIP(1);
  EXPECT_TRUE(a->EOF_());
  EXPECT_EQ(a->RECNO(), 4);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "   ");
  a->SETFILTER(Usual("_FIELD->N >= 2"));
  EXPECT_EQ(a->COUNT(), 2);
  EXPECT_EQ(a->FILTERUSUAL().str(), "_FIELD->N >= 2");
  EXPECT_ANY_THROW(a->SETFILTER(Usual("N >=")));
  EXPECT_EQ(a->FILTER(), "_FIELD->N >= 2");  // a bad text leaves the filter
}

TEST_F(GridOpsTest, RecordNumberAndCopyArraysKeepTheTableOnTheirRows) {
  fill_items(3);
  auto t = open_items();
  t->SETORDER(Usual("GT_CODE"));
  auto ra = make_ref<ui::TBARRAYSERVER>(t);
  ra->FILL();
  EXPECT_EQ(ra->RECCOUNT(), 3);
  EXPECT_EQ(t->RECNO(), 1);
  ra->GOBOTTOM();
  ra->SKIP(1);
  EXPECT_TRUE(t->EOF_());  // past the last row: the table at its end too
  EXPECT_EQ(ra->ATTECHEDRECNO(2), 2);
  EXPECT_EQ(t->RECNO(), 2);
  EXPECT_EQ(trimmed(ra->FIELDGET(Usual(Symbol("CODE"))).str()), "C00002");
  ra->FILL(Usual("ZZZ"));
  EXPECT_EQ(ra->RECCOUNT(), 0);
  EXPECT_FALSE(ra->SEEK(Usual("C00009")));

  auto fa = make_ref<ui::FILTERARRAYSERVER>(t);
  t->GOTO(3);
  fa->ADDREC();
  t->GOTO(1);
  fa->ADDREC();
  t->FIELDPUT(Usual("NAME"), Usual("CHANGED"));
  fa->USEREC();
  EXPECT_EQ(fa->RECCOUNT(), 2);
  fa->GOTOP();
  EXPECT_EQ(fa->RECNOOFSERVER(), 3);
  fa->SKIP(1);
  EXPECT_EQ(trimmed(fa->FIELDGET(Usual("NAME")).str()), "ITEM 1");  // as it was when collected
  fa->POSITIONSERVER();
  EXPECT_EQ(t->RECNO(), 1);
}

}  // namespace

namespace {

// A refresh goes back to the first row shown; when that record has since
// been filtered out or deleted, the rows start at the next one still shown
// (or the last one), never on the hidden record.
TEST_F(GridOpsTest, RefreshNeverShowsARecordHiddenSinceTheLastRead) {
  fill_items(6);
  auto t = open_items();
  auto g = item_grid(t);
  g->go_top();
  ASSERT_EQ(shown_codes().front(), "C00001");
  t->SETFILTER(Usual("QTY > 2"));
  g->refresh();
  EXPECT_EQ(shown_codes().front(), "C00003");
  t->SETFILTER(Usual("QTY > 5"));
  g->refresh();
  EXPECT_EQ(shown_codes(), (std::vector<std::string>{"C00006"}));
  t->SETFILTER(Usual("QTY > 9"));
  g->refresh();
  EXPECT_TRUE(shown_codes().empty());
  g->USEWITHFS(nullptr);
}

}  // namespace
