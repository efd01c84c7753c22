// The batch checks, the strip and tablet pairs and the pending orders'
// due quantities, each on a small company.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/validation/batchchecks.h"
#include "maintenance/validation/pendorder.h"
#include "maintenance/validation/stripqty.h"
#include "platform/gui/window.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/company.h"

namespace quim::maintenance::validation {
namespace {

using rt::Usual;
using test::Values;

data::OpenedTable<data::DBFSERVER>* opened(const char* cls, const char* order = nullptr) {
  data::OpenAs how;
  how.order = order ? Usual(order) : Usual(0);
  return new data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(cls), data::unopened()), how);
}

void put(const char* cls, const Values& v) {
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> t(opened(cls));
  test::add(**t, v);
}

// Every visible row of a table in record order, each as the values of `fields`.
std::vector<std::vector<Usual>> rows_of(const char* cls, std::vector<const char*> fields) {
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> t(opened(cls));
  std::vector<std::vector<Usual>> out;
  for ((*t)->GOTOP(); !(*t)->EOF_(); (*t)->SKIP()) {
    std::vector<Usual> r;
    for (const char* f : fields) r.push_back((*t)->FIELDGET(Usual(f)));
    out.push_back(r);
  }
  return out;
}

std::string text(const Usual& v) { return v.is_string() ? util::rtrim(v.as_string()) : std::string(); }
double num(const Usual& v) { return v.is_number() ? v.as_double() : -99999; }

// ---------------------------------------------------------------- strips and tablets

TEST(StripTablets, PairsAreBroughtIntoNormalForm) {
  struct Case {
    long strips, tablets;
    double factor;
    bool done;
    long want_strips, want_tablets;
  } cases[] = {
      {2, 25, 10, true, 4, 5},      {0, -25, 10, true, -2, -5}, {3, -5, 10, true, 2, 5},
      {5, 0, 10, false, 5, 0},      {5, 0, 0, false, 5, 0},     {5, 0, -3, false, 5, 0},
      {-1, 3, 10, true, 0, -7},     {0, 10, 10, true, 1, 0},    {4, -40, 10, true, 0, 0},
  };
  util::BoxRecorder boxes;
  for (const Case& c : cases) {
    long s = c.strips, t = c.tablets;
    EXPECT_EQ(NCONV_STRIP_TABU("", s, t, c.factor), c.done) << c.strips << "/" << c.tablets << "/" << c.factor;
    EXPECT_EQ(s, c.want_strips) << c.strips << "/" << c.tablets << "/" << c.factor;
    EXPECT_EQ(t, c.want_tablets) << c.strips << "/" << c.tablets << "/" << c.factor;
  }
  EXPECT_TRUE(boxes.boxes().empty());  // no tablets: never a question of the factor
}

TEST(StripTablets, ABadFactorIsShownAndChangesNothing) {
  util::BoxRecorder boxes;
  long s = 1, t = 3;
  EXPECT_FALSE(NCONV_STRIP_TABU("", s, t, 0.0));
  EXPECT_EQ(s, 1);
  EXPECT_EQ(t, 3);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Error");
  EXPECT_EQ(boxes.boxes()[0].text, "Convfactor Factor    0is negative or zero.");
}

TEST(StripTablets, TheFactorComesFromTheProductAndTheFieldsAreWrittenBackWhole) {
  test::Company co;
  co.make({"PRODUCT", "BATCH"});
  put("PRODUCT", {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Tabs")}, {"PDLOWUNIT", Usual(10)}});
  put("PRODUCT", {{"PDCODE", Usual("P0")}, {"PDNAME", Usual("Zero")}, {"PDLOWUNIT", Usual(0)}});
  util::BoxRecorder boxes;
  long s = 2, t = 25;
  EXPECT_TRUE(NCONV_STRIP_TABU(" P1 ", s, t));
  EXPECT_EQ(s, 4);
  EXPECT_EQ(t, 5);
  s = 2, t = 25;
  EXPECT_FALSE(NCONV_STRIP_TABU("P9", s, t));  // not in the master: silently left
  EXPECT_FALSE(NCONV_STRIP_TABU("P", s, t));   // a code that only begins like one
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(NCONV_STRIP_TABU("P0", s, t));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Convfactor Factor    0of Product (P0          ) is negative or zero.");
  EXPECT_EQ(s, 2);
  EXPECT_EQ(t, 25);

  put("BATCH", {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHCURQTY", Usual(3)}, {"BHCURQTY2", Usual(-5)}});
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> b(opened("BATCH"));
  (*b)->GOTOP();
  ASSERT_TRUE((*b)->RECLOCK());
  EXPECT_TRUE(FCONV_STRIP_TAB("P1", "BHCURQTY", "BHCURQTY2", std::nullopt, **b));
  ASSERT_TRUE((*b)->COMMITANDUNLOCK());
  EXPECT_EQ(num((*b)->FIELDGET(Usual("BHCURQTY"))), 2);
  EXPECT_EQ(num((*b)->FIELDGET(Usual("BHCURQTY2"))), 5);
}

// ---------------------------------------------------------------- duplicate batches

class BatchCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    co_.make({"PRODUCT", "BATCH", "EXBATCH", "STOCK", "CRDRDTL", "CR2DTL", "PORDER"});
    put("PRODUCT", {{"PDCODE", Usual("P")}, {"PDNAME", Usual("Tabs")}, {"PDSTXSEQNO", Usual("ST1")},
                    {"PDPTXSEQNO", Usual("PT1")}, {"PDGPCODE", Usual("G1")}});
  }
  static void batch(const char* table, const char* code, const char* no, double op, double opfr,
                    rt::Date expiry = {}, double mrp = 0, double lot = 0) {
    put(table, {{"BHPDCODE", Usual(code)}, {"BHNO", Usual(no)}, {"BHOPQTY", Usual(op)}, {"BHOPFRQTY", Usual(opfr)},
                {"BHEXPIRY", Usual(expiry)}, {"BHSTOCKDT", Usual(expiry)}, {"BHMRP", Usual(mrp)}, {"BHSPRICE", Usual(mrp / 2)},
                {"BHBOXSIZE", Usual(1)}, {"LOTNO", Usual(lot)}});
  }
  test::Company co_;
};

TEST_F(BatchCompany, DuplicatesAreMergedIntoTheFirstRowOfTheirRun) {
  batch("BATCH", "P", "X", 10, 1);
  batch("BATCH", "P", "X", 5, 0);
  batch("BATCH", "P", "X", 2, 0.5);
  batch("BATCH", "P", " X", 7, 0);  // a leading blank: not the same batch here
  batch("BATCH", "P", "Y", 4, 0);
  reposting::RepairLog log("test");
  BatchCheckReport report;
  report.log = &log;
  EXPECT_TRUE(CHECKDUPLICATEBH(report));
  const auto rows = rows_of("BATCH", {"BHNO", "BHOPQTY", "BHOPFRQTY"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(text(rows[0][0]), "X");
  EXPECT_EQ(num(rows[0][1]), 17);
  EXPECT_DOUBLE_EQ(num(rows[0][2]), 1.5);
  EXPECT_EQ(text(rows[1][0]), " X");
  EXPECT_EQ(num(rows[1][1]), 7);
  EXPECT_EQ(text(rows[2][0]), "Y");
  EXPECT_EQ(log.changed_count(), 2);
}

TEST_F(BatchCompany, ExpiryBatchesMergeOnlyWhenNextToEachOtherInExpiryOrder) {
  batch("EXBATCH", "P", "X", 3, 0, test::ymd(2026, 1, 1));
  batch("EXBATCH", "P", "X", 4, 0, test::ymd(2026, 6, 1));
  batch("EXBATCH", "Q", "X", 1, 0, test::ymd(2026, 1, 1));
  batch("EXBATCH", "Q", "Z", 1, 0, test::ymd(2026, 3, 1));  // lies between Q's two X rows
  batch("EXBATCH", "Q", "X", 2, 0, test::ymd(2026, 6, 1));
  EXPECT_TRUE(CHECKDUPLICATEBH());
  const auto rows = rows_of("EXBATCH", {"BHPDCODE", "BHNO", "BHOPQTY"});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(num(rows[0][2]), 7);  // P's two rows merged into the earlier-dated
  EXPECT_EQ(num(rows[1][2]), 1);
  EXPECT_EQ(num(rows[3][2]), 2);  // Q's rows kept apart
}

TEST_F(BatchCompany, TheTaskJobHintsAtTheValidationThatIsNotPartOfTheRun) {
  batch("BATCH", "P", "X", 1, 0);
  batch("BATCH", "P", "X", 1, 0);
  batch("EXBATCH", "P", "X", 1, 0);
  batch("EXBATCH", "P", "X", 1, 0);
  struct Run {
    bool bal, exbal;
    std::vector<std::string> hints;
  };
  for (const Run& run : {Run{false, true, {kRerunItemBalance}}, Run{true, false, {kRerunExpiryBalance}}}) {
    SCOPED_TRACE(run.bal);
    std::unique_ptr<data::OpenedTable<data::DBFSERVER>> b(opened("BATCH", "BH_PB")), x(opened("EXBATCH", "BH_PB"));
    util::BoxRecorder boxes;
    std::vector<std::string> messages;
    BatchCheckReport report;
    report.message = [&](std::string_view t) { messages.emplace_back(t); };
    check_duplicate_batches(**b, **x, run.bal, run.exbal, report);
    std::vector<std::string> shown;
    for (const auto& box : boxes.boxes()) shown.push_back(box.text);
    EXPECT_EQ(shown, run.hints);
    EXPECT_EQ(messages, std::vector<std::string>{"Please Wait ... Checking Duplicate Batch No."});
    b.reset();
    x.reset();
    batch("BATCH", "P", "X", 1, 0);  // new duplicates for the next run
    batch("EXBATCH", "P", "X", 1, 0);
  }
}

TEST_F(BatchCompany, EmptyAndOneRowTablesAreLeftAlone) {
  EXPECT_TRUE(CHECKDUPLICATEBH());
  batch("BATCH", "P", "X", 1, 0);
  EXPECT_TRUE(CHECKDUPLICATEBH());
  EXPECT_EQ(rows_of("BATCH", {"BHNO"}).size(), 1u);
}

// ---------------------------------------------------------------- batch numbers

TEST_F(BatchCompany, StockLinesFindTheirBatchAndEmptyLinesGo) {
  batch("BATCH", "P", "OLD", 0, 0, test::ymd(2027, 1, 1), 40, 123456);
  auto line = [](const char* sr, long seq, const char* no, double in, double out, double lot = 0) {
    put("STOCK", {{"STSR", Usual(sr)}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(seq)}, {"STPDCODE", Usual("P")},
                  {"STBHNO", Usual(no)}, {"STQTYIN", Usual(in)}, {"STQTYOUT", Usual(out)}, {"STBOXSIZE", Usual(1)},
                  {"STLOTNO", Usual(lot)}});
  };
  line("S", 1, "OLD", 0, 0);     // nothing at all: deleted
  line("S", 2, "NEWB", 0, 5);    // only ordered: kept, batch not checked, but its bar code... none
  line("S", 3, "OLD", 0, 5);     // only ordered: bar code filled
  line("P", 4, "NEW1", 10, 0);   // a batch missing from BATCH
  line("B", 5, "BRK", 2, 0);     // breakage: missing from both
  line("S", 6, "  OLD", 1, 0);   // leading blanks find the batch
  reposting::RepairLog log("test");
  BatchCheckReport report;
  report.log = &log;
  const BatchNumberOutcome out = CHECKBHNO(report);
  EXPECT_EQ(out.deleted, 1);
  EXPECT_EQ(out.added, 3);  // NEW1 and BRK in BATCH, BRK in EXBATCH
  EXPECT_EQ(out.left, 0);

  const auto stock = rows_of("STOCK", {"STSEQNO", "STLOTNO"});
  ASSERT_EQ(stock.size(), 5u);
  EXPECT_EQ(num(stock[0][0]), 2);
  EXPECT_EQ(num(stock[1][1]), 123456);  // line 3: the batch's bar code
  const auto batches = rows_of("BATCH", {"BHNO", "BHMRP", "BHSTXSEQNO", "BHMFGCD", "BHEXPIRY"});
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(text(batches[1][0]), "BRK");  // stock lines are walked in document order: "B" first
  EXPECT_EQ(text(batches[2][0]), "NEW1");
  EXPECT_EQ(num(batches[2][1]), 40);  // the product's latest batch's prices
  EXPECT_EQ(text(batches[2][2]), "ST1");
  EXPECT_EQ(text(batches[2][3]), "G1");
  EXPECT_TRUE(rt::date_or_empty(batches[2][4]).empty());
  const auto ex = rows_of("EXBATCH", {"BHNO", "BHMRP"});
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(text(ex[0][0]), "BRK");
  EXPECT_EQ(num(ex[0][1]), 40);  // from the BATCH row just made
}

TEST_F(BatchCompany, NoteLinesOfExpiryAndBreakageFindTheirBatchInTheExpiryTable) {
  batch("BATCH", "P", "INB", 0, 0, test::ymd(2027, 3, 1), 60);
  batch("EXBATCH", "P", "  OLDX", 0, 0, test::ymd(2026, 1, 1), 20);
  auto note = [](const char* type, double qty, const char* no, rt::Date expiry) {
    put("CRDRDTL", {{"CDSERIES", Usual("o")}, {"CDSEQNO", Usual(7)}, {"CDTYPE", Usual(type)}, {"CDQTY", Usual(qty)},
                    {"CDPDCODE", Usual("P")}, {"CDBHNO", Usual(no)}, {"CDBOXSIZE", Usual(1)}, {"CDEXPIRY", Usual(expiry)}});
  };
  note("E", 2, "INB", test::ymd(2025, 1, 1));    // only in BATCH: its prices and expiry
  note("B", 1, "NOWH", test::ymd(2025, 5, 1));   // nowhere: the latest EXBATCH's prices, the line's expiry
  note("C", 1, " SKIP", {});                     // another category: skipped, blanks and all
  note("E", 0, " ZERO", {});                     // no quantity: skipped
  note("E", 1, " OLDX", {});                     // blanks trimmed; found, and the batch row trimmed too
  std::vector<std::string> messages;
  BatchCheckReport report;
  report.message = [&](std::string_view t) { messages.emplace_back(t); };
  const BatchNumberOutcome out = check_batch_numbers(report);
  EXPECT_EQ(out.added, 2);
  EXPECT_EQ(out.trimmed, 2);
  const auto ex = rows_of("EXBATCH", {"BHNO", "BHMRP", "BHEXPIRY"});
  ASSERT_EQ(ex.size(), 3u);
  EXPECT_EQ(text(ex[0][0]), "OLDX");
  EXPECT_EQ(text(ex[1][0]), "INB");
  EXPECT_EQ(num(ex[1][1]), 60);
  EXPECT_EQ(rt::date_or_empty(ex[1][2]), test::ymd(2027, 3, 1));
  EXPECT_EQ(text(ex[2][0]), "NOWH");
  EXPECT_EQ(num(ex[2][1]), 20);
  EXPECT_EQ(rt::date_or_empty(ex[2][2]), test::ymd(2025, 5, 1));
  const auto lines = rows_of("CRDRDTL", {"CDBHNO"});
  EXPECT_EQ(text(lines[2][0]), " SKIP");
  EXPECT_EQ(text(lines[3][0]), " ZERO");
  EXPECT_EQ(text(lines[4][0]), "OLDX");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Checking Batch No.");
  EXPECT_EQ(messages[1], "Checking Batch No. in CrDrnotes");
  EXPECT_EQ(messages[2], "Added in Batch No. table: INB        of P            found in o000007");
}

// ---------------------------------------------------------------- pending orders

class PendingOrders : public BatchCompany {
 protected:
  static void stock(const char* sr, long seq, long oseq, double out, double in, double free) {
    put("STOCK", {{"STSR", Usual(sr)}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(seq)}, {"STOSEQNO", Usual(oseq)},
                  {"STPDCODE", Usual("P")}, {"STQTYOUT", Usual(out)}, {"STQTYIN", Usual(in)}, {"STFREEQTY", Usual(free)}});
  }
  static void order(long seq, const char* sr, long inv, double cancel, double due = 0) {
    put("PORDER", {{"POSEQNO", Usual(seq)}, {"POINVSR", Usual(sr)}, {"POINVNO", Usual(inv)},
                   {"POCANCLQTY", Usual(cancel)}, {"PODUEQTY", Usual(due)}});
  }
  static std::vector<double> dues() {
    std::vector<double> out;
    for (const auto& r : rows_of("PORDER", {"PODUEQTY"})) out.push_back(num(r[0]));
    return out;
  }
};

TEST_F(PendingOrders, DueQuantitiesAreTheOrderLessWhatOtherDocumentsDelivered) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> later;  // {entry number, charged, free}
    double due;
  } cases[] = {
      {"two deliveries", {{20, 30, 2.5}, {21, 20, 0}}, 38},
      {"the first reaches the due quantity", {{20, 95, 0}, {21, 20, 0}}, -5},
      {"same entry number never counts", {{10, 30, 0}, {21, 5, 0}}, 85},
      {"a delivery stored before the order counts too", {{3, 40, 0}}, 50},
      {"nothing delivered", {}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Company co;
    co.make({"STOCK", "PORDER"});
    stock("S", 10, 5, 100, 0, 0);  // the order's own line
    stock("S", 10, 6, 50, 0, 0);   // another order's line in the same document
    for (const auto& l : c.later) stock("S", static_cast<long>(l[0]), 5, 0, l[1], l[2]);
    order(5, "SA", 10, 10);
    const PendingOrderOutcome out = validate_pending_orders();
    EXPECT_EQ(dues(), std::vector<double>{c.due});
    EXPECT_EQ(out.changed, 1);
  }
}

TEST_F(PendingOrders, LinesWithoutNumberGoAndLinesWithoutDocumentStay) {
  stock("S", 10, 5, 100, 0, 0);
  order(0, "SA", 10, 0, 7);  // no sequence number: deleted though it names a document
  order(5, "  ", 10, 0, 7);  // no document series: kept as it is
  order(6, "SA", 0, 0, 8);   // no document number: kept
  order(9, "SA", 10, 0, 9);  // its document holds no line of it: kept
  reposting::RepairLog log("test");
  const PendingOrderOutcome out = validate_pending_orders(&log);
  EXPECT_EQ(out.deleted, 1);
  EXPECT_EQ(out.changed, 0);
  EXPECT_EQ(dues(), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(log.changed_count(), 1);
}

TEST_F(PendingOrders, TheWindowAsksFirstAndEndsWithCompleted) {
  stock("S", 10, 5, 100, 0, 0);
  order(5, "SA", 10, 0, 0);
  POBALVALID task;
  {
    util::BoxRecorder boxes({false});
    EXPECT_FALSE(task.SHOW(nullptr));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Pending Order Validation");
    EXPECT_EQ(boxes.boxes()[0].text, "Do You Want To Validate Pending Orders ?");
  }
  EXPECT_EQ(dues(), std::vector<double>{0});
  util::BoxRecorder boxes({true});
  EXPECT_TRUE(task.SHOW(nullptr));
  EXPECT_EQ(dues(), std::vector<double>{100});
}

}  // namespace
}  // namespace quim::maintenance::validation
