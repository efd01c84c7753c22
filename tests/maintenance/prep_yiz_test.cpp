// The one-time conversion of the YIZ principal's older invoices and
// batches: only with its marker, never twice, and a batch held elsewhere
// left for the next run without the others getting their duty again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/dbfcreate.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/stock/batch.h"
#include "maintenance/startup/yizconv.h"
#include "util/strings.h"

#include "maintenance/prep_support.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::maintenance::startup;
using rt::Usual;

class YizConversion : public test::PreparedShell {
 protected:
  void SetUp() override {
    PreparedShell::SetUp();
    make<data::inventory::SIHDR>();
    make<data::inventory::BATCH>();
    auto h = data::open_table<data::inventory::SIHDR>();
    struct Row {
      int no;
      double discount, cash_rate;
    } rows[] = {{1, 2.5, 0}, {2, 3, 1.5}, {3, 0, 0}};
    for (const Row& r : rows) {
      ASSERT_TRUE(h->APPEND());
      h->FIELDPUT(Usual("SISERIES"), Usual("A"));
      h->FIELDPUT(Usual("SINO"), Usual(r.no));
      h->FIELDPUT(Usual("SIDISCOUNT"), Usual(r.discount));
      h->FIELDPUT(Usual("SICDISCRT"), Usual(r.cash_rate));
      h->FIELDPUT(Usual("SICDISCON"), Usual(r.cash_rate ? 100.0 : 0.0));
      ASSERT_TRUE(h->COMMITANDUNLOCK());
    }
    h->CLOSE();
    auto b = data::open_table<data::inventory::BATCH>();
    for (const char* no : {"B1", "B2"}) {
      ASSERT_TRUE(b->APPEND());
      b->FIELDPUT(Usual("BHPDCODE"), Usual("P1"));
      b->FIELDPUT(Usual("BHNO"), Usual(no));
      b->FIELDPUT(Usual("BHSPRICE"), Usual(10.0));
      b->FIELDPUT(Usual("BHIPRICE"), Usual(9.0));
      b->FIELDPUT(Usual("BHEXDUTY"), Usual(1.25));
      ASSERT_TRUE(b->COMMITANDUNLOCK());
    }
    b->CLOSE();
    settings::vxconst().APPLYCASHDISCON = "X";
  }
  void mark() { std::ofstream(company_ / kYizMarker).put(' '); }
  bool marked() const { return fs::exists(company_ / kYizMarker); }
  template <class T>
  double field(std::int64_t recno, const char* name) {
    auto t = data::open_table<T>();
    t->GOTO(recno);
    const double v = util::field_number(t->FIELDGET(Usual(name)));
    t->CLOSE();
    return v;
  }
  test::NoLockPause no_pause_;
};

TEST_F(YizConversion, WithoutItsMarkerNothingChanges) {
  EXPECT_FALSE(CONVYIZFROMDOSTOWIN());
  EXPECT_EQ((field<data::inventory::SIHDR>(1, "SIDISCOUNT")), 2.5);
  EXPECT_EQ((field<data::inventory::BATCH>(1, "BHSPRICE")), 10.0);
}

TEST_F(YizConversion, InvoicesAndBatchesAreConvertedOnce) {
  mark();
  EXPECT_TRUE(CONVYIZFROMDOSTOWIN());
  EXPECT_TRUE(boxes_.boxes().empty());
  // The discount became the cash discount rate; the base follows the
  // company's setting ("X": none).
  EXPECT_EQ((field<data::inventory::SIHDR>(1, "SICDISCRT")), 2.5);
  EXPECT_EQ((field<data::inventory::SIHDR>(1, "SIDISCOUNT")), 0.0);
  EXPECT_EQ((field<data::inventory::SIHDR>(1, "SICDISCON")), 0.0);
  // An invoice with a cash discount rate already keeps all three fields.
  EXPECT_EQ((field<data::inventory::SIHDR>(2, "SIDISCOUNT")), 3.0);
  EXPECT_EQ((field<data::inventory::SIHDR>(2, "SICDISCRT")), 1.5);
  EXPECT_EQ((field<data::inventory::SIHDR>(2, "SICDISCON")), 100.0);
  for (std::int64_t n = 1; n <= 2; ++n) {
    EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(n, "BHSPRICE")), 11.25);
    EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(n, "BHIPRICE")), 10.25);
  }
  EXPECT_FALSE(marked());
  EXPECT_FALSE(fs::exists(company_ / kYizJournal));
  // A second call finds no marker.
  EXPECT_FALSE(CONVYIZFROMDOSTOWIN());
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(1, "BHSPRICE")), 11.25);
}

TEST_F(YizConversion, ABatchHeldElsewhereKeepsTheMarkerAndARerunAddsTheDutyOnlyToIt) {
  mark();
  {
    data::InitArgs shared;
    shared.shared = Usual(true);
    auto other = data::open_table<data::inventory::BATCH>(shared);
    ASSERT_TRUE(other->RLOCK(2));
    const YizResult r = convert_yiz_data();
    other->UNLOCK(2);
    other->CLOSE();
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.batches, 1);
    ASSERT_EQ(r.locked_batches.size(), 1u);
    EXPECT_EQ(r.locked_batches[0], 2);
  }
  EXPECT_TRUE(marked());
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(1, "BHSPRICE")), 11.25);
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(2, "BHSPRICE")), 10.0);
  // The next run converts the batch that was held, and only that one.
  EXPECT_TRUE(CONVYIZFROMDOSTOWIN());
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(1, "BHSPRICE")), 11.25);
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(2, "BHSPRICE")), 11.25);
  EXPECT_DOUBLE_EQ((field<data::inventory::BATCH>(2, "BHIPRICE")), 10.25);
  EXPECT_EQ((field<data::inventory::SIHDR>(1, "SICDISCRT")), 2.5);
  EXPECT_FALSE(marked());
}

}  // namespace
