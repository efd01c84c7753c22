#include "platform/office/workbook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "support/workbook_reader.h"

namespace quim::office {
namespace {

TEST(ExcelColumn, NamesColumnsByTheirLetters) {
  const struct {
    unsigned long n;
    const char* name;
  } cases[] = {{1, "A"},   {2, "B"},   {26, "Z"},   {27, "AA"}, {52, "AZ"},
               {53, "BA"}, {78, "BZ"}, {701, "ZY"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(EXCELCOLUMN(c.n), c.name) << c.n;
}

TEST(CellText, BecomesANumberOnlyWhenItReadsAsOne) {
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"123", true, 123},
      {"-12.50", true, -12.5},
      {"+7", true, 7},
      {"  1,234.50", true, 1234.5},
      {"0", true, 0},
      {"0.25", true, 0.25},
      {".5", true, 0.5},
      {"-0.005", true, -0.005},
      {"123456789012345", true, 123456789012345.0},
      {"1234567890123456", false, 0},  // sixteen digits would lose the last
      {"0.1234567890123456", false, 0},
      {"00123", false, 0},             // a code keeps its zeros
      {"0123", false, 0},
      {"-007", false, 0},
      {"12,34", false, 0},  // not grouped in threes
      {"1,2345", false, 0},
      {",123", false, 0},
      {"1.2.3", false, 0},
      {"1e5", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"12 Dr", false, 0},
      {"=SUM(A1)", false, 0},
      {"@A1", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(reads_as_number(c.text, &v), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    const Cell cell = cell_of_text(c.text);
    const Cell::Kind want = c.number ? Cell::Kind::Number : (*c.text ? Cell::Kind::Text : Cell::Kind::Empty);
    EXPECT_EQ(static_cast<int>(cell.kind), static_cast<int>(want)) << c.text;
  }
}

TEST(Workbook, WritesCellsAnotherReaderSeesAsTheyWereGiven) {
  test::TempDir dir("xls");
  const std::string file = dir / "book.xls";
  {
    Workbook book(file);
    ASSERT_TRUE(book.ok()) << book.error();
    ASSERT_TRUE(book.write_row(0, {cell_of_text("Code"), cell_of_text("Amount"), cell_of_text("Formula")}));
    ASSERT_TRUE(book.write_row(1, {cell_of_text("00123"), cell_of_text("1,234.50"), cell_of_text("=SUM(A1)")}));
    ASSERT_TRUE(book.write_row(2, {Cell::date(2013, 1, 5), Cell::boolean(true), cell_of_text("-12")}));
    ASSERT_TRUE(book.write_row(4, {Cell::empty(), cell_of_text("caf\xE9")}));
    ASSERT_TRUE(book.finish()) << book.error();
  }
  const test::SheetRead r = test::read_workbook(file);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.at(1, 1), "s:Code");
  EXPECT_EQ(r.at(2, 1), "s:00123");
  EXPECT_EQ(r.at(2, 2), "n:1234.5");
  EXPECT_EQ(r.at(2, 3), "s:=SUM(A1)");  // a text, never a formula
  EXPECT_EQ(r.at(3, 1), "d:2013-01-05");
  EXPECT_EQ(r.at(3, 2), "b:True");
  EXPECT_EQ(r.at(3, 3), "n:-12");
  EXPECT_EQ(r.at(4, 1), "");
  EXPECT_EQ(r.at(5, 2), "s:caf\xC3\xA9");
  EXPECT_EQ(r.font, "Courier New 10");
  // Nothing is left beside it.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(Workbook, ReplacesAnOldFileOnlyWhenTheNewOneIsComplete) {
  test::TempDir dir("xls");
  const std::string file = dir / "book.xls";
  std::ofstream(file) << "old contents";
  {
    Workbook book(file);
    ASSERT_TRUE(book.write_row(0, {cell_of_text("new")}));
    // Abandoned before finishing: the old file stays, no temporary is left.
  }
  {
    std::ifstream in(file);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(s, "old contents");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  Workbook book(file);
  ASSERT_TRUE(book.write_row(0, {cell_of_text("new")}));
  ASSERT_TRUE(book.finish()) << book.error();
  EXPECT_EQ(test::read_workbook(file).at(1, 1), "s:new");
}

TEST(Workbook, AFolderThatCannotBeWrittenIsAnErrorWithTheFileName) {
  test::TempDir dir("xls");
  const std::string file = dir / "missing/book.xls";
  Workbook book(file);
  book.write_row(0, {cell_of_text("x")});
  EXPECT_FALSE(book.finish());
  EXPECT_NE(book.error().find(file), std::string::npos) << book.error();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Workbook, RefusesRowsPastTheSheet) {
  test::TempDir dir("xls");
  Workbook book(dir / "big.xls");
  EXPECT_FALSE(book.write_row(1048576, {cell_of_text("x")}));
  EXPECT_FALSE(book.ok());
  EXPECT_NE(book.error().find("A1048577"), std::string::npos) << book.error();
  EXPECT_FALSE(book.finish());
  EXPECT_FALSE(std::filesystem::exists(dir / "big.xls"));
}

}  // namespace
}  // namespace quim::office
