// The closing's carry-forward steps over an old company and the new
// company's folder: openings from the closing stock net of the new year's
// movements, holds renumbered with their stock added to the openings, the
// stock history copied, pending challans and notes carried under their
// year-coded series; the old company is never written.
#include "accounting/yearend/carry_tables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/opened_table.h"
#include "support/company.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::yearend;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Usual;

// ---- rules as tables -----------------------------------------------------------------

TEST(CarryRules, YearCodedSeries) {
  struct Case {
    std::string series;
    int start_year;
    std::optional<std::string> coded;
  };
  const Case cases[] = {
      {"A", 2008, std::string(1, static_cast<char>(65 + 128 + 8))},
      {"A", 2010, std::string(1, static_cast<char>(65 + 128 + 0))},
      {"\xC9", 2008, std::string("\xC9")},  // coded once already: kept
      {"v", 2009, std::string(1, static_cast<char>(255))},  // 118 + 128 + 9: the last code
      {"w", 2009, std::nullopt},                             // would pass 255
      {"~", 2004, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series + " " + std::to_string(c.start_year));
    EXPECT_EQ(year_coded_series(c.series, ymd(c.start_year, 4, 1)), c.coded);
  }
  EXPECT_EQ(not_carried_line("w", "Packing Slip", 12), "Series w cannot be year-coded: Packing Slip 12 not carried");
}

TEST(CarryRules, StockFigures) {
  struct Case {
    const char* name;
    StockRule rule;
    double closing, closing_free, net, net_free;
    bool expired;
    StockFigures want;
  };
  using K = StockKind;
  const Case cases[] = {
      {"stock not carried", {K::Batch, false, false, false}, 40, 3, 0, 0, false, {0, 0, 0, 0, true}},
      {"old company, negative allowed", {K::Batch, true, true, true}, -5, 1, 0, 0, false, {-5, 1, -5, 1, true}},
      {"old company, negative not allowed", {K::Batch, true, false, true}, -5, 1, 0, 0, false, {0, 0, 0, 0, true}},
      {"copy, a negative quantity stays", {K::Batch, true, false, false}, -5, 2, 0, 0, false, {-5, 2, -5, 2, true}},
      {"copy, free of an empty batch goes", {K::Batch, true, false, false}, 0, 3, 0, 0, false, {0, 0, 0, 0, true}},
      {"copy, expired batch goes", {K::Batch, true, false, false}, 7, 0, 0, 0, true, {7, 0, 7, 0, false}},
      {"expired but moved in the new year", {K::Batch, true, false, false}, 7, 0, -2, 0, true, {7, 0, 5, 0, true}},
      {"old company keeps an expired batch", {K::Batch, true, false, true}, 7, 0, 0, 0, true, {7, 0, 7, 0, true}},
      {"expired batches: no sign test", {K::ExpiredBatch, true, false, true}, -4, -1, 0, 0, false, {-4, -1, -4, -1, true}},
      {"new year's sale on top of the opening", {K::Batch, true, false, false}, 110, 0, -10, 0, false,
       {110, 0, 100, 0, true}},
      {"product, copy keeps free of a product with stock", {K::Product, true, false, false}, 5, -1, 0, 0, false,
       {5, -1, 5, -1, true}},
      {"product, copy clears free of an empty one", {K::Product, true, false, false}, 0, 2, 0, 0, false,
       {0, 0, 0, 0, true}},
      {"location with opening and opposite free kept", {K::Location, true, true, false}, 4, -4, 0, 0, false,
       {4, -4, 4, -4, true}},
      {"location without opening goes", {K::Location, true, true, false}, 0, 0, 0, 0, false, {0, 0, 0, 0, false}},
      {"no stock carried: location goes", {K::Location, false, false, false}, 9, 1, 0, 0, false, {0, 0, 0, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StockFigures f = stock_figures(c.rule, c.closing, c.closing_free, c.net, c.net_free, c.expired);
    EXPECT_DOUBLE_EQ(f.opening, c.want.opening);
    EXPECT_DOUBLE_EQ(f.opening_free, c.want.opening_free);
    EXPECT_DOUBLE_EQ(f.current, c.want.current);
    EXPECT_DOUBLE_EQ(f.current_free, c.want.current_free);
    EXPECT_EQ(f.keep, c.want.keep);
  }
}

// ---- the steps over two folders ------------------------------------------------------

class CarrySteps : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    ctx.OLDDIR = std::filesystem::path(old_co.path("x")).parent_path().string();
    ctx.NEWDIR = fresh.path();
    ctx.PCOMP = "2";
    ctx.MCLOSINGDATE = ymd(2025, 3, 31);
    ctx.new_start = ymd(2025, 4, 1);
    ctx.settings.STARTFY = ymd(2024, 4, 1);
    ctx.settings.ENDFY = ymd(2025, 3, 31);
    ctx.settings.MULTIPCOMP = true;
    ctx.settings.STOCKCTRL = "1";
  }
  // Tables made empty in the new company's folder.
  void make_new(std::initializer_list<const char*> names) {
    rt::SettingGuard in_new(&rt::RunSettings::default_dir, fresh.path() + "/");
    std::vector<data::CatalogueEntry> list;
    for (const char* n : names) list.push_back({n, "2"});
    ASSERT_TRUE(data::check_tables(list, false));
  }
  // Company-wide tables made empty in the new company's folder.
  void make_new_shared(std::initializer_list<const char*> names) {
    rt::SettingGuard in_new(&rt::RunSettings::default_dir, fresh.path() + "/");
    std::vector<data::CatalogueEntry> list;
    for (const char* n : names) list.push_back({n, ""});
    ASSERT_TRUE(data::check_tables(list, false));
  }
  // The old company's files copied whole into the new folder.
  void copy_to_new(std::initializer_list<const char*> files) {
    for (const char* f : files)
      for (const char* ext : {".DBF", ".CDX"})
        std::filesystem::copy_file(old_co.path(std::string(f) + ext), fresh.path() + "/" + f + ext,
                                   std::filesystem::copy_options::overwrite_existing);
  }
  template <class F>
  void each(bool old_side, const char* table, F&& f) {
    CarryTable t(ctx, old_side, table);
    ASSERT_TRUE(t) << table << ": " << t.failure();
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) f(*t);
  }
  // A row appended to a table of the old company.
  void put(const char* table, const Values& v) {
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(table), data::unopened());
    ASSERT_TRUE(s) << table;
    s->PCOMP(Usual(ctx.PCOMP));
    data::OpenedTable<data::DBFSERVER> t(s, {});
    ASSERT_TRUE(t) << table;
    add(*t, v);
  }
  void rows(const char* table, std::initializer_list<Values> list) {
    for (const Values& v : list) put(table, v);
  }
  int count(bool old_side, const char* table) {
    int n = 0;
    each(old_side, table, [&](data::DBFSERVER&) { ++n; });
    return n;
  }

  Company old_co;
  TempDir fresh{"carry-new"};
  ClosingContext ctx;
};

TEST_F(CarrySteps, OpeningsAreTheClosingStockWithTheHoldsAddedAndTheHistoryIsCopied) {
  old_co.make({"PRODUCT", "BATCH", "STOCK", "ADJHDR"});
  rows("PRODUCT", {{{"PDCODE", Usual("P1")}, {"PDCURQTY", Usual(100.0)}}});
  rows("BATCH", {{{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHCURQTY", Usual(100.0)}},
       {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B2")}, {"BHEXPIRY", Usual(ymd(2023, 1, 1))}}});
  rows("STOCK", {// A sale of the new year, still in the old company's figures.
       {{"STSR", Usual("S")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(5L)}, {"STDATE", Usual(ymd(2025, 4, 10))},
        {"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STQTYIN", Usual(10.0)}},
       // The hold's issue.
       {{"STSR", Usual("D")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(15L)}, {"STDATE", Usual(ymd(2025, 3, 1))},
        {"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STQTYIN", Usual(10.0)}, {"STFREEQTY", Usual(2.5)}}});
  rows("ADJHDR", {{{"ADSR", Usual("D")}, {"ADSERIES", Usual("B")}, {"ADSEQNO", Usual(3L)}, {"ADDATE", Usual(ymd(2025, 2, 1))}},
       {{"ADSR", Usual("D")}, {"ADSERIES", Usual("A")}, {"ADSEQNO", Usual(15L)}, {"ADDATE", Usual(ymd(2025, 3, 1))}},
       {{"ADSR", Usual("H")}, {"ADSERIES", Usual("A")}, {"ADSEQNO", Usual(9L)}}});
  copy_to_new({"2PRODUCT", "2BATCH"});
  make_new({"STOCK", "ADJHDR", "STHIST"});
  // A hold the record transfer brought already.
  {
    CarryTable t(ctx, false, "ADJHDR");
    ASSERT_TRUE(t);
    add(*t, {{"ADSR", Usual("D")}, {"ADSERIES", Usual("C")}, {"ADSEQNO", Usual(4L)}});
  }
  const std::string old_stock = test::read_file_bytes(old_co.path("2STOCK.DBF"));

  ASSERT_TRUE(UPDATEBATCH(ctx, false)) << UPDATEBATCH(ctx, false).reason;
  ASSERT_TRUE(UPDATEPRODUCT(ctx));
  ASSERT_TRUE(UPDATEEXBATCH(ctx, false));  // no expired-batch table: nothing to do
  const StepResult holds = TRANSFERHOLDRELESE(ctx);
  ASSERT_TRUE(holds) << holds.file << ": " << holds.reason;
  const StepResult history = COPYSTOCKFILE(ctx, "2");
  ASSERT_TRUE(history) << history.file << ": " << history.reason;

  // 100 now, 10 sold after the closing: 110 at the closing, and the hold's 12 and 2.5.
  std::vector<std::string> batches;
  each(false, "BATCH", [&](data::DBFSERVER& b) {
    batches.push_back(util::trim(text_at(b, "BHNO")));
    EXPECT_DOUBLE_EQ(number_at(b, "BHOPQTY"), 122);
    EXPECT_DOUBLE_EQ(number_at(b, "BHOPFRQTY"), 2.5);
    EXPECT_DOUBLE_EQ(number_at(b, "BHCURQTY"), 100);
  });
  EXPECT_EQ(batches, std::vector<std::string>{"B1"});  // B2 expired
  each(false, "PRODUCT", [&](data::DBFSERVER& p) {
    EXPECT_DOUBLE_EQ(number_at(p, "PDOPQTY"), 122);
    EXPECT_DOUBLE_EQ(number_at(p, "PDOPFRQTY"), 2.5);
  });
  // Holds 5 and 6 after the one there, in key order, dated the next day.
  std::vector<std::string> docs;
  each(false, "ADJHDR", [&](data::DBFSERVER& a) {
    docs.push_back(text_at(a, "ADSERIES") + std::to_string(static_cast<long>(number_at(a, "ADSEQNO"))) + " " +
                   (data::accounting::date_at(a, "ADDATE").empty() ? std::string("-")
                                                                   : data::accounting::date_at(a, "ADDATE").dtos()));
  });
  EXPECT_EQ(docs, (std::vector<std::string>{"A5 20250401", "B6 20250401", "C4 -"}));  // in AD_NO order
  int hold_lines = 0;
  each(false, "STOCK", [&](data::DBFSERVER& s) {
    ++hold_lines;
    EXPECT_EQ(number_at(s, "STSEQNO"), 5);
    EXPECT_EQ(data::accounting::date_at(s, "STDATE"), ymd(2025, 4, 1));
  });
  EXPECT_EQ(hold_lines, 1);
  // The old year gives up the holds and gets their goods back only once
  // the new company is registered.
  ASSERT_EQ(ctx.removals.size(), 4u);
  EXPECT_EQ(ctx.removals[0].kind, Removal::Kind::AddQuantity);
  EXPECT_EQ(ctx.removals[0].file, "2BATCH.DBF");
  EXPECT_DOUBLE_EQ(ctx.removals[0].amount, 12);
  EXPECT_DOUBLE_EQ(ctx.removals[0].free_amount, 2.5);
  EXPECT_EQ(ctx.removals[1].file, "2PRODUCT.DBF");
  EXPECT_EQ(ctx.removals[2].condition, "ADSR == \"D\"");
  EXPECT_EQ(ctx.removals[3].file, "2STOCK.DBF");
  EXPECT_EQ(count(true, "ADJHDR"), 3);
  EXPECT_EQ(test::read_file_bytes(old_co.path("2STOCK.DBF")), old_stock);
  // The history is the old stock file, readable in its orders.
  EXPECT_EQ(test::read_file_bytes(fresh.path() + "/2STHIST.DBF"), old_stock);
  EXPECT_EQ(count(false, "STHIST"), 2);
}

TEST_F(CarrySteps, ACopyThatCannotBeMadeIsAFailedStepNamingTheFile) {
  const StepResult r = COPYSTOCKFILE(ctx, "2");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.step, "COPYSTOCKFILE");
  EXPECT_EQ(r.file, "2STOCK.DBF");
}

TEST_F(CarrySteps, PendingChallansCarriedUnderTheirYearCodedSeries) {
  ctx.options.MTRANSPKSLIP = true;
  old_co.make({"PKHDR", "PACKING", "STOCK"});
  struct Slip {
    const char* series;
    long number;
    std::optional<std::string> carried_as;
  };
  const Slip slips[] = {{"A", 12, std::string(1, static_cast<char>(65 + 128 + 4))},
                        {"\xC9", 13, std::string("\xC9")},
                        {"~", 14, std::nullopt}};
  for (const Slip& s : slips) {
    rows("PKHDR", {{{"PHSERIES", Usual(s.series)},
                                          {"PHSEQNO", Usual(s.number)},
                                          {"PHDATE", Usual(ymd(2025, 2, 1))},
                                          {"PHSTOCKIST", Usual("C01")},
                                          {"PHCRDRSSR", Usual("m")},
                                          {"PHCRDRNO", Usual(7L)}}});
    for (long line = 1; line <= 3; ++line) {
      put("PACKING", {{"PKSERIES", Usual(s.series)},
               {"PKSEQNO", Usual(s.number)},
               {"PKPDCODE", Usual("P1")},
               {"PKSTSR", Usual(line == 1 ? "S" : "")},
               {"PKSTSEQNO", Usual(line == 1 ? 40L : 0L)}});
    }
    rows("STOCK", {{{"STSR", Usual("K")}, {"STSERIES", Usual(s.series)}, {"STSEQNO", Usual(s.number)}, {"STPDCODE", Usual("P1")}}});
  }
  // A cancelled slip raises nothing.
  rows("PKHDR", {{{"PHSERIES", Usual("B")}, {"PHSEQNO", Usual(1L)}, {"PHSTOCKIST", Usual("CANCL")}}});
  make_new({"PKHDR", "PACKING", "STOCK"});

  bool new_year = false;
  ASSERT_TRUE(TRANSFERPENDINGPKSLIP(ctx, new_year));
  EXPECT_TRUE(new_year);
  std::vector<std::string> headers;
  each(false, "PKHDR", [&](data::DBFSERVER& h) {
    headers.push_back(text_at(h, "PHSERIES") + std::to_string(static_cast<long>(number_at(h, "PHSEQNO"))) + " " +
                      util::trim(text_at(h, "PHREMARKS")) + " " +
                      std::to_string(static_cast<long>(number_at(h, "PHCRDRNO"))));
  });
  const std::string coded_a(1, static_cast<char>(65 + 128 + 4));
  EXPECT_EQ(headers, (std::vector<std::string>{coded_a + "12 Old PS.NO : A12 -7", "\xC9" "13 Old PS.NO : \xC9" "13 -7"}));
  EXPECT_EQ(count(false, "PACKING"), 4);  // two unbilled lines each
  EXPECT_EQ(count(false, "STOCK"), 2);
  EXPECT_EQ(ctx.close_data_lines, std::vector<std::string>{"Series ~ cannot be year-coded: Packing Slip 14 not carried"});
  EXPECT_EQ(count(true, "PACKING"), 9);  // the old company keeps every line
}

TEST_F(CarrySteps, CustomerNotesCarried) {
  old_co.make({"CRDRHDR", "CRDRDTL"});
  struct Note {
    const char* kind;
    const char* ssr;
    long number;
    rt::Date date;
    bool adjusted, posted;
    int open_lines, settled_lines;
  };
  const Note notes[] = {
      {"m", "a", 31, ymd(2024, 9, 1), true, false, 1, 1},    // this year's: every line, -31
      {"m", "b", -31, ymd(2023, 9, 1), true, false, 1, 1},   // last year's: open lines only, coded sub-series
      {"o", "a", 40, ymd(2024, 9, 1), false, false, 1, 0},   // neither adjusted nor posted: stays
      {"o", "a", 41, ymd(2024, 9, 1), true, true, 1, 0},     // posted: stays
      {"R", "a", 42, ymd(2024, 9, 1), true, false, 1, 0},    // another kind: stays
      {"m", "~", -50, ymd(2023, 9, 1), true, false, 1, 0},   // cannot be year-coded
      {"m", "a", 60, ymd(2025, 4, 5), true, false, 1, 0},    // the new year's: moved, not carried
  };
  for (const Note& n : notes) {
    rows("CRDRHDR", {{{"CHSERIES", Usual(n.kind)},
                                            {"CHSSR", Usual(n.ssr)},
                                            {"CHSEQNO", Usual(n.number)},
                                            {"CHDATE", Usual(n.date)},
                                            {"CHSTOCKIST", Usual("C01")},
                                            {"CHADJ", Usual(n.adjusted)},
                                            {"CHPOSTING", Usual(n.posted)}}});
    for (int i = 0; i < n.open_lines + n.settled_lines; ++i) {
      const bool settled = i >= n.open_lines;
      put("CRDRDTL", {{"CDSERIES", Usual(n.kind)},
               {"CDSSR", Usual(n.ssr)},
               {"CDSEQNO", Usual(n.number)},
               {"CDSICMSR", Usual(settled ? "S" : "")},
               {"CDSICMSERI", Usual(settled ? "A" : "")},
               {"CDSICMNO", Usual(settled ? 45L : 0L)}});
    }
  }
  make_new({"CRDRHDR", "CRDRDTL"});
  ASSERT_TRUE(TRANSFERPENDINGCRNOTE(ctx));
  std::vector<std::string> headers, lines;
  each(false, "CRDRHDR", [&](data::DBFSERVER& h) {
    headers.push_back(text_at(h, "CHSERIES") + text_at(h, "CHSSR") +
                      std::to_string(static_cast<long>(number_at(h, "CHSEQNO"))));
  });
  each(false, "CRDRDTL", [&](data::DBFSERVER& d) {
    lines.push_back(text_at(d, "CDSSR") + std::to_string(static_cast<long>(number_at(d, "CDSEQNO"))) + "/" +
                    std::to_string(static_cast<long>(number_at(d, "CDSICMNO"))));
  });
  const std::string coded_b(1, static_cast<char>('b' + 128 + 4));
  EXPECT_EQ(headers, (std::vector<std::string>{"ma-31", "m" + coded_b + "-31"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"a-31/0", "a-31/-45", coded_b + "-31/0"}));
  EXPECT_EQ(ctx.close_data_lines, std::vector<std::string>{"Series ~ cannot be year-coded: Cr/Dr Note -50 not carried"});
}

TEST_F(CarrySteps, OrderLinesStillDueCarriedNegated) {
  old_co.make({"FRFMHDR", "FRFMDTL"});
  rows("FRFMHDR", {{{"FHSR", Usual("F")}, {"FHSERIES", Usual("A")}, {"FHSEQNO", Usual(12L)}, {"FHDATE", Usual(ymd(2025, 1, 10))}},
                   {{"FHSR", Usual("F")}, {"FHSERIES", Usual("A")}, {"FHSEQNO", Usual(13L)}, {"FHDATE", Usual(ymd(2025, 4, 5))}}});
  rows("FRFMDTL", {{{"FDSR", Usual("F")}, {"FDSERIES", Usual("A")}, {"FDSEQNO", Usual(12L)}, {"FDDUEQTY", Usual(5.0)}},
                   {{"FDSR", Usual("F")}, {"FDSERIES", Usual("A")}, {"FDSEQNO", Usual(12L)}, {"FDDUEQTY", Usual(0.0)}},
                   // An order of the new year: the record transfer moves it.
                   {{"FDSR", Usual("F")}, {"FDSERIES", Usual("A")}, {"FDSEQNO", Usual(13L)}, {"FDDUEQTY", Usual(4.0)}}});
  make_new({"FRFMDTL"});
  ASSERT_TRUE(TRANSFERPENDINGPURCHORD(ctx));
  std::vector<long> numbers;
  each(false, "FRFMDTL", [&](data::DBFSERVER& l) { numbers.push_back(static_cast<long>(number_at(l, "FDSEQNO"))); });
  EXPECT_EQ(numbers, std::vector<long>{-12});
}

TEST_F(CarrySteps, UnpaidBillsInterestNotesAndIssuedCheques) {
  ctx.options.MTRANSUNPAIDBILLS = true;
  old_co.make({"SPOSDTL", "SIHDR"});
  for (long n : {7L, 8L, 9L})
    rows("SPOSDTL", {{{"SPNO", Usual(n)}, {"SPSPCODE", Usual("S1")}, {"SPINVNO", Usual(100 + n)}}});
  rows("SPOSDTL", {{{"SPNO", Usual(10L)}, {"SPCASHDT", Usual(ymd(2025, 2, 1))}}});  // paid
  struct Bill {
    long number;
    const char* salesperson;
    double net, adjustment, cash;
    rt::Date cash_date;
    const char* customer;
  };
  const Bill bills[] = {{1, "S1", 100, 0, 100, {}, "C01"},  {2, "S2", 90, 10, 100, {}, "C02"},
                        {3, "S1", 100, 0, 100, ymd(2025, 2, 2), "C01"},  // its cash came in
                        {4, "", 100, 0, 100, {}, "C01"},                  // no salesperson
                        {5, "S1", 100, 0, 100, {}, "CANCL"},              // cancelled
                        {6, "S1", 100, 0, 90, {}, "C01"}};                // the amounts differ
  for (const Bill& b : bills)
    rows("SIHDR", {{{"SISERIES", Usual("A")}, {"SINO", Usual(b.number)}, {"SIDATE", Usual(ymd(2025, 1, 5))},
                    {"SISTOCKIST", Usual(b.customer)}, {"SISPCODE", Usual(b.salesperson)}, {"SINETAMT", Usual(b.net)},
                    {"SIOTHADJ", Usual(b.adjustment)}, {"SICASHAMT", Usual(b.cash)}, {"SICASHDT", Usual(b.cash_date)}}});
  make_new({"SPOSDTL"});
  make_new_shared({"INTCRDR", "CHQISSUE"});
  {
    CarryTable notes(ctx, false, "INTCRDR");
    ASSERT_TRUE(notes);
    for (const auto& [no, due] : std::vector<std::pair<const char*, double>>{
             {"00000000", 5}, {"00000000", 0}, {"_NO_INT", 3}, {"000000123", 9}})
      add(*notes, {{"CRDRNO", Usual(no)}, {"DUEAMT", Usual(due)}});
    CarryTable cheques(ctx, false, "CHQISSUE");
    ASSERT_TRUE(cheques);
    for (const auto& [sr, no] : std::vector<std::pair<const char*, const char*>>{{"WD ", "000001"}, {"WD ", ""}, {"", ""}})
      add(*cheques, {{"CHQVHSR", Usual(sr)}, {"CHQVHNO", Usual(no)}});
  }
  ASSERT_TRUE(TRANSFERUNPAIDBILLSOFSALESPERSON(ctx));
  ASSERT_TRUE(TRANSFERPENDINGINTCRDR(ctx));
  ASSERT_TRUE(TRANSFERCHEQUEISSUE(ctx));
  std::vector<std::string> bills_after;
  each(false, "SPOSDTL", [&](data::DBFSERVER& b) {
    bills_after.push_back(std::to_string(static_cast<long>(number_at(b, "SPNO"))) + ":" + text_at(b, "SPSR") +
                          std::to_string(static_cast<long>(number_at(b, "SPINVNO"))));
  });
  EXPECT_EQ(bills_after, (std::vector<std::string>{"1: 107", "2: 108", "3: 109", "4:S1", "5:S2"}));
  std::vector<std::string> notes_after, cheques_after;
  each(false, "INTCRDR", [&](data::DBFSERVER& n) { notes_after.push_back(util::trim(text_at(n, "CRDRNO"))); });
  each(false, "CHQISSUE", [&](data::DBFSERVER& c) { cheques_after.push_back(util::trim(text_at(c, "CHQVHSR"))); });
  EXPECT_EQ(notes_after, (std::vector<std::string>{"00000000", "_NO_INT"}));
  EXPECT_EQ(cheques_after, (std::vector<std::string>{"WD", ""}));
}

TEST_F(CarrySteps, PurchaseReturnsOnlyWithTheirOption) {
  old_co.make({"CR2HDR", "CR2DTL"});
  rows("CR2HDR", {{{"CHSERIES", Usual("t")}, {"CHSSR", Usual("a")}, {"CHSEQNO", Usual(20L)}, {"CHDATE", Usual(ymd(2024, 8, 1))},
                   {"CHSTOCKIST", Usual("S01")}, {"CHADJ", Usual(true)}, {"CHPOSTING", Usual(false)}}});
  rows("CR2DTL", {{{"CDSERIES", Usual("t")}, {"CDSSR", Usual("a")}, {"CDSEQNO", Usual(20L)}},
                  {{"CDSERIES", Usual("t")}, {"CDSSR", Usual("a")}, {"CDSEQNO", Usual(20L)}, {"CDSICMSR", Usual("P")},
                   {"CDSICMSERI", Usual("A")}, {"CDSICMNO", Usual(45L)}}});
  make_new({"CR2HDR", "CR2DTL"});
  ASSERT_TRUE(TRANSFERPURCHASERETURN(ctx));  // the option is off
  EXPECT_EQ(count(false, "CR2HDR"), 0);
  ctx.options.MTRANSPRET = true;
  ASSERT_TRUE(TRANSFERPURCHASERETURN(ctx));
  std::vector<std::string> lines;
  each(false, "CR2DTL", [&](data::DBFSERVER& d) {
    lines.push_back(text_at(d, "CDSICMSERI") + std::to_string(static_cast<long>(number_at(d, "CDSEQNO"))) + "/" +
                    std::to_string(static_cast<long>(number_at(d, "CDSICMNO"))));
  });
  EXPECT_EQ(count(false, "CR2HDR"), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{" -20/0", "A-20/-45"}));
}

TEST_F(CarrySteps, HoldsMoveWithoutQuantitiesOutsideTheBalancedStockModes) {
  ctx.settings.STOCKCTRL = "3";
  old_co.make({"PRODUCT", "BATCH", "STOCK", "ADJHDR"});
  rows("ADJHDR", {{{"ADSR", Usual("D")}, {"ADSERIES", Usual("A")}, {"ADSEQNO", Usual(15L)}, {"ADDATE", Usual(ymd(2025, 3, 1))}}});
  rows("STOCK", {{{"STSR", Usual("D")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(15L)}, {"STDATE", Usual(ymd(2025, 3, 1))},
                  {"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STQTYIN", Usual(10.0)}}});
  rows("BATCH", {{{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"BHOPQTY", Usual(7.0)}}});
  copy_to_new({"2BATCH", "2PRODUCT"});
  make_new({"STOCK", "ADJHDR"});
  ASSERT_TRUE(TRANSFERHOLDRELESE(ctx));
  EXPECT_EQ(count(false, "ADJHDR"), 1);
  EXPECT_EQ(count(false, "STOCK"), 1);
  each(false, "BATCH", [&](data::DBFSERVER& b) { EXPECT_DOUBLE_EQ(number_at(b, "BHOPQTY"), 7); });
  ASSERT_EQ(ctx.removals.size(), 2u);  // the hold and its line leave the old year; no quantities
  for (const Removal& r : ctx.removals) EXPECT_EQ(r.kind, Removal::Kind::DeleteWhere);
  // With the option off nothing is opened or moved.
  ctx.options.MTRANSHOLD = false;
  ctx.removals.clear();
  ASSERT_TRUE(TRANSFERHOLDRELESE(ctx));
  EXPECT_EQ(count(false, "ADJHDR"), 1);
  EXPECT_TRUE(ctx.removals.empty());
}

}  // namespace
