// The grid control over a small company table made in a temporary folder and
// over array servers: columns from a column list, widths in letters, rows
// read only where shown, the server kept on the current row, keys offered to
// the owner first, the context menu, fitting widths and the scroll scale.
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"

#include "support/temp_dir.h"
#include "ui/grid_test_support.h"

namespace {

using namespace quim;
using namespace quim::ui::testing;
using gui::Driver;
using gui::ScriptedHost;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBBROWSER;
using ui::TBDATACOLUMN;
namespace vk = gui::vk;

class GridTest : public GridFixture {};

TEST_F(GridTest, ColumnsTakeCaptionsWidthsAndF2FlagsFromTheColumnList) {
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Station Name", Symbol("NAME"), 25, Usual(), Usual(), Usual(), Usual(), Usual(), true}),
                     Usual(Array{"Code", Symbol("CODE"), 10, Usual(), Usual(), Usual(), Usual(), Usual(), "Y"}),
                     Usual(Array{"A caption of thirty characters", Symbol("QTY"), 10}),
                     Usual(Array{"A caption of\r\nthirty characters", Symbol("DT"), 10})});
  ASSERT_EQ(g->COLUMNOPENCOUNT(), 4u);
  TBDATACOLUMN* name = g->GETOPENCOLUMN(1);
  EXPECT_EQ(name->CAPTION(), "Station Name");  // the field spec's caption replaced
  EXPECT_EQ(name->WIDTH(), 25 * 7);
  EXPECT_TRUE(name->EDITABLEBYF2);
  EXPECT_FALSE(g->GETOPENCOLUMN(2)->EDITABLEBYF2);  // "Y" is not a logical
  EXPECT_EQ(g->GETOPENCOLUMN(3)->WIDTH(), 30 * 7);  // widened to its one-line caption
  EXPECT_EQ(g->GETOPENCOLUMN(4)->WIDTH(), 10 * 7);  // a two-line caption keeps the width
  EXPECT_EQ(g->GETOPENCOLUMN(4)->CAPTIONASTEXT(), "A caption of thirty characters");
  EXPECT_EQ(g->GETOPENCOLUMN(1)->TBSYMFIELDMODE(), Symbol("FIELD"));
  EXPECT_EQ(g->columns()[0].caption, "Station Name");
  EXPECT_EQ(g->empty_text(), "(There Are No Records To View)");
}

TEST_F(GridTest, AlignmentCodesOfTheColumnListAreDrawnLeftRightAndCentred) {
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Name", Symbol("NAME"), 10}), Usual(Array{"Code", Symbol("CODE"), 10, 1}),
                     Usual(Array{"Qty", Symbol("QTY"), 10, 2}), Usual(Array{"Date", Symbol("DT"), 10, 3})});
  ASSERT_EQ(g->columns().size(), 4u);
  // Unset and 1 are left, 2 right, anything else centred.
  EXPECT_EQ(g->columns()[0].alignment, 0);
  EXPECT_EQ(g->columns()[1].alignment, 0);
  EXPECT_EQ(g->columns()[2].alignment, 1);
  EXPECT_EQ(g->columns()[3].alignment, 2);
}

TEST_F(GridTest, WidthsScaleToTheScreenWhenTheConstantsSaySo) {
  globals_->set_resolution(true, 1024);
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 25})});
  EXPECT_EQ(g->GETOPENCOLUMN(1)->WIDTH(), 25 * 7 * 1024 / 800);
}

TEST_F(GridTest, ReadsOnlyTheShownRowsOfALargeTableAndKeepsTheServerOnTheCurrentRow) {
  fill_items(2000);
  auto t = open_items();
  t->SETORDER(Usual("GT_CODE"));
  t->GOTOP();
  long evaluations = 0;
  auto counter = rt::make_block([&](std::span<const Usual>) {
    ++evaluations;
    return Usual("x");
  });
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Code", Symbol("CODE"), 6}), Usual(Array{"Mark", Usual(counter), 2})});
  const int page = g->page_rows();
  ASSERT_EQ(g->rows().size(), static_cast<std::size_t>(page));
  EXPECT_LE(evaluations, 3 * page);  // a few pages at most, never the table
  Driver d(*window_);
  d.focus("BROWSER").key(vk::END, gui::ModControl);
  auto shown = d.grid_rows("BROWSER");
  EXPECT_EQ(trimmed(shown.back()[0]), "C02000");
  EXPECT_LE(evaluations, 5 * page);
  EXPECT_EQ(trimmed(t->FIELDGET(Usual("CODE")).str()), "C02000");  // the server follows
  d.key(vk::UP);
  EXPECT_EQ(trimmed(t->FIELDGET(Usual("CODE")).str()), "C01999");
  // The program moves the server; the grid follows when told.
  t->SEEK(Usual("C00500"));
  EXPECT_TRUE(g->FOLLOWSERVER());
  EXPECT_EQ(trimmed(d.grid_rows("BROWSER")[static_cast<std::size_t>(g->current_row() - 1)][0]), "C00500");
  EXPECT_EQ(t->RECNO(), 500);
}

TEST_F(GridTest, AFilteredTableShowsOnlyItsRowsAndTheScrollBarUsesTheRecordCount) {
  fill_items(300);
  auto t = open_items();
  t->SETFILTER(Usual("QTY > 290"));
  t->GOTOP();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 6})});
  auto shown = Driver(*window_).grid_rows("BROWSER");
  ASSERT_EQ(shown.size(), 10u);  // QTY 291 .. 300, fewer than a page
  EXPECT_EQ(trimmed(shown.front()[0]), "C00291");
  auto bar = g->scroll_bar();
  EXPECT_EQ(bar.scale, 1);
  EXPECT_EQ(bar.range, 300);
}

TEST_F(GridTest, TheScrollBarScalesBeyondItsLargestRange) {
  Array rows;
  for (long i = 1; i <= 140000; ++i) rows.add(Usual(Array{Usual(i)}));
  auto a = make_ref<ui::BARRAYSERVER>(Array{Usual(Array{"N", "N", 7, 0})});
  a->USE(rows);
  auto g = make_grid();
  g->USEWITHFS(a, {}, {}, {}, Array{Usual(Array{"N", Symbol("N"), 7})});
  EXPECT_TRUE(g->ISVERTICALSCROLLBARNEEDED());
  EXPECT_EQ(g->scroll_scale(), 3);  // (140000 - 1) / 65535 rounded up
  auto bar = g->scroll_bar();
  EXPECT_EQ(bar.range, 140000 / 3);
  EXPECT_EQ(bar.position, 0);
  ASSERT_TRUE(g->scroll_to(bar.range / 2));
  const long top = g->rows().front().cells[0].as_long();
  EXPECT_NEAR(top, 70000, 3);
  EXPECT_NEAR(g->scroll_bar().position, bar.range / 2, 1);
  // A handful of rows needs no bar.
  auto few = make_ref<ui::BARRAYSERVER>(Array{Usual(Array{"N", "N", 7, 0})});
  few->USE(Array{Usual(Array{Usual(1)})});
  g->USEWITHFS(few, {}, {}, {}, Array{Usual(Array{"N", Symbol("N"), 7})});
  EXPECT_FALSE(g->ISVERTICALSCROLLBARNEEDED());
}

TEST_F(GridTest, TheOwnerSeesKeysFirstAndAZeroAnswerConsumesThem) {
  fill_items(30);
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 6})});
  Driver d(*window_);
  d.focus("BROWSER");
  struct Case {
    Usual answer;
    bool moves;
  };
  for (const Case& c : {Case{Usual(0), false}, Case{Usual(), true}, Case{Usual(true), true}}) {
    g->go_top();
    window_->key_answer = c.answer;
    d.key(vk::DOWN);
    EXPECT_EQ(window_->keys_seen.back(), vk::DOWN);
    EXPECT_EQ(g->current_row(), c.moves ? 2 : 1) << c.answer.to_text();
  }
}

TEST_F(GridTest, ContextMenuCommandsReachTheGridAndAreLimitedInsideAnEntryForm) {
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 6})});
  ASSERT_TRUE(g->caption_menu());
  EXPECT_TRUE(g->caption_menu()->is_enabled(ui::BROWSERCAPTIONMENU::kFilter));
  // The owner's own TBSEARCH gets the Find command.
  Driver d(*window_);
  EXPECT_TRUE(d.choose("TBBROWSERSEARCH"));
  EXPECT_EQ(window_->searches, 1);

  auto form = make_ref<FakeForm>();
  form->set_geometry({0, 0}, {600, 400});
  auto fg = make_ref<TBBROWSER>("LINES");
  fg->INIT(*form, {0, 0}, {400, 200});
  fg->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 6})});
  EXPECT_FALSE(fg->caption_menu()->is_enabled(ui::BROWSERCAPTIONMENU::kFilter));
  EXPECT_FALSE(fg->caption_menu()->is_enabled(ui::BROWSERCAPTIONMENU::kOrder));
  EXPECT_TRUE(fg->caption_menu()->is_enabled(ui::BROWSERCAPTIONMENU::kFind));
  EXPECT_FALSE(fg->move_column(0, 0));  // no moving or resizing by mouse
  EXPECT_FALSE(fg->resize_column(0, 50));
  form->DESTROY();
}

TEST_F(GridTest, FittingWidensTheLastOrTheWidestColumnAndNeverNarrows) {
  auto t = open_items();
  auto g = make_grid();  // 400 wide: a data area of 384
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"A", Symbol("CODE"), 10}), Usual(Array{"B", Symbol("NAME"), 20}),
                     Usual(Array{"C", Symbol("QTY"), 20})});
  TBDATACOLUMN* widest = nullptr;
  EXPECT_EQ(g->TOTALCOLUMNWIDTH(&widest), 350);
  EXPECT_EQ(widest, g->GETOPENCOLUMN(2));  // the first of two equally wide
  g->SETCOLUMNWIDTHTOFIT(false);
  EXPECT_EQ(g->GETOPENCOLUMN(2)->WIDTH(), 140 + (384 - 350));
  EXPECT_EQ(g->columns()[1].width, g->GETOPENCOLUMN(2)->WIDTH());
  g->SETCOLUMNWIDTHTOFIT();  // nothing left to give
  EXPECT_EQ(g->GETOPENCOLUMN(3)->WIDTH(), 140);
  g->GETOPENCOLUMN(3)->WIDTH(1000);
  g->SETCOLUMNWIDTHTOFIT();
  EXPECT_EQ(g->GETOPENCOLUMN(3)->WIDTH(), 1000);
}

TEST_F(GridTest, FieldSpecsOfColumnsAndComputedLengths) {
  fill_items(3);
  auto t = open_items();
  auto g = make_grid();
  auto block = rt::make_block([](std::span<const Usual> a) {
    return Usual(trimmed(a[0].as_object()->send(Symbol("FIELDGET"), {Usual("NAME")}).str()) + "!");
  });
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Name", Symbol("NAME"), 20}), Usual(Array{"Shout", Usual(block), 8})});
  auto fs = g->FIELDSPECOFTHECOLUMN(1);
  ASSERT_TRUE(fs);
  EXPECT_EQ(fs->VALTYPE(), "C");
  EXPECT_EQ(fs->LENGTH(), 20);
  TBDATACOLUMN* shout = g->GETOPENCOLUMN(2);
  EXPECT_EQ(shout->TBSYMFIELDMODE(), Symbol("EXPRESSION"));
  EXPECT_EQ(shout->TBLENGTH(), static_cast<long>(std::string("ITEM 1!").size()));
  auto empty = make_grid("EMPTY");
  EXPECT_FALSE(empty->FIELDSPECOFTHECOLUMN());
  empty->SETCOLUMNWIDTHTOFIT();  // no open column: nothing happens
}

}  // namespace

// A data window hands a key back to its focused control; a grid in it offers
// the key to the window first. The key goes round once and moves the grid.
TEST_F(GridTest, AGridInADataWindowTakesItsKeyOnce) {
  fill_items(5);
  auto t = open_items();
  t->SETORDER(Usual("GT_CODE"));
  t->GOTOP();
  auto w = make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {600, 400});
  auto g = make_ref<TBBROWSER>("BROWSER");
  g->INIT(*w, {0, 0}, {400, 200});
  g->USEWITHFS(t, {}, {}, {}, Array{Usual(Array{"Code", Symbol("CODE"), 6})});
  Driver(*w).focus("BROWSER").key(vk::DOWN);
  EXPECT_EQ(trimmed(t->FIELDGET(Usual("CODE")).str()), "C00002");
  g->USEWITHFS(nullptr);
  w->DESTROY();
}
