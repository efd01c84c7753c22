// Grid and export output: text lines, column rows, captions, footers and
// rules become rows of the report's data and property lists.
#include <gtest/gtest.h>

#include "report_support.h"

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
