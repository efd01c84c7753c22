// The report grid's own control over the stock list's rows: which rows run
// across the whole grid and with what text, their cell rectangles, the
// column search over right-aligned values, the layout's section name, the
// resize and "Set Columns".
#include <gtest/gtest.h>

#include "report/gridwindow.h"
#include "report_support.h"
#include "ui/grid/gridbrowser.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

TEST(GridBrowserRules, RowCodesReadBlankPadded) {
  struct Case {
    const char* code;
    bool full, rule;
  };
  for (const Case c : {Case{"RL", true, false}, Case{"RC P", true, false}, Case{"RLH", true, true},
                       Case{"RLHP", true, true}, Case{"R", true, false}, Case{"D", false, false},
                       Case{"", false, false}, Case{"X", false, false}, Case{"D  P", false, false}}) {
    const ui::GridRowKind k = ui::grid_row_kind(c.code);
    EXPECT_EQ(k.full_width, c.full) << c.code;
    EXPECT_EQ(k.rule, c.rule) << c.code;
  }
}

TEST(GridBrowserRules, SearchIgnoresLeadingBlanksOnlyWhereTheColumnIsNotLeftAligned) {
  struct Case {
    const char* value;
    const char* sought;
    int alignment;  // 1 left, 2 right
    bool case_sensitive, exact, match;
  };
  const Case cases[] = {
      {"   Abc12", "ab", 2, false, false, true},
      {"   Abc12", "ab", 1, false, false, false},
      {"  42.50", "42", 2, true, false, true},
      {"  42.50", "42.6", 2, true, false, false},
      {"Abc", "abc", 2, true, true, false},  // exact: the case decides
      {"Abc", "abc", 2, false, true, true},
      {"Abc", "", 1, true, false, true},  // every value begins with nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::TBGRIDBROWSER::grid_seek_matches(Usual(c.sought), Usual(c.value), c.alignment, c.case_sensitive,
                                                   c.exact),
              c.match)
        << "'" << c.value << "' for '" << c.sought << "'";
}

class GridBrowser : public ReportTest {
 protected:
  report::GRIDWINDOW& open_grid() {
    report_ = rt::make_ref<STOCKLIST>();
    report_->INIT(nullptr, false, true, false);
    report_->PRINTOPT = report::kGrid;
    // A rule after the first group's rows.
    report_->on_row = [](STOCKLIST& r) {
      if (r.code->VALUE().str() == "P0002") r.GRIDQOUTHZLINE();
    };
    report_->DIRECTRUN();
    auto* g = dynamic_cast<report::GRIDWINDOW*>(report_->grid_window());
    EXPECT_NE(g, nullptr);
    return *g;
  }
  std::string code_of_shown(report::GRIDWINDOW& g, std::size_t row) {
    const Usual& pos = g.grid()->rows()[row - 1].position;
    return report_->GRIDDATALIST->GET(pos.as_long()).as_array()[1].str();
  }
  rt::Ref<STOCKLIST> report_;
};

TEST_F(GridBrowser, TextAndRuleRowsRunAcrossTheGridOthersAreCells) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  grid.go_top();
  const std::int64_t at = g.server()->RECNO();
  int texts = 0, rules = 0;
  for (std::size_t row = 1; row <= grid.rows().size(); ++row) {
    const std::string code = code_of_shown(g, row);
    const auto full = grid.full_width_row(row);
    SCOPED_TRACE(code);
    if (code[0] != 'R') {
      EXPECT_FALSE(full.has_value());
    } else if (code.size() >= 3 && code[2] == 'H') {
      ASSERT_TRUE(full.has_value());
      EXPECT_EQ(full->text, grid.rows()[row - 1].cells.front().str()) << "a rule shows its own cell";
      EXPECT_NE(full->text.find("---"), std::string::npos);
      ++rules;
    } else {
      ASSERT_TRUE(full.has_value());
      const rt::Array pieces = report_->GRIDPROPERTYLIST->GET(grid.rows()[row - 1].position.as_long()).as_array();
      EXPECT_EQ(full->text, report::grid_row_text(code, Usual(pieces)));
      if (full->text.find("ANTIBIOTIC") != std::string::npos) ++texts;
    }
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(rules, 1);
  EXPECT_EQ(g.server()->RECNO(), at) << "painting leaves the server where it was";
  g.DESTROY();
}

TEST_F(GridBrowser, AFullWidthRowsCellSpansTheDataAreaAndBadColumnsAreRefused) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  grid.go_top();
  std::size_t text_row = 0, detail_row = 0;
  for (std::size_t row = 1; row <= grid.rows().size(); ++row) {
    const std::string code = code_of_shown(g, row);
    if (!text_row && code == "RL") text_row = row;
    if (!detail_row && code == "D") detail_row = row;
  }
  ASSERT_GT(text_row, 0u);
  ASSERT_GT(detail_row, 0u);
  const Usual text_rec = grid.rows()[text_row - 1].position, detail_rec = grid.rows()[detail_row - 1].position;
  ui::GridCellRect r;
  ASSERT_TRUE(grid.GETCELLRECT(3, static_cast<long>(text_row), text_rec, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, grid.data_area_width());
  ui::GridCellRect d;
  ASSERT_TRUE(grid.GETCELLRECT(3, static_cast<long>(detail_row), detail_rec, &d));
  const auto open = grid.open_columns();
  EXPECT_EQ(d.left, open[0]->width + open[1]->width);
  EXPECT_EQ(d.right - d.left, open[2]->width);
  EXPECT_EQ(d.top, static_cast<int>(detail_row - 1) * grid.row_height());
  // Off screen, the same text row counts as an ordinary one.
  grid.go_bottom();
  ui::GridCellRect off;
  ASSERT_TRUE(grid.GETCELLRECT(3, static_cast<long>(text_row), text_rec, &off));
  EXPECT_EQ(off.left, d.left);
  // Columns outside the open ones get nothing.
  ui::GridCellRect untouched{1, 2, 3, 4};
  EXPECT_FALSE(grid.GETCELLRECT(0, 1, text_rec, &untouched));
  EXPECT_FALSE(grid.GETCELLRECT(static_cast<long>(open.size()) + 1, 1, text_rec, &untouched));
  EXPECT_EQ(untouched, (ui::GridCellRect{1, 2, 3, 4}));
  g.DESTROY();
}

TEST_F(GridBrowser, TheLayoutSectionCarriesTheReportAndResizeAlwaysRedraws) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  // The report's class, "_", its name, then the grid's own section name.
  EXPECT_EQ(grid.INISECTIONNAME(), "STOCKLIST_Stock ListStock_List_005__GRIDBROWSER");
  // Without a report the name is the grid's own.
  auto plain_owner = rt::make_ref<gui::Window>();
  auto plain = rt::make_ref<ui::TBGRIDBROWSER>("GRIDBROWSER");
  plain->INIT(*plain_owner);
  EXPECT_EQ(plain->INISECTIONNAME(), "_000__GRIDBROWSER");
  // A resize of a column that is not there still answers true.
  EXPECT_TRUE(grid.COLUMNRESIZE(99, 40));
  EXPECT_TRUE(grid.COLUMNRESIZE(0, 80));
  EXPECT_EQ(ui::GRIDBROWSERARRAYSERVER().GETSPECIALROWTEXT(), "");
  // "Set Columns" from the context menu is the window's column chooser,
  // which refuses while columns are frozen.
  grid.NFCOLS = 1;
  util::BoxRecorder asked;
  EXPECT_FALSE(grid.send(Symbol("TBBROWSERSETCOLUMNS")).as_logic());
  ASSERT_EQ(asked.boxes().size(), 1u);
  EXPECT_EQ(asked.boxes()[0].text, "Please Unfreeze All The Columns ");
  grid.NFCOLS = 0;
  g.DESTROY();
}

}  // namespace
