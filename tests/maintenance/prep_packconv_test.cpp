// The packing slips' credit/debit entries turned into credit/debit notes:
// a "k" note with its lines, stock lines and slip; a note without lines;
// a note whose line another station holds.
#include <gtest/gtest.h>

#include "data/dbfcreate.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "maintenance/startup/packconv.h"
#include "util/strings.h"

#include "maintenance/prep_support.h"

namespace {

using namespace quim;
using namespace quim::maintenance::startup;
using rt::Usual;

class PackingNotes : public test::PreparedShell {
 protected:
  void SetUp() override {
    PreparedShell::SetUp();
    make<data::inventory::CRDRHDR>();
    make<data::inventory::CRDRDTL>();
    make<data::inventory::STOCK>();
    make<data::inventory::PKHDR>();
    make<data::inventory::TAXTYPE>();
    make<data::inventory::BATCH>();
    // An earlier note "o"/"a" 7, the "k" note a/15 with two lines and its
    // slip, and a "k" note b/3 without lines.
    note("o", "a", 7);
    note("k", "a", 15);
    note("k", "b", 3);
    auto l = data::open_table<data::inventory::CRDRDTL>();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(l->APPEND());
      l->FIELDPUT(Usual("CDSERIES"), Usual("k"));
      l->FIELDPUT(Usual("CDSSR"), Usual("a"));
      l->FIELDPUT(Usual("CDSEQNO"), Usual(15));
      l->FIELDPUT(Usual("CDTYPE"), Usual("R"));
      l->FIELDPUT(Usual("CDSICMSR"), Usual("S"));
      l->FIELDPUT(Usual("CDSICMNO"), Usual(44));
      ASSERT_TRUE(l->COMMITANDUNLOCK());
    }
    l->CLOSE();
    auto s = data::open_table<data::inventory::STOCK>();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(s->APPEND());
      s->FIELDPUT(Usual("STSR"), Usual("k"));
      s->FIELDPUT(Usual("STSERIES"), Usual("a"));
      s->FIELDPUT(Usual("STSEQNO"), Usual(15));
      s->FIELDPUT(Usual("STPDCODE"), Usual(i ? "P2" : "P1"));
      ASSERT_TRUE(s->COMMITANDUNLOCK());
    }
    s->CLOSE();
    auto p = data::open_table<data::inventory::PKHDR>();
    ASSERT_TRUE(p->APPEND());
    p->FIELDPUT(Usual("PHSERIES"), Usual("a"));
    p->FIELDPUT(Usual("PHSEQNO"), Usual(15));
    ASSERT_TRUE(p->COMMITANDUNLOCK());
    p->CLOSE();
  }
  void note(const char* series, const char* ssr, int no) {
    auto h = data::open_table<data::inventory::CRDRHDR>();
    ASSERT_TRUE(h->APPEND());
    h->FIELDPUT(Usual("CHSERIES"), Usual(series));
    h->FIELDPUT(Usual("CHSSR"), Usual(ssr));
    h->FIELDPUT(Usual("CHSEQNO"), Usual(no));
    h->FIELDPUT(Usual("CHDATE"), Usual(rt::Date::from_ymd(2013, 5, 2)));
    h->FIELDPUT(Usual("CHSTOCKIST"), Usual("C001"));
    ASSERT_TRUE(h->COMMITANDUNLOCK());
    h->CLOSE();
  }
  // Field texts of a record, trimmed and joined by "/".
  template <class T>
  std::string row(std::int64_t recno, std::initializer_list<const char*> fields) {
    auto t = data::open_table<T>();
    t->GOTO(recno);
    std::string out;
    for (const char* f : fields) {
      const Usual v = t->FIELDGET(Usual(f));
      if (!out.empty()) out += "/";
      out += v.is_string() ? util::trim(v.str())
             : v.is_logic() ? (v.as_logic() ? "T" : "F")
             : v.is_date()  ? v.as_date().dtoc()
                            : std::to_string(static_cast<long>(util::field_number(v)));
    }
    t->CLOSE();
    return out;
  }
  test::NoLockPause no_pause_;
};

TEST_F(PackingNotes, AKNoteBecomesTheNextNoteOfItsSubSeriesWithItsLinesStockAndSlip) {
  const PackConversion r = convert_packing_notes();
  for (const std::string& s : r.skipped) ADD_FAILURE() << s;
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(r.marked, 1);    // b/3 has no lines ...
  EXPECT_EQ(r.unmarked, 1);  // ... and no slip lines either: back to "k"
  using data::inventory::CRDRDTL;
  using data::inventory::CRDRHDR;
  EXPECT_EQ(row<CRDRHDR>(2, {"CHSERIES", "CHSSR", "CHSEQNO", "CHREFNO", "CHADJ", "CHPOSTING"}),
            "o/a/8/Challan No. 15/T/F");
  EXPECT_EQ(row<CRDRHDR>(2, {"CHREFDATE"}), row<CRDRHDR>(2, {"CHDATE"}));
  EXPECT_EQ(row<CRDRHDR>(3, {"CHSERIES", "CHSSR", "CHSEQNO"}), "k/b/3");
  for (std::int64_t n = 1; n <= 2; ++n) {
    EXPECT_EQ(row<CRDRDTL>(n, {"CDSERIES", "CDSSR", "CDSEQNO", "CDSICMSR", "CDSICMNO"}), "o/a/8//0");
    EXPECT_EQ(row<data::inventory::STOCK>(n, {"STSR", "STSERIES", "STSEQNO"}), "o/a/8");
  }
  EXPECT_EQ(row<data::inventory::PKHDR>(1, {"PHCRDRSR", "PHCRDRNO", "PHCRDRSSR"}), "o/8/a");
  // A second run finds nothing left to convert.
  const PackConversion again = convert_packing_notes();
  EXPECT_EQ(again.converted, 0);
  EXPECT_EQ(row<CRDRHDR>(2, {"CHSERIES", "CHSEQNO"}), "o/8");
}

TEST_F(PackingNotes, ANoteWithALineHeldElsewhereIsLeftWholeAndNamed) {
  data::InitArgs shared;
  shared.shared = Usual(true);
  auto other = data::open_table<data::inventory::CRDRDTL>(shared);
  ASSERT_TRUE(other->RLOCK(2));
  const PackConversion r = convert_packing_notes();
  other->UNLOCK(2);
  other->CLOSE();
  EXPECT_EQ(r.converted, 0);
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_NE(r.skipped[0].find("ka 15"), std::string::npos) << r.skipped[0];
  using data::inventory::CRDRDTL;
  using data::inventory::CRDRHDR;
  EXPECT_EQ(row<CRDRHDR>(2, {"CHSERIES", "CHSSR", "CHSEQNO"}), "k/a/15");
  for (std::int64_t n = 1; n <= 2; ++n) {
    EXPECT_EQ(row<CRDRDTL>(n, {"CDSERIES", "CDSEQNO"}), "k/15");
    EXPECT_EQ(row<data::inventory::STOCK>(n, {"STSR", "STSEQNO"}), "k/15");
  }
  EXPECT_EQ(row<data::inventory::PKHDR>(1, {"PHCRDRNO"}), "0");
  // Once the line is free the note converts whole.
  EXPECT_EQ(convert_packing_notes().converted, 1);
  EXPECT_EQ(row<CRDRHDR>(2, {"CHSERIES", "CHSEQNO"}), "o/8");
}

}  // namespace
