// The grid's workbook export, read back with an independent reader.
#include <filesystem>
#include <fstream>

#include "grid_test_support.h"
#include "platform/runtime/codeblock.h"
#include "support/workbook_reader.h"
#include "util/messages.h"

namespace quim::ui::testing {
namespace {

class GridExportTest : public GridFixture {
 protected:
  // Three items: the second with no quantity and a false mark.
  Ref<GRIDITEM> three_items() {
    fill_items(3);
    auto t = open_items();
    t->SETORDER(Usual("GT_CODE"));
    t->GOTO(2);
    t->RLOCK();
    t->FIELDPUT(Usual("QTY"), Usual(0L));
    t->FIELDPUT(Usual("NAME"), Usual("=SUM(A1)"));
    t->COMMIT();
    t->UNLOCK();
    t->GOTO(3);
    t->RLOCK();
    t->FIELDPUT(Usual("NAME"), Usual("-12"));
    t->COMMIT();
    t->UNLOCK();
    t->GOTOP();
    return t;
  }
  quim::test::SheetRead read(const std::string& name) { return quim::test::read_workbook(dir_ / name); }
};

TEST_F(GridExportTest, WritesTheOpenColumnsRowsAndFootersWithoutHeading) {
  auto t = three_items();
  auto g = item_grid(t);
  g->GETOPENCOLUMN(1)->FOOTER = Usual("Total");
  g->GETOPENCOLUMN(3)->FOOTER = Usual(6L);
  ASSERT_TRUE(g->BBEXPORTXL(Usual("items")));
  const auto r = read("items.xls");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.rows[0], (std::vector<std::string>{"s:C00001", "s:ITEM 1", "n:1", "d:2015-02-02", "b:True"}));
  // Zero and false leave their cells empty; a text is never a formula; a
  // text that reads as a number is one.
  EXPECT_EQ(r.at(2, 2), "s:=SUM(A1)");
  EXPECT_EQ(r.at(2, 3), "");
  EXPECT_EQ(r.at(2, 5), "");
  EXPECT_EQ(r.at(3, 2), "n:-12");
  for (std::size_t c = 1; c <= 5; ++c) EXPECT_EQ(r.at(4, c), "") << c;
  EXPECT_EQ(r.at(5, 1), "s:Total");
  EXPECT_EQ(r.at(5, 3), "n:6");
  EXPECT_EQ(r.font, "Courier New 10");
  ASSERT_EQ(host_.documents_opened().size(), 1u);
  EXPECT_EQ(host_.documents_opened()[0], dir_ / "items.xls");
}

TEST_F(GridExportTest, HeadingRowRulesAndTheGridBackOnItsFirstRow) {
  auto t = three_items();
  auto g = item_grid(t);
  g->CLOSECOLUMN(4);  // hidden columns are not exported
  ASSERT_TRUE(g->set_current_row(3));
  auto second_is_text = rt::make_block([](std::span<const Usual> a) {
    return Usual(a[0].as_object()->send(Symbol("RECNO")).as_long() != 2);
  });
  auto text = rt::make_block([](std::span<const Usual> a) {
    EXPECT_TRUE(a[1].is_object());  // the owner window
    return Usual("Opening balance " + a[0].as_object()->send(Symbol("FIELDGET"), {Usual("CODE")}).str());
  });
  ASSERT_TRUE(g->BBEXPORTXL(Usual("ruled.xls"), Usual(second_is_text), Usual(text), Usual(true)));
  const auto r = read("ruled.xls");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.rows.size(), 4u);  // the footers are all empty
  EXPECT_EQ(r.rows[0], (std::vector<std::string>{"s:Code", "s:Name", "s:Qty", "s:Ok"}));
  EXPECT_EQ(r.at(2, 4), "b:True");
  EXPECT_EQ(r.at(3, 1), "s:Opening balance C00002");
  for (std::size_t c = 2; c <= 4; ++c) EXPECT_EQ(r.at(3, c), "") << c;
  EXPECT_EQ(r.at(4, 1), "s:C00003");
  EXPECT_EQ(r.at(5, 1), "");
  EXPECT_EQ(t->RECNO(), 1);
  EXPECT_EQ(g->current_row(), 1);
}

TEST_F(GridExportTest, FileNamesAreCompletedAndAnOldFileIsReplaced) {
  auto t = three_items();
  auto g = item_grid(t);
  // No name: the default in the default folder.
  ASSERT_TRUE(g->BBEXPORTXL());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TEST1.xls"));
  // A full path keeps its extension; an old file there is replaced.
  std::filesystem::create_directory(dir_ / "out");
  const std::string full = dir_ / "out/ledger.xlsx";
  std::ofstream(full) << "not a workbook";
  ASSERT_TRUE(g->BBEXPORTXL(Usual(full)));
  EXPECT_EQ(read("out/ledger.xlsx").at(1, 1), "s:C00001");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 1);
}

TEST_F(GridExportTest, AFileThatCannotBeWrittenIsReportedAndAnswersFalse) {
  auto t = three_items();
  auto g = item_grid(t);
  util::BoxRecorder boxes;
  EXPECT_FALSE(g->BBEXPORTXL(Usual(dir_ / "no such folder/book.xls")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("no such folder/book.xls"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_TRUE(host_.documents_opened().empty());
  EXPECT_EQ(t->RECNO(), 1);
}

}  // namespace
}  // namespace quim::ui::testing
