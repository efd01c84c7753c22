// Grid and export output: text lines, column rows, captions, footers and
// rules become rows of the report's data and property lists.
#include <gtest/gtest.h>

#include "report_support.h"
#include "ui/grid/gridcolour.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

using GridRows = ReportTest;

std::vector<std::string> texts(const rt::Array& row) {
  std::vector<std::string> out;
  for (const Usual& v : row.items()) out.push_back(v.is_string() ? v.str() : v.is_nil() ? "<nil>" : "<value>");
  return out;
}

TEST_F(GridRows, EveryLineBecomesARowOfBothLists) {
  auto r = headless(report::kGrid);
  std::vector<long> linecounts;
  r->on_row = [&](STOCKLIST& s) {
    if (!linecounts.empty()) return;
    const long before = s.LINECOUNT;
    const long rows = s.GRIDDATALIST->COUNT();
    s.QQOUT_(Usual("extra"));  // after a data row: into its property row
    EXPECT_EQ(s.GRIDDATALIST->COUNT(), rows);
    s.QOUT_(Usual("A NOTE"), Usual(10L), Usual(3L));
    s.QOUT_(Usual("WIDE"), Usual(10L), Usual(6L));
    s.GRIDQOUTHZLINE(Usual(10L));
    linecounts.push_back(s.LINECOUNT - before);
  };
  r->DIRECTRUN();
  EXPECT_EQ(linecounts, (std::vector<long>{3}));
  const long n = r->GRIDDATALIST->COUNT();
  ASSERT_EQ(n, r->GRIDPROPERTYLIST->COUNT());
  std::vector<std::vector<std::string>> rows;
  for (long i = 1; i <= n; ++i) rows.push_back(texts(r->GRIDDATALIST->GET(i).as_array()));
  auto find = [&](const std::string& code) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i][0].rfind(code, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  // One element per column: the row code, then the four columns.
  for (const auto& row : rows) EXPECT_EQ(row.size(), 5u);
  const long caption = find("C");
  ASSERT_GE(caption, 0);
  EXPECT_EQ(rows[caption], (std::vector<std::string>{"C", "Code", "Product", "Qty", "Value"}));
  const long data = find("D");
  ASSERT_GE(data, 0);
  EXPECT_EQ(rows[data][1], "P0001");
  const rt::Array props = r->GRIDPROPERTYLIST->GET(data + 1).as_array();
  EXPECT_EQ(props[2].str(), "P0001");
  EXPECT_EQ(props.size(), 6u) << "the data row's values and the piece QQOUT added";
  EXPECT_EQ(rows[data + 1], (std::vector<std::string>{"RC", "", "", "", ""}));
  EXPECT_EQ(rows[data + 2][0], "RL") << "alignments beyond centre are left lines";
  EXPECT_EQ(rows[data + 3][0], "RLH");
  EXPECT_EQ(rows[data + 3][1], std::string(30, '-')) << "the rule three times under a narrow page";
  // The last row of the run carries the page-end mark.
  EXPECT_EQ(rows.back()[0].substr(3), "P");
}

TEST_F(GridRows, MoreTextWithoutALineIsSaidToTheProgrammer) {
  auto r = headless(report::kGrid);
  r->LSETPRINTON = true;
  r->QQOUT_(Usual("lost"));
  EXPECT_EQ(r->GRIDDATALIST->COUNT(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "To Programmer");
}

}  // namespace

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

using ReportExtras = ReportTest;

// A graph that keeps what it is fed.
class Graph : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    using Args = std::span<const Usual>;
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTGRAPH")
            .method("ADDDATAINGRAPH",
                    [](rt::Object& o, Args a) {
                      static_cast<Graph&>(o).fed.push_back(rt::arg(a, 1).as_double());
                      return Usual(true);
                    })
            .method("SHOW", [](rt::Object& o, Args) {
              static_cast<Graph&>(o).shown = true;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<double> fed;
  bool shown = false;
};

TEST_F(ReportExtras, GraphsColourConditionsAndNumbersOfText) {
  auto r = headless();
  EXPECT_TRUE(r->GRAPHQOUT(Usual("A"), Usual(1.0)));  // no graph: nothing to feed
  r->PREVIEWGRAPH();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Create Instance of Graph.");
  auto g = rt::make_ref<Graph>();
  r->TBGRAPH = g;
  r->GRAPHQOUT(Usual("A"), Usual(12.5));
  r->PREVIEWGRAPH();
  EXPECT_EQ(g->fed, (std::vector<double>{12.5}));
  EXPECT_TRUE(g->shown);

  EXPECT_DOUBLE_EQ(report::TBWINREPORT::GETGRAPHDATA({}, "12.50"), 12.5);
  EXPECT_DOUBLE_EQ(report::TBWINREPORT::GETGRAPHDATA({}, "LAKHS"), 0);

  report::TBARRAY& list = r->COLORCONDITIONLIST();
  EXPECT_EQ(&list, &r->COLORCONDITIONLIST());
  EXPECT_EQ(list.COUNT(), 0);
  auto c = r->ADDCOLORCONDITION(Usual("QTY > 10"), Usual(255L));
  EXPECT_EQ(list.COUNT(), 1);
  auto* cond = dynamic_cast<ui::BCOLORCONDITION*>(c.get());
  ASSERT_NE(cond, nullptr);
  EXPECT_EQ(cond->BACKGROUND().as_long(), 255);
  EXPECT_TRUE(cond->FOREGROUND().is_nil());
}

}  // namespace

#include "platform/gui/driver.h"
#include "report/gridwindow.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

using GridView = ReportTest;

// The stock list with a drill-down: the codes of the rows handed back.
class DrillingStockList : public STOCKLIST {
 public:
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override {
    const Usual code = server.FIELDGET(Symbol("CODE"));
    drilled.push_back(code.is_string() ? code.str() : "<not text>");
    return true;
  }
  std::vector<std::string> drilled;
};

TEST(GridRowText, TextAndRuleRowsGiveOneTextOthersNone) {
  const Usual pieces(rt::Array{Usual(rt::Array{Usual("GROUP "), Usual(6L)}), Usual(rt::Array{Usual("ANTIBIOTIC")})});
  const Usual rule(rt::Array{Usual(rt::Array{Usual(4L), Usual(false)})});
  struct Case {
    const char* code;
    Usual properties;
    std::string text;
  };
  const Case cases[] = {
      {"RL", pieces, "GROUP ANTIBIOTIC"},
      {"RC P", pieces, "GROUP ANTIBIOTIC"},  // a page end after a text row
      {"RLH", rule, "------------"},
      {"RLHP", rule, "------------"},
      {"RLH", Usual(rt::Array{}), ""},  // a rule without its arguments
      {"D", pieces, ""},
      {"F", pieces, ""},
      {"RL", Usual(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(report::grid_row_text(c.code, c.properties), c.text) << c.code;
}

TEST_F(GridView, AGridRunShowsItsRowsAndHandsDetailRowsBack) {
  auto r = rt::make_ref<DrillingStockList>();
  r->INIT(nullptr, false, true, false);
  r->PRINTOPT = report::kGrid;
  r->DIRECTRUN();
  auto* g = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
  ASSERT_NE(g, nullptr) << "a grid run opens the grid window";
  EXPECT_EQ(g->caption(), "Stock List");
  // One column per report column, the row code hidden.
  ui::TBBROWSER& grid = *g->grid();
  EXPECT_EQ(grid.COLUMNCOUNT(), 5u);
  std::vector<std::string> open;
  for (auto* c : grid.COLUMNOPENLIST()) open.push_back(c->NAMESYM().name());
  EXPECT_EQ(open, (std::vector<std::string>{"CODE", "NAME", "QTY", "VALUE"}));
  // Every collected row is a row of the grid, in order; a text row shows its
  // text, the report's own lists stay as they were.
  ui::BARRAYSERVER& s = *g->server();
  ASSERT_EQ(s.LASTREC(), r->GRIDDATALIST->COUNT());
  long group_row = 0, detail_row = 0;
  for (long i = 1; i <= s.LASTREC(); ++i) {
    s.GOTO(i);
    const std::string code = s.FIELDGET(Usual(Symbol("SPECIALROW"))).str();
    if (!group_row && code.rfind("R", 0) == 0 && g->GETROWVALUE().find("ANTIBIOTIC") != std::string::npos)
      group_row = i;
    if (!detail_row && code == "D") detail_row = i;
  }
  ASSERT_GT(group_row, 0);
  ASSERT_GT(detail_row, 0);
  // The row keeps the report's cells: the grid draws the window's text
  // across its whole width instead.
  s.GOTO(group_row);
  EXPECT_EQ(s.FIELDGET(Usual(Symbol("CODE"))).str(), "");
  EXPECT_EQ(r->GRIDDATALIST->GET(group_row).as_array()[2].str(), "");
  s.GOTO(detail_row);
  EXPECT_EQ(g->GETROWVALUE(), "");

  // A double click hands a detail row back, and nothing else.
  grid.go_top();
  const int shown = static_cast<int>(grid.rows().size());
  std::vector<std::string> details;
  for (long i = 1; i <= shown; ++i) {
    const rt::Array row = r->GRIDDATALIST->GET(i).as_array();
    if (row[1].str() == "D") details.push_back(row[2].str());
  }
  ASSERT_FALSE(details.empty());
  for (int row = 1; row <= shown; ++row) grid.click_cell(row, 1, true);
  EXPECT_EQ(r->drilled, details) << "only detail rows drill down, each with its own row";

  // Esc closes the window and hands control back to the report.
  gui::Driver(*g).key(27);
  EXPECT_TRUE(g->destroyed());
  EXPECT_EQ(r->grid_window(), nullptr);
}

}  // namespace
