// The stock posting, checks and queries of credit/debit-note lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/exbatch.h"
#include "data/inventory/stock/stkloc.h"
#include "data/inventory/stock/stockrules.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "inventory/tablechecks.h"
#include "util/messages.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::add;
using test::in_order;
using test::Values;
using test::ymd;

struct NoteLine {
  const char* series = "o";
  long number = 1;
  const char* type = "R";
  double qty = 0;
  const char* code = "A1";
  const char* batch = "B1";
  Values more = {};
};

// Product A1 with batch B1 (10 in stock, 1 of it free) and the same batch
// among the expired goods; several locations in use.
class NoteLines : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.sys().MULTIGODOWN = true;
    folder.sys().STOCKCTRL = "1";
    folder.check({"PRODUCT", "BATCH", "EXBATCH", "STKLOC", "CRDRDTL", "CR2DTL"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    add(*products, {{"PDCODE", Usual("A1")}, {"PDCURQTY", Usual(10.0)}, {"PDCURFRQTY", Usual(1.0)}});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    expired = data::open_table<EXBATCH>(in_order(Usual("BH_PB")));
    NewBatch v;
    v.box_size = 10;
    ASSERT_TRUE(batches->ADDNEWBATCH("A1", "B1", v));
    batches->FIELDPUT(Usual("BHCURQTY"), Usual(10.0));
    batches->FIELDPUT(Usual("BHCURFRQTY"), Usual(1.0));
    ASSERT_TRUE(batches->COMMITANDUNLOCK());
    ASSERT_TRUE(expired->ADDNEWBATCH("A1", "B1", v));
    lines = data::open_table<CRDRDTL>(in_order(Usual("CD_NO")));
  }
  std::int64_t line(const NoteLine& l) {
    Values v = {{"CDSERIES", Usual(l.series)}, {"CDSSR", Usual("A")},
                {"CDSEQNO", Usual(l.number)},  {"CDTYPE", Usual(l.type)},
                {"CDQTY", Usual(l.qty)},       {"CDPDCODE", Usual(l.code)},
                {"CDBHNO", Usual(l.batch)},    {"CDDATE", Usual(ymd(2024, 5, 1))}};
    v.insert(v.end(), l.more.begin(), l.more.end());
    add(*lines, v);
    return lines->RECNO();
  }
  // {batch, batch free, product, product free, location, expired batch}.
  std::vector<double> figures() {
    batches->SEEKBATCH("A1          ", "B1");
    expired->SEEKBATCH("A1          ", "B1");
    products->SEEK(Usual("A1"));
    return {num(*batches, "BHCURQTY"),    num(*batches, "BHCURFRQTY"), num(*products, "PDCURQTY"),
            num(*products, "PDCURFRQTY"), location_quantity(),         num(*expired, "BHCURQTY")};
  }
  double location_quantity() {
    rt::Ref<STKLOC> rows = data::open_table<STKLOC>();
    double q = 0;
    for (rows->GOTOP(); !rows->EOF_(); rows->SKIP())
      if (util::trim(txt(*rows, "LCLOCCODE")) == "01" && util::trim(txt(*rows, "LCPDCODE")) == "A1")
        q += num(*rows, "CURQTY");
    return q;
  }
  bool post(std::int64_t recno, bool reverse = false, int option = 1, const char* location = "01") {
    lines->GOTO(recno);
    return lines->UPDATESTOCKFORONEREC(reverse, option, products.get(), batches.get(), expired.get(),
                                       location);
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<PRODUCT> products;
  rt::Ref<BATCH> batches;
  rt::Ref<EXBATCH> expired;
  rt::Ref<CRDRDTL> lines;
};

TEST_F(NoteLines, AReturnPostedAndTakenBackLeavesEveryFigureAsItWas) {
  // Scheme 10 + 1 on 22 returned: 2 of them free.
  const auto r = line({"o", 1, "R", 22, "A1", "B1", {{"CDBASEQTY", Usual(10)}, {"CDFREEQTY", Usual(1)}}});
  const std::vector<double> before = figures();
  EXPECT_TRUE(post(r));
  EXPECT_EQ(figures(), (std::vector<double>{32, 3, 32, 3, 22, 0}));
  EXPECT_TRUE(post(r, true));
  EXPECT_EQ(figures(), before);

  // A replacement given takes goods out; a converted line moves nothing.
  const auto m = line({"o", 1, "M", 4});
  EXPECT_TRUE(post(m));
  EXPECT_EQ(figures()[0], 6);
  const auto converted = line({"o", 1, "R", 5, "A1", "B1", {{"CDPHSEQNO", Usual(7)}}});
  EXPECT_TRUE(post(converted));
  EXPECT_EQ(figures()[0], 6);
}

TEST_F(NoteLines, ExpiryAndBreakageGoToTheExpiredBatchAsDecimalBoxes) {
  struct Case {
    int option;
    double change;
  } cases[] = {{4, -2}, {1, 2}, {3, 2}};
  // One box and five loose units of a strip of five: two boxes.
  const auto e = line({"t", 1, "E", 1.05, "A1", "B1", {{"CDLOWUNIT", Usual(5)}}});
  for (const Case& c : cases) {
    const double before = figures()[5];
    EXPECT_TRUE(post(e, false, c.option));
    EXPECT_DOUBLE_EQ(figures()[5] - before, c.change) << c.option;
    EXPECT_EQ(figures()[0], 10) << c.option;  // the saleable batch stays
  }
}

TEST_F(NoteLines, OnANoteAgainstAnInvoiceOnlyItsOwnInvoiceLinesAndReplacementsMoveStock) {
  struct Case {
    const char* type;
    const char* adjusted;  // the invoice kind letter the line is set off against
    double change;
  } cases[] = {{"R", "", 0}, {"R", "C", 2}, {"R", "S", 0}, {"M", "", -2}, {"T", "S", 2}};
  for (const Case& c : cases) {
    const auto r = line({"c", 1, c.type, 2, "A1", "B1", {{"CDSICMSR", Usual(c.adjusted)}}});
    const double before = figures()[0];
    EXPECT_TRUE(post(r, false, 2));
    EXPECT_EQ(figures()[0] - before, c.change) << c.type << " against '" << c.adjusted << "'";
  }
}

TEST_F(NoteLines, WithoutStockControlNothingIsPosted) {
  const auto r = line({"o", 1, "R", 5});
  folder.sys().STOCKCTRL = "3";
  EXPECT_TRUE(post(r));
  EXPECT_EQ(figures()[0], 10);
  folder.sys().STOCKCTRL = "4";
  EXPECT_TRUE(post(r));
  EXPECT_EQ(figures()[0], 15);
}

TEST_F(NoteLines, AMissingOrHeldRowPostsNothingOfTheLineAndSaysWhich) {
  const auto first = line({"o", 1, "R", 3});
  ASSERT_TRUE(post(first));  // makes the location row
  const std::vector<double> before = figures();
  auto& pause = data::server_services().lock_pause;
  auto old_pause = pause;
  pause = [](std::chrono::milliseconds) {};
  struct Case {
    const char* table;
    std::int64_t recno;
    const char* named;
  } cases[] = {{"BATCH", 1, "batch row"}, {"PRODUCT", 1, "product row"}, {"STKLOC", 1, "location stock"}};
  const auto r = line({"o", 1, "R", 5});
  for (const Case& c : cases) {
    test::OtherStation other(c.table, c.recno);
    ASSERT_TRUE(other.locked()) << c.table;
    lines->GOTO(r);
    std::string why;
    EXPECT_FALSE(
        lines->UPDATESTOCKFORONEREC(false, 1, products.get(), batches.get(), expired.get(), "01", &why))
        << c.table;
    EXPECT_NE(why.find(c.named), std::string::npos) << why;
    EXPECT_NE(why.find("A1"), std::string::npos) << why;
    EXPECT_EQ(figures(), before) << c.table;
  }
  pause = old_pause;

  // A batch the table lacks.
  const auto unknown = line({"o", 1, "R", 5, "A1", "B9"});
  EXPECT_FALSE(post(unknown));
  EXPECT_EQ(figures(), before);
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("not found"), std::string::npos);
}

TEST_F(NoteLines, TwoStationsPostingAtOnceLoseNoQuantity) {
  const auto r = line({"o", 1, "R", 1});
  constexpr int kPosts = 40;
  // Each station opens the tables itself; this process keeps none open
  // while they run.
  products = nullptr;
  batches = nullptr;
  expired = nullptr;
  lines = nullptr;
  auto station = [&] {
    auto& pause = data::server_services().lock_pause;
    pause = [](std::chrono::milliseconds) { ::usleep(1000); };
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    expired = data::open_table<EXBATCH>(in_order(Usual("BH_PB")));
    lines = data::open_table<CRDRDTL>(in_order(Usual("CD_NO")));
    int done = 0;
    for (int i = 0; i < kPosts; ++i) done += post(r) ? 1 : 0;
    return done;
  };
  std::vector<pid_t> pids;
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(station());
    pids.push_back(pid);
  }
  int posted = 0;
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_GT(WEXITSTATUS(status), 0);
    posted += WEXITSTATUS(status);
  }
  products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
  batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  expired = data::open_table<EXBATCH>(in_order(Usual("BH_PB")));
  // Each answer true is a whole posting; every refused one posted nothing.
  const std::vector<double> after = figures();
  EXPECT_EQ(after[0], 10 + posted);
  EXPECT_EQ(after[2], 10 + posted);
  EXPECT_EQ(after[4], posted);
}

TEST_F(NoteLines, TakingANotesReturnsOutAgainTestsEachBatchOnItsSum) {
  // Two lines of 6 of one batch: 12 out of the 10 in stock.
  line({"o", 3, "R", 6});
  line({"o", 3, "R", 6});
  line({"o", 4, "R", 6});
  line({"o", 5, "M", 50});  // goods that went out are never tested
  line({"o", 6, "R", 50, "A1", "B1", {{"CDPHSEQNO", Usual(9)}}});
  struct Case {
    long note;
    const char* control;
    bool negative_billing;
    bool refused;
  } cases[] = {{3, "1", false, true},  {4, "1", false, false}, {5, "1", false, false}, {6, "1", false, false},
               {3, "3", false, false}, {3, "4", false, false}, {3, "1", true, false}};
  for (const Case& c : cases) {
    folder.sys().STOCKCTRL = c.control;
    folder.sys().STFALLOW = c.negative_billing;
    lines->GOTO(1);
    const auto refused = lines->note_stock_refusal("o", c.note, *products, batches.get(), "01", "A");
    EXPECT_EQ(refused.has_value(), c.refused) << c.note << " " << c.control;
    EXPECT_EQ(lines->RECNO(), 1) << c.note;
  }
  folder.sys().STOCKCTRL = "1";
  folder.sys().STFALLOW = false;
  util::BoxRecorder boxes;
  EXPECT_FALSE(inventory::CHECKNEWSTOCK(*lines, "o", 3, *products, batches.get(), "01", "A"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("negative"), std::string::npos);
}

TEST_F(NoteLines, PendingNotesAndTheInvoicesTheyAreAdjustedAgainst) {
  auto adjusted = [](const char* kind, const char* series, long number) {
    return Values{{"CDSICMSR", Usual(kind)}, {"CDSICMSERI", Usual(series)}, {"CDSICMNO", Usual(number)}};
  };
  // Note 1: three lines against one invoice. Note 2: one direct line before
  // two invoices. Note 3: all direct.
  for (int i = 0; i < 3; ++i) line({"c", 1, "R", 1, "A1", "B1", adjusted("C", "A", 12)});
  line({"c", 2, "R", 1, "A1", "B1", adjusted("C", "A", 12)});
  line({"c", 2, "R", 1});
  line({"c", 2, "R", 1, "A1", "B1", adjusted("C", "B", 15)});
  line({"c", 3, "R", 1});
  struct Case {
    long note;
    bool ask_partly;
    bool pending, partly;
    const char* invoices;
  } cases[] = {{1, true, false, false, "CA000012,"},
               {2, true, true, true, "CA000012,CB000015,"},
               {2, false, true, false, "CA000012,"},  // the scan stops at the direct line
               {3, true, true, false, ""},
               {9, true, false, false, ""}};
  for (const Case& c : cases) {
    bool partly = true;
    std::string invoices = "stale";
    EXPECT_EQ(lines->ISPENDING("c", c.note, c.ask_partly ? &partly : nullptr, invoices, "A"), c.pending)
        << c.note;
    if (c.ask_partly) EXPECT_EQ(partly, c.partly) << c.note;
    EXPECT_EQ(invoices, c.invoices) << c.note;
  }
  bool direct = true;
  EXPECT_EQ(lines->SICMNODIRECT("c", 1, direct, "A"), "CA000012,CA000012,CA000012");
  EXPECT_FALSE(direct);
  EXPECT_EQ(lines->SICMNODIRECT("c", 2, direct, "A"), "CA000012,CB000015");
  EXPECT_TRUE(direct);
  EXPECT_EQ(lines->SICMNODIRECT("c", 3, direct, "A"), "");
  EXPECT_FALSE(direct);  // no adjusted line at all
  EXPECT_EQ(lines->ALLCRDRNOARRAYOFINVOICE("C", 12, "A"), (std::vector<std::string>{"cA000001", "cA000002"}));
  EXPECT_TRUE(lines->ALLCRDRNOARRAYOFINVOICE("C", 99, "A").empty());
}

TEST_F(NoteLines, SupplierNotesListInvoicesWithoutTheirSeries) {
  rt::Ref<CR2DTL> supplier = data::open_table<CR2DTL>(in_order(Usual("CD_NO")));
  for (const char* series : {"A", "B"})
    add(*supplier, {{"CDSERIES", Usual("p")},
                    {"CDSSR", Usual("A")},
                    {"CDSEQNO", Usual(4)},
                    {"CDTYPE", Usual("N")},
                    {"CDSICMSR", Usual("P")},
                    {"CDSICMSERI", Usual(series)},
                    {"CDSICMNO", Usual(31)}});
  bool partly = true;
  std::string invoices;
  EXPECT_FALSE(supplier->ISPENDINGRET("p", 4, &partly, invoices, "A"));
  EXPECT_EQ(invoices, "P000031,");
  EXPECT_FALSE(partly);
  EXPECT_EQ(supplier->ALLCRDRNOARRAYOFINVOICE("P", 31, "B"), (std::vector<std::string>{"pA000004"}));
}

TEST_F(NoteLines, NoteAmountsAccountLinesAndReplacements) {
  auto against = [](Values v) {
    v.insert(v.end(), {{"CDSICMSR", Usual("C")}, {"CDSICMSERI", Usual("A")}, {"CDSICMNO", Usual(12)}});
    return v;
  };
  line({"m", 1, "R", 1, "A1", "B1", against({{"CDAMOUNT", Usual(100.0)}})});
  const auto repl = line({"m", 1, "M", 1, "A1", "B1", against({{"CDAMOUNT", Usual(40.0)}})});
  line({"m", 2, "C", 0, "", "", against({{"CDAMOUNT", Usual(25.0)}, {"CDPOSTAC", Usual("SR1")}})});
  line({"m", 3, "T", 1});
  lines->SETORDER(Usual("CD_SINO"));
  double second = 9;
  EXPECT_EQ(lines->GETCDAMTINVOICE("C", 12, second, "A"), 85);  // 100 - 40 + 25
  EXPECT_EQ(second, 0);
  lines->GOTO(repl);
  lines->FIELDPUT(Usual("CDRTTYPE"), Usual("M"));
  ASSERT_TRUE(lines->COMMITANDUNLOCK());
  EXPECT_EQ(lines->GETCDAMTINVOICE("C", 12, second, "A"), 125);
  EXPECT_EQ(second, -40);

  lines->SETORDER(Usual("CD_NO"));
  const rt::Array accounts = lines->GETCDACARRAYINVOICE("C", 12, "A");
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(util::trim(accounts[1].as_array()[1].str()), "SR1");
  EXPECT_EQ(accounts[1].as_array()[2].as_double(), 25);
  EXPECT_EQ(accounts[1].as_array()[3].str(), "C");
  EXPECT_EQ(lines->INDEXORD(), 1);  // CD_NO again

  // A replacement note is pending until goods are given on it.
  lines->SETORDER(Usual("CD_NO"));
  EXPECT_FALSE(lines->ISPENDINGREPL("m", 1, "A"));
  EXPECT_TRUE(lines->ISPENDINGREPL("m", 3, "A"));
  EXPECT_TRUE(lines->ISPENDINGREPL("m", 8, "A"));
}

TEST_F(NoteLines, TheLineViewsShowSchemeBoxesAndDiscount) {
  const auto r = line({"o",
                       1,
                       "R",
                       25,
                       "A1",
                       "B1",
                       {{"CDBASEQTY", Usual(10)},
                        {"CDFREEQTY", Usual(1)},
                        {"CDBOXSIZE", Usual(1)},
                        {"CDAMOUNT", Usual(-12.5)},
                        {"CDDISCTPR", Usual(3.0)}}});
  lines->GOTO(r);
  EXPECT_EQ(lines->CDSCHEME(), "  10+1");
  EXPECT_EQ(lines->CDBOXLOOSEFLAG(), " ");
  EXPECT_EQ(lines->CDABSAMOUNT(), 12.5);
  EXPECT_EQ(lines->PRODUCTCODE(), "A1          ");
  EXPECT_EQ(lines->CDDISCTPRDISP(), "  3.00%");
  lines->PRODTBL = Usual(rt::Ref<rt::Object>(products.get()));
  products->FIELDPUT(Usual("PDNAME"), Usual("Aspirin"));
  ASSERT_TRUE(products->COMMITANDUNLOCK());
  EXPECT_EQ(util::trim(lines->CDPDACNAME()), "Aspirin");
  const auto account = line({"o", 1, "D", 0, "", "", {{"CDPOSTAC", Usual("EXP1")}, {"CDBOXSIZE", Usual(6)}}});
  lines->GOTO(account);
  EXPECT_EQ(util::trim(lines->PRODUCTCODE()), "EXP1");
  EXPECT_EQ(lines->CDBOXLOOSEFLAG(), "*");
  EXPECT_EQ(lines->CDPDACNAME(), "");  // no account table assigned
  rt::Array collected;
  lines->UPDCDACARRAY(collected);
  EXPECT_EQ(collected.size(), 1u);
}

}  // namespace

namespace {

// Note amounts worked out as the line's own amount, options counted.
class PlainNoteAmounts final : public quim::util::NoteServices {
 public:
  quim::util::CDAMTINFO CALCCDAMT(const quim::util::CdAmtRequest& r) override {
    quim::util::CDAMTINFO info;
    info.MAMT = r.line->CDAMOUNT;
    options.push_back(r.option);
    return info;
  }
  int GETCDOPT(std::string_view) override { return 1; }
  bool ROUNDIT() override { return false; }
  quim::rt::Date ROUNDDT() override { return {}; }
  quim::util::NoteWalkTables open_walk_tables() override { return {}; }
  void close_walk_tables(quim::util::NoteWalkTables&) override {}
  std::vector<int> options;
};

// The amounts handed over, by tax type.
class Collected final : public quim::util::NoteTaxSummary {
 public:
  void CCALCITVALUE(std::string_view tax_type, const quim::util::CDAMTINFO& a) override {
    totals[quim::util::trim(tax_type)] += a.MAMT;
  }
  std::map<std::string, double> totals;
};

TEST_F(NoteLines, TheNotesAgainstAnInvoiceGoIntoItsTaxOnceEach) {
  auto against = [](const char* kind, long number, Values v) {
    v.insert(v.end(), {{"CDSICMSR", Usual(kind)}, {"CDSICMSERI", Usual("A")}, {"CDSICMNO", Usual(number)}});
    return v;
  };
  line({"c", 4, "R", 1, "A1", "B1",
        against("C", 12, {{"CDAMOUNT", Usual(100.0)}, {"CDTXSEQNO", Usual("S5")}})});
  line({"c", 4, "R", 1, "A1", "B1",
        against("C", 12, {{"CDAMOUNT", Usual(50.0)}, {"CDTXSEQNO", Usual("S5")}})});
  line({"c", 7, "C", 0, "", "", against("C", 12, {{"CDAMOUNT", Usual(20.0)}, {"CDPOSTAC", Usual("SR1")}})});
  line({"c", 8, "R", 1, "A1", "B1",
        against("C", 13, {{"CDAMOUNT", Usual(70.0)}, {"CDTXSEQNO", Usual("S5")}})});
  lines->SETORDER(Usual("CD_NO"));
  PlainNoteAmounts services;
  Collected into;
  rt::Array accounts{Usual("stale")};
  const std::vector<std::string> notes = lines->CDTOTAXSYSINVOICE(&into, nullptr, Usual(), Usual(), "C", 12,
                                                                  Usual(), 2, accounts, "A", services);
  EXPECT_EQ(notes, (std::vector<std::string>{"c000004", "c000007"}));
  EXPECT_EQ(into.totals["S5"], 150);
  EXPECT_EQ(into.totals[""], 20);  // the credit line, without tax
  EXPECT_EQ(services.options, (std::vector<int>{2, 2}));
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(util::trim(accounts[1].as_array()[1].str()), "SR1");
  EXPECT_EQ(lines->INDEXORD(), 1);  // CD_NO again

  // A supplier table walks its own invoice tag.
  rt::Ref<CR2DTL> supplier = data::open_table<CR2DTL>(in_order(Usual("CD_NO")));
  add(*supplier, {{"CDSERIES", Usual("p")},
                  {"CDSSR", Usual("A")},
                  {"CDSEQNO", Usual(2)},
                  {"CDTYPE", Usual("N")},
                  {"CDAMOUNT", Usual(30.0)},
                  {"CDSICMSR", Usual("P")},
                  {"CDSICMSERI", Usual("A")},
                  {"CDSICMNO", Usual(5)}});
  Collected purchase;
  EXPECT_EQ(supplier->CDTOTAXSYSINVOICE(&purchase, nullptr, Usual(), Usual(), "P", 5, Usual(), 6, accounts,
                                        "A", services),
            (std::vector<std::string>{"p000002"}));
  EXPECT_TRUE(accounts.size() == 0);
  EXPECT_TRUE(
      lines->CDTOTAXSYSINVOICE(&into, nullptr, Usual(), Usual(), "C", 99, Usual(), 2, accounts, "A", services)
          .empty());
}

}  // namespace
