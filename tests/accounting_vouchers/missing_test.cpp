// The numbers missing in a voucher series, without a window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "accounting/vouchers/missingnumbers.h"
#include "data/accounting/books.h"
#include "data/accounting/registry.h"

#include "support/company.h"

namespace {

using namespace quim;
using namespace quim::accounting::vouchers;
using data::accounting::VHEADER;
using rt::Usual;

class MissingNumbersTest : public ::testing::Test {
 protected:
  MissingNumbersTest() {
    data::accounting::register_accounting_tables();
    co_.make({"VHEADER"});
  }
  void headers(const char* series, std::initializer_list<const char*> numbers) {
    for (const char* n : numbers) co_.rows<VHEADER>({{{"VHVTSERIES", Usual(series)}, {"VHNO", Usual(n)}}});
  }
  test::Company co_;
};

TEST_F(MissingNumbersTest, GapsBetweenFromAndTheLastNumberCutAtUpto) {
  headers("WD ", {"000001", "000002", "000005", "000006", "000009"});
  headers("WDX", {"000020"});  // the next series in key order is not scanned
  headers("JV ", {"000003"});
  struct Case {
    const char* series;
    long from, upto;
    std::vector<long> missing;
    const char* count;
    const char* range;
  };
  const Case cases[] = {
      {"WD", 1, 999999, {3, 4, 7, 8}, "Missing Nos. (4)", "1-9"},
      {"WD", 1, 7, {3, 4, 7}, "Missing Nos. (3)", "1-7"},
      // From itself is the starting point, never listed.
      {"WD", 4, 999999, {7, 8}, "Missing Nos. (2)", "4-9"},
      {"JV", 1, 999999, {2}, "Missing Nos. (1)", "1-3"},
      // Nothing missing, and a series without vouchers: an empty list.
      {"WD", 9, 999999, {}, "Missing Nos. (0)", "9-9"},
      {"CB", 1, 999999, {}, "Missing Nos. (0)", "1-1"},
  };
  auto h = co_.open<VHEADER>("VH_DT");
  h->GOTOP();
  const auto recno = h->RECNO();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.series) + " " + std::to_string(c.from) + "-" + std::to_string(c.upto));
    const MissingNumbers m = missing_numbers(*h, c.series, c.from, c.upto, std::to_string(c.from));
    EXPECT_EQ(m.numbers, c.missing);
    EXPECT_EQ(m.count_caption, c.count);
    EXPECT_EQ(m.range_caption, c.range);
    // Asked twice, the same answer.
    EXPECT_EQ(missing_numbers(*h, c.series, c.from, c.upto, "1").numbers, c.missing);
  }
  EXPECT_EQ(h->RECNO(), recno);
  EXPECT_EQ(h->INDEXORD(), 2);
}

TEST_F(MissingNumbersTest, AFirstVoucherAboveOneListsTheNumbersBeforeItButNotFrom) {
  headers("WD ", {"000004", "ABCDEF"});  // a damaged number counts as 0 and sorts after
  auto h = co_.open<VHEADER>("VH_SR");
  const MissingNumbers m = missing_numbers(*h, "WD", 1, 999999, "     1");
  EXPECT_EQ(m.numbers, (std::vector<long>{2, 3}));
  EXPECT_EQ(m.range_caption, "1-4");
}

}  // namespace
