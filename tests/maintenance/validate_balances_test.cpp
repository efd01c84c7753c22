// The item balances and the expiry/breakage balances rebuilt from the stock
// lines and notes, on a small company: the figures, the shortage/surplus
// entries, a batch held by another station and Quit between products.
#include <gtest/gtest.h>

#include "maintenance/validation/commonbal.h"
#include "maintenance/validation/expirybal.h"
#include "maintenance/validation/stockbal.h"
#include "maintenance/validate_support.h"

namespace quim::test {
namespace {

namespace mv = maintenance::validation;
using rt::Usual;
using Numbers = std::vector<long long>;
using Texts = std::vector<std::string>;

class StockBalances : public ValidationCompany {
 protected:
  mv::StockBalanceResult run(bool ssyn, mv::JobContext& ctx) {
    data::OpenedTable<data::DBFSERVER> p(unopened("PRODUCT"), {.order = Usual("PD_CD")});
    data::OpenedTable<data::DBFSERVER> b(unopened("BATCH"), {.order = Usual("BH_PB")});
    data::OpenedTable<data::DBFSERVER> s(unopened("STOCK"), {.order = Usual("St_pb")});
    EXPECT_TRUE(p && b && s);
    return mv::validate_stock_balances({*p, *b, *s}, mv::StockBalanceOptions::current(ssyn), ctx);
  }
  mv::StockBalanceResult run(bool ssyn = false) {
    maintenance::reposting::RepairLog log("Balance Validation");
    mv::JobContext ctx(&log, {}, {});
    return run(ssyn, ctx);
  }
  // Sums every batch's counted lines again, independently of the run.
  void expect_batches_match_lines() {
    std::map<std::string, double> moved;
    data::OpenedTable<data::DBFSERVER> s(unopened("STOCK"), {.order = Usual(0L)});
    for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
      const std::string k = mv::field_trimmed(*s, "STSR");
      const double q = mv::field_number(*s, "STQTYIN");
      moved[mv::batch_key(mv::field_text(*s, "STPDCODE"), mv::field_text(*s, "STBHNO"))] +=
          (k == "P" || k == "U") ? q : -q;
    }
    data::OpenedTable<data::DBFSERVER> b(unopened("BATCH"), {.order = Usual(0L)});
    for (b->GOTOP(); !b->EOF_(); b->SKIP())
      EXPECT_DOUBLE_EQ(mv::field_number(*b, "BHCURQTY"),
                       mv::field_number(*b, "BHOPQTY") +
                           moved[mv::batch_key(mv::field_text(*b, "BHPDCODE"), mv::field_text(*b, "BHNO"))])
          << "record " << b->RECNO();
  }
};

TEST_F(StockBalances, BatchesAndProductsAreRebuiltFromTheCountedLines) {
  put("PRODUCT", {product("P1", "aspirin"), product("P2", "9 Tabs"), product("P3", "Zinc"), product("P4", "Iron", 7)});
  put("BATCH", {batch("P1", "B1", 10, 99, 1.5), batch("P1", "B2", 4, 4), batch("P3", "Z1", 0, 5)});
  put("STOCK", {line("P1", "B1", "P", 20),                        // purchase: +20
                line("P1", "B1", "S", 5, 2.5),                    // sale with 2.5 free: -(5 + 2), free -2.5
                line("P1", "B1", "S", 3, 0, 0, ymd(2024, 3, 1)),  // last year, no number: not counted
                line("P1", "B1", "R", 1, 0, 5, ymd(2024, 3, 1)),  // last year with a number: +1
                line("P1", "B1", "S", 4, 0, 1, ymd(2024, 5, 2), "\xC8"),  // marked series: not counted
                line("P1", "B2", "X", 9)});                       // undefined: not counted, named once
  const mv::StockBalanceResult r = run();
  EXPECT_EQ(r.undefined_series, (std::set<std::string>{"X"}));
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{24, 4, 0}));
  ASSERT_EQ(column("BATCH", "BHCURFRQTY").size(), 3u);
  EXPECT_DOUBLE_EQ(column("BATCH", "BHCURFRQTY")[0].as_double(), -1.0);  // 1.5 opening - 2.5
  EXPECT_EQ(numbers("PRODUCT", "PDCURQTY"), (Numbers{28, 0, 0, 0}));
  EXPECT_EQ(numbers("PRODUCT", "PDOPQTY"), (Numbers{14, 0, 0, 0}));
  // Print orders by the first letter: "a" 33, a digit 1, "Z" 26; one set already stays.
  EXPECT_EQ(numbers("PRODUCT", "PDPRINTORD"), (Numbers{33, 1, 26, 7}));
  // Only what changed is journaled; the batch already right is not.
  EXPECT_EQ(journal("changed").size(), 2u + 3u);  // two batches, three products
  EXPECT_EQ(r.batches_written, 2);
  // A second run changes nothing.
  const mv::StockBalanceResult again = run();
  EXPECT_EQ(again.batches_written, 0);
  EXPECT_EQ(again.products_written, 0);
}

TEST_F(StockBalances, PrintOrderFromTheNamesFirstLetter) {
  const struct {
    const char* name;
    long order;
  } cases[] = {{"Aspirin", 1}, {"Zinc", 26}, {"9 Tabs", 1}, {" Blank", 1}, {"", 1}, {"\xFF", 99}, {"a", 33}};
  for (const auto& c : cases) EXPECT_EQ(mv::print_order_of(c.name), c.order) << c.name;
  EXPECT_EQ(mv::counted_quantity(5, 2.5, 1), 8);
  EXPECT_EQ(mv::counted_quantity(0.5, 0, 0), 0);
}

TEST_F(StockBalances, ShortageAndSurplusLinesCarryTheRateAndTheirHeadersTheValue) {
  put("PRODUCT", {product("P1", "Aspirin")});
  put("BATCH", {batch("P1", "B1", 10, 13, 0, 2.5),    // stored 13, lines say 10: surplus 3
                batch("P1", "B2", 10, 8, 0, 4.0),     // stored 8, lines say 10: shortage 2
                batch("P1", "B3", 5, 5, 0, 1.0)});    // agrees
  put("ADJHDR", {{{"ADSR", Usual("U")}, {"ADSERIES", Usual("A")}, {"ADSEQNO", Usual(7L)}},
                 {{"ADSR", Usual("U")}, {"ADSERIES", Usual("B")}, {"ADSEQNO", Usual(40L)}}});
  const mv::StockBalanceResult r = run(true);
  EXPECT_EQ(r.adjustment_lines, 2);
  // The batches keep their stored quantities; the lines make up the difference.
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{13, 8, 5}));
  EXPECT_EQ(texts("STOCK", "STSR"), (Texts{"U", "H"}));
  EXPECT_EQ(numbers("STOCK", "STSEQNO"), (Numbers{8, 1}));
  EXPECT_EQ(numbers("STOCK", "STQTYIN"), (Numbers{3, 2}));
  EXPECT_DOUBLE_EQ(column("STOCK", "STRATE")[0].as_double(), 2.5);
  EXPECT_DOUBLE_EQ(column("STOCK", "STRATE")[1].as_double(), 4.0);
  EXPECT_EQ(column("STOCK", "STDATE")[0].as_date(), ymd(2024, 6, 15));
  // One header a series, after the headers there were; the value total in ADNETAMT.
  EXPECT_EQ(texts("ADJHDR", "ADSR"), (Texts{"U", "U", "U", "H"}));
  EXPECT_EQ(numbers("ADJHDR", "ADSEQNO"), (Numbers{7, 40, 8, 1}));
  EXPECT_DOUBLE_EQ(column("ADJHDR", "ADNETAMT")[2].as_double(), 7.5);
  EXPECT_DOUBLE_EQ(column("ADJHDR", "ADNETAMT")[3].as_double(), 8.0);
  // The product counts the corrections: 25 by the lines, +3 -2.
  EXPECT_EQ(numbers("PRODUCT", "PDCURQTY"), (Numbers{26}));
  // With the new lines a second run finds nothing to adjust.
  EXPECT_EQ(run(true).adjustment_lines, 0);
  EXPECT_EQ(texts("STOCK", "STSR").size(), 2u);
  expect_batches_match_lines();
}

TEST_F(StockBalances, ABatchHeldElsewhereIsListedAndTheRestAreDone) {
  put("PRODUCT", {product("P1", "Aspirin"), product("P2", "Boric")});
  put("BATCH", {batch("P1", "B1", 10, 0), batch("P1", "B2", 10, 0), batch("P2", "C1", 1, 0)});
  put("STOCK", {line("P1", "B1", "P", 5), line("P1", "B2", "S", 3), line("P2", "C1", "P", 2)});
  RecordHolder other("BATCH", {2});
  ASSERT_TRUE(other.held());
  maintenance::reposting::RepairLog log("Balance Validation");
  mv::JobContext ctx(&log, {}, {});
  const mv::StockBalanceResult r = run(false, ctx);
  other.let_go();
  EXPECT_EQ(r.batches_written, 2);
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{15, 0, 3}));
  EXPECT_EQ(ctx.skipped_count(), 1);
  log.close();
  const Texts skipped = journal("skipped");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("Batch P1/B2"), std::string::npos) << skipped[0];
  EXPECT_NE(skipped[0].find("locked by another station"), std::string::npos) << skipped[0];
  // Once it is free, the next run finishes it.
  run();
  expect_batches_match_lines();
}

TEST_F(StockBalances, QuitStopsBetweenProductsAndLeavesEachWhole) {
  put("PRODUCT", {product("P1", "A"), product("P2", "B"), product("P3", "C")});
  put("BATCH", {batch("P1", "B1", 1), batch("P1", "B2", 2), batch("P2", "C1", 3), batch("P3", "D1", 4)});
  put("STOCK", {line("P1", "B1", "P", 1), line("P1", "B2", "P", 1), line("P2", "C1", "P", 1), line("P3", "D1", "P", 1)});
  maintenance::reposting::RepairLog log("Balance Validation");
  long asked = 0;
  mv::JobContext ctx(&log, {}, [&] { return ++asked > 1; });  // Quit after the first product
  run(false, ctx);
  EXPECT_TRUE(ctx.stopped());
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{2, 3, 0, 0}));
  EXPECT_EQ(numbers("PRODUCT", "PDCURQTY"), (Numbers{5, 0, 0}));
}

// ---- expiry and breakage ----

TEST_F(StockBalances, ExpiryAndBreakageBalancesCountBreakageLinesAndNoteLinesByKind) {
  put("PRODUCT", {product("P1", "Aspirin"), product("P2", "Boric")});
  put("EXBATCH", {batch("P1", "B1", 1, 50, 0.5), batch("P1", "B2", 2, 2)});
  put("STOCK", {line("P1", "B1", "B", 4, 1.5),  // breakage: +4 + 1, free +1.5
                line("P1", "B1", "b", 7),       // lower case: not counted
                line("P1", "B1", "E", 7)});     // not counted
  auto note = [](const char* type, double qty, double per_box, double base, double free, const char* bh = "B1") {
    return Values{{"CDPDCODE", Usual("P1")}, {"CDBHNO", Usual(bh)},          {"CDTYPE", Usual(type)},
                  {"CDQTY", Usual(qty)},     {"CDLOWUNIT", Usual(per_box)},  {"CDBASEQTY", Usual(base)},
                  {"CDFREEQTY", Usual(free)}, {"CDSERIES", Usual("o")}};
  };
  put("CRDRDTL", {note("E", 3, 0, 0, 0),          // +3
                  note("B", 2.05, 10, 10, 1),     // +2.5, free +0.2
                  note("R", 9, 0, 0, 0),          // not expiry or breakage
                  note("E", 5, 0, 0, 0, "B9")});  // another batch
  put("CR2DTL", {note("B", 1.50, 100, 0, 0)});   // -1.5
  data::OpenedTable<data::DBFSERVER> p(unopened("PRODUCT"), {.order = Usual("PD_CD")});
  data::OpenedTable<data::DBFSERVER> e(unopened("EXBATCH"), {.order = Usual("BH_PB")});
  data::OpenedTable<data::DBFSERVER> s(unopened("STOCK"), {.order = Usual("St_pb")});
  mv::JobContext ctx;
  const mv::ExpiryBalanceResult r = mv::validate_expiry_balances({*p, *e, *s}, ctx);
  p.close(), e.close(), s.close();
  EXPECT_EQ(r.batches_written, 1);  // B2 has no movement and is right already
  ASSERT_EQ(column("EXBATCH", "BHCURQTY").size(), 2u);
  EXPECT_DOUBLE_EQ(column("EXBATCH", "BHCURQTY")[0].as_double(), 1 + 5 + 3 + 2.5 - 1.5);
  EXPECT_DOUBLE_EQ(column("EXBATCH", "BHCURFRQTY")[0].as_double(), 0.5 + 1.5 + 0.2);
  EXPECT_DOUBLE_EQ(column("EXBATCH", "BHCURQTY")[1].as_double(), 2);
}

TEST(NoteLineCount, BoxesLooseAndTheSchemesFreeShare) {
  const struct {
    double qty, per_box, base, free, counted, free_part;
  } cases[] = {{3, 0, 0, 0, 3, 0}, {2.05, 10, 10, 1, 2.5, 0.2}, {1.50, 100, 0, 0, 1.5, 0}, {1.50, 0, 1, 1, 1.5, 0.8}};
  for (const auto& c : cases) {
    const mv::NoteCount n = mv::note_line_count(c.qty, c.per_box, c.base, c.free);
    EXPECT_DOUBLE_EQ(n.quantity, c.counted) << c.qty;
    EXPECT_DOUBLE_EQ(n.free, c.free_part) << c.qty;
  }
}

}  // namespace
}  // namespace quim::test

namespace quim::test {
namespace {

namespace mv = maintenance::validation;
using rt::Usual;

class CommonBalances : public ValidationCompany {
 protected:
  void SetUp() override {
    ValidationCompany::SetUp();
    co_.make({"C_STOCK"});
    year_.values_["COMDATAVXZN"] = Usual(true);
  }
  static Values second(const char* kind, const char* sub, double q1, double q2, const char* doc = "A",
                       const char* order = "") {
    return {{"PDCD", Usual("P1")},     {"BHNO", Usual("B1")},   {"STSR", Usual(kind)},
            {"STISEQSR", Usual(sub)}, {"STSEQSR", Usual(doc)}, {"STOSEQNO", Usual(order)},
            {"TOTQTY1", Usual(q1)},   {"TOTQTY2", Usual(q2)},  {"STDATE", Usual(ymd(2024, 5, 1))}};
  }
};

TEST_F(CommonBalances, BothStockTablesCountAndTheStripPairIsKeptInNormalForm) {
  put("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}, {"PDLOWUNIT", Usual(10.0)}}});
  Values b = batch("P1", "B1", 2);
  b.push_back({"BHOPQTY2", Usual(3.0)});
  b.push_back({"ADJQTY1", Usual(1.0)});
  b.push_back({"BHEXPIRY", Usual(ymd(2026, 1, 31))});
  put("BATCH", {b});
  put("STOCK", {line("P1", "B1", "P", 2)});                       // main product: +2
  put("C_STOCK", {second("T", "M", 1, 15),                       // receipt: +1, +15
                  second("T", "", 0, 4),                         // issue: -4 tablets
                  second("T", "b", 9, 9),                        // neither
                  second("I", "", 5, 0, "A", "\xC8" "1"),        // marked order: not counted
                  second("P", "", 0, 5, "\xC8", ""),             // marked series, not "M": passed over
                  second("M", "M", 0, 3, "\xC8", "")});          // marked series with "M": receipt +3
  data::OpenedTable<data::DBFSERVER> p(unopened("PRODUCT"), {.order = Usual("PD_CD")});
  mv::JobContext ctx;
  const mv::CommonBalanceResult r = mv::validate_common_balances(*p, false, "", ctx);
  p.close();
  EXPECT_EQ(r.bad_factors, 0);
  // (2 + 2 + 1 adjustment + 1, 3 + 15 - 4 + 3) = (6, 17) -> (7, 7)
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{7}));
  EXPECT_EQ(numbers("BATCH", "BHCURQTY2"), (Numbers{7}));
  EXPECT_EQ(numbers("PRODUCT", "PDCURQTY"), (Numbers{7}));
  EXPECT_EQ(numbers("PRODUCT", "PDCURQTY2"), (Numbers{7}));
  // Every line not passed over takes the batch's expiry.
  const std::vector<Usual> expiry = column("C_STOCK", "EXPIRY");
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_EQ(expiry[i].as_date(), ymd(2026, 1, 31)) << i;
  EXPECT_TRUE(expiry[4].as_date().empty());
}

TEST_F(CommonBalances, AStripSizeOfZeroLeavesThePairAsItIsAndIsReported) {
  put("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}, {"PDLOWUNIT", Usual(0.0)}}});
  put("BATCH", {batch("P1", "B1", 2)});
  put("C_STOCK", {second("T", "M", 0, 23)});
  data::OpenedTable<data::DBFSERVER> p(unopened("PRODUCT"), {.order = Usual("PD_CD")});
  mv::JobContext ctx;
  const mv::CommonBalanceResult r = mv::validate_common_balances(*p, false, "", ctx);
  p.close();
  EXPECT_EQ(r.bad_factors, 1);
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{2}));
  EXPECT_EQ(numbers("BATCH", "BHCURQTY2"), (Numbers{23}));
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_EQ(co_.boxes().back().caption, "Error");
}

}  // namespace
}  // namespace quim::test
