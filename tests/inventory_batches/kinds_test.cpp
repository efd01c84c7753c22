// The kind letters of stock movements and their groups.
#include <gtest/gtest.h>

#include <string>

#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/functions.h"
#include "settings/vxconst.h"

namespace {

using namespace quim;
using settings::VXCONSTCLASS;

TEST(KindLetters, EachLetterIsAnIssueOrAReceiptAndCaseCounts) {
  struct Case {
    const char* letter;
    bool issue, receipt;
  } cases[] = {
      {"C", true, false},  {"c", false, true}, {"S", true, false},  {"s", false, true},  {"A", true, false},
      {"a", false, true},  {"O", true, false}, {"o", false, true},  {"K", true, false},  {"k", false, true},
      {"P", false, true},  {"p", false, true}, {"E", true, false},  {"e", true, false},  {"i", true, false},
      {"I", false, true},  {"T", false, true}, {"t", false, true},  {"M", true, false},  {"m", false, true},
      {"R", false, true},  {"N", false, true}, {"U", false, true},  {"H", true, false},  {"D", true, false},
      {" ", false, false}, {"", false, false}, {"X", false, false}, {"z", false, false}, {"CS", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data::inventory::is_issue(c.letter), c.issue) << "'" << c.letter << "'";
    EXPECT_EQ(data::inventory::is_receipt(c.letter), c.receipt) << "'" << c.letter << "'";
  }
}

TEST(KindLetters, TheGroupsHoldTheirLettersInOrderAndNoLetterIsInBothComposites) {
  EXPECT_EQ(VXCONSTCLASS::ISSUESERIES(), "CSAOKHBLDrMwdblvEei");
  EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES(), "PpIUNTtjRcsakomu");
  EXPECT_EQ(VXCONSTCLASS::ISSUESERIES().size(), 19u);
  EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES().size(), 16u);
  for (char c : VXCONSTCLASS::ISSUESERIES())
    EXPECT_EQ(VXCONSTCLASS::RECEIPTSERIES().find(c), std::string::npos) << c;
  EXPECT_EQ(VXCONSTCLASS::ADJSERIES(), "HUBLD");
  EXPECT_EQ(VXCONSTCLASS::F5SRETSERIES(), "csau");
  EXPECT_EQ(VXCONSTCLASS::F5REPLISUSERIES(), "wdbv");

  // Stored text asks the same groups by name.
  data::inventory::register_stock_functions();
  for (const auto& [name, value] :
       {std::pair{"ISSUESERIES", VXCONSTCLASS::ISSUESERIES()},
        std::pair{"RECEIPTSERIES", VXCONSTCLASS::RECEIPTSERIES()},
        std::pair{"REPLISUSERIES", std::string("rMwdblv")}, std::pair{"PRETSERIES", std::string("Eei")},
        std::pair{"REPLRECDSERIES", std::string("NTtj")}, std::pair{"SRETSERIES", std::string("Rcsakomu")}}) {
    const rt::FunctionInfo* f = rt::find_function(rt::Symbol(name));
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->fn({}).str(), value) << name;
  }
}

TEST(KindLetters, ANoteSeriesMovesStockUnderItsReturnOrReplacementLetter) {
  struct Case {
    const char* series;
    const char* ret;
    const char* repl;
  } cases[] = {{"o", "o", "r"}, {"m", "m", "M"}, {"c", "c", "w"}, {"s", "s", "d"}, {"a", "a", "b"},
               {"k", "k", "l"}, {"u", "u", "v"}, {"t", "E", "T"}, {"p", "e", "t"}, {"i", "i", "j"}};
  for (const Case& c : cases) {
    EXPECT_EQ(data::inventory::kind_of_note_line(c.series, "R"), c.ret) << c.series;
    EXPECT_EQ(data::inventory::kind_of_note_line(c.series, "E"), c.ret) << c.series;
    EXPECT_EQ(data::inventory::kind_of_note_line(c.series, "M"), c.repl) << c.series;
    EXPECT_EQ(data::inventory::kind_of_note_line(c.series, "T"), c.repl) << c.series;
    EXPECT_EQ(data::inventory::note_series_of_kind(c.ret), c.series) << c.ret;
    EXPECT_EQ(data::inventory::note_series_of_kind(c.repl), c.series) << c.repl;
  }
  // "R" and "N" belong to no note series; the purchase challan "p" is no
  // note letter although the series "p" exists.
  EXPECT_EQ(data::inventory::note_series_of_kind("R"), "");
  EXPECT_EQ(data::inventory::note_series_of_kind("N"), "");
  EXPECT_EQ(data::inventory::kind_of_note_line("x", "R"), "");
}

}  // namespace
