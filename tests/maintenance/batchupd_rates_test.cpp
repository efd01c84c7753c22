// The batch rate updates and the packing-slip reposting on the sample
// company, with small fixtures of their own added to its tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/accounting/fields.h"
#include "maintenance/batchrates/netrate.h"
#include "maintenance/batchrates/taxtypes.h"
#include "maintenance/reposting/packrepost.h"
#include "platform/runtime/symbol.h"
#include "repost_fixture.h"
#include "sample_rows.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {
namespace {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Symbol;
double batch_field(const std::string& product, const std::string& batch, const char* field) {
  Table b = open_table("BATCH", "BH_PB");
  EXPECT_TRUE(b->SEEK(Usual(data::accounting::padded(product, 12)), Usual(true)));
  for (; !b->EOF_() && util::trim(text_at(*b, "BHPDCODE")) == product; b->SKIP(1))
    if (util::trim(text_at(*b, "BHNO")) == batch) return number_at(*b, field);
  ADD_FAILURE() << "no batch " << product << "/" << batch;
  return -1;
}

bool on_bnr_list(const std::string& product) {
  Table l = open_table("ATLIST", "AL_ATPD");
  return l->SEEK(Usual("BNR" + data::accounting::padded(product, 12))) && !l->DELETED();
}

class BatchRates : public RepostSample {
 protected:
  // Group "ZZ": product ZZPRICED with batch P1 bought on a purchase line
  // and batches R1 (MRP 50) and R2 (MRP 200) without one; product ZZBARE
  // whose batches have no purchase line at all.
  void add_fixture() {
    Table stock = open_table("STOCK", nullptr), batch = open_table("BATCH", "BH_PB"),
          product = open_table("PRODUCT", "PD_CD");
    ASSERT_TRUE(stock && batch && product);
    // A purchase line of the sample serves as the pattern of ours.
    ASSERT_TRUE(to_purchase_line(*stock)) << "the sample has no purchase line";
    product->GOTOP();
    append_copy(*product, product.get(), {{"PDCODE", Usual("ZZPRICED")}, {"PDGPCODE", Usual("ZZ")}});
    append_copy(*product, product.get(), {{"PDCODE", Usual("ZZBARE")}, {"PDGPCODE", Usual("ZZ")}});
    batch->GOTOP();
    for (auto [code, no, mrp, net] : {std::tuple{"ZZPRICED", "P1", 100.0, 1.0}, {"ZZPRICED", "R1", 50.0, 7.0},
                                      {"ZZPRICED", "R2", 200.0, 9.0}, {"ZZBARE", "B1", 80.0, 11.0}})
      append_copy(*batch, batch.get(),
                  {{"BHPDCODE", Usual(code)}, {"BHNO", Usual(no)}, {"BHMRP", Usual(mrp)}, {"BHNPRICE", Usual(net)},
                   {"BHBOXSIZE", Usual(1.0)}});
    append_copy(*stock, stock.get(), {{"STPDCODE", Usual("ZZPRICED")}, {"STBHNO", Usual("P1")}, {"STBOXSIZE", Usual(1.0)}});
  }
};

TEST_F(BatchRates, DirectBatchesSetTheRatioAndAProductWithoutOneIsListed) {
  add_fixture();
  const double bare_before = batch_field("ZZBARE", "B1", "BHNPRICE");
  {
    RepairLog log("Batch Net Rate Update");
    const batchrates::NetRateResult r = batchrates::update_net_rates({data::accounting::padded("ZZ", 4)}, log);
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_EQ(r.direct, 1);
    EXPECT_EQ(r.by_ratio, 2);
    ASSERT_EQ(r.not_updated, std::vector<std::string>{"ZZBARE"});
  }
  const double p1 = batch_field("ZZPRICED", "P1", "BHNPRICE");
  ASSERT_GT(p1, 0);
  const double ratio = p1 / 100.0;
  // The others follow the reference's net-to-MRP ratio, rounded to paise.
  struct Case {
    const char* batch;
    double mrp;
  };
  for (const Case& c : {Case{"R1", 50.0}, Case{"R2", 200.0}}) {
    SCOPED_TRACE(c.batch);
    EXPECT_NEAR(batch_field("ZZPRICED", c.batch, "BHNPRICE"), std::round(c.mrp * ratio * 100) / 100, 0.005);
  }
  // No reference: the net price stays and the product is listed.
  EXPECT_DOUBLE_EQ(batch_field("ZZBARE", "B1", "BHNPRICE"), bare_before);
  EXPECT_TRUE(on_bnr_list("ZZBARE"));
  EXPECT_FALSE(on_bnr_list("ZZPRICED"));
  EXPECT_NE(journal().find("ZZBARE"), std::string::npos);
}

TEST_F(BatchRates, AReferenceWithoutMrpPricesNoOtherBatch) {
  add_fixture();
  {
    Table b = open_table("BATCH", "BH_PB");
    ASSERT_TRUE(b->SEEK(Usual(data::accounting::padded("ZZPRICED", 12)), Usual(true)));
    for (; !b->EOF_() && util::trim(text_at(*b, "BHPDCODE")) == "ZZPRICED"; b->SKIP(1))
      if (util::trim(text_at(*b, "BHNO")) == "P1") {
        ASSERT_TRUE(b->RLOCK());
        b->FIELDPUT(Usual("BHMRP"), Usual(0.0));
        ASSERT_TRUE(b->COMMITANDUNLOCK());
      }
  }
  RepairLog log("Batch Net Rate Update");
  const batchrates::NetRateResult r = batchrates::update_net_rates({data::accounting::padded("ZZ", 4)}, log);
  EXPECT_EQ(r.by_ratio, 0);
  EXPECT_DOUBLE_EQ(batch_field("ZZPRICED", "R1", "BHNPRICE"), 7.0);
  EXPECT_DOUBLE_EQ(batch_field("ZZPRICED", "R2", "BHNPRICE"), 9.0);
  EXPECT_TRUE(on_bnr_list("ZZPRICED"));
}

TEST_F(BatchRates, ABatchHeldByAnotherStationKeepsItsPriceAndTheRestIsDone) {
  add_fixture();
  OtherStation other(company_.folder, "BATCH", "BH_PB",
                     data::accounting::padded("ZZPRICED", 12) + util::pad_left("R1", settings::sysconst().BHNOWIDTH));
  ASSERT_TRUE(other.held());
  RepairLog log("Batch Net Rate Update");
  const batchrates::NetRateResult r = batchrates::update_net_rates({data::accounting::padded("ZZ", 4)}, log);
  log.close();
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.by_ratio, 1);
  EXPECT_DOUBLE_EQ(batch_field("ZZPRICED", "R1", "BHNPRICE"), 7.0);
  EXPECT_NE(batch_field("ZZPRICED", "R2", "BHNPRICE"), 9.0);
  EXPECT_NE(journal().find("R1"), std::string::npos);
}

TEST(BatchTaxTypes, TheChoiceDecidesWhichTaxTypesAreCopied) {
  struct Case {
    batchrates::TaxPair batch;
    bool all, blank;
    batchrates::TaxPair want;
  };
  const batchrates::TaxPair product{"P01    ", "S01    "};
  for (const Case& c : {Case{{"X      ", "       "}, true, false, product},
                        Case{{"X      ", "       "}, false, true, {"X      ", "S01    "}},
                        Case{{"       ", "Y      "}, false, true, {"P01    ", "Y      "}},
                        Case{{"X      ", "Y      "}, false, false, {"X      ", "Y      "}},
                        Case{{"X      ", "Y      "}, true, false, product}}) {
    const batchrates::TaxPair got = batchrates::batch_tax_types(c.batch, product, c.all, c.blank);
    EXPECT_EQ(got.purchase, c.want.purchase);
    EXPECT_EQ(got.sales, c.want.sales);
  }
  // Every product's tax types, empty ones too, replace the batch's.
  EXPECT_EQ(batchrates::batch_tax_types({"X", "Y"}, {"", ""}, true, false).purchase, "");
}

}  // namespace
}  // namespace quim::maintenance::reposting

namespace quim::maintenance::reposting {
namespace {

struct StockLine {
  std::string sr, series;
  long seqno, oseqno;
  std::string chseries;
  long chseqno;
};

class PackingSlips : public RepostSample {
 protected:
  void SetUp() override {
    RepostSample::SetUp();
    if (HasFatalFailure()) return;
    Table hdr = open_table("PKHDR", "PH_NO"), pk = open_table("PACKING", "PK_NO"), st = open_table("STOCK", "ST_NO");
    ASSERT_TRUE(hdr && pk && st);
    for (auto [series, no] : {std::pair{"A", 1L}, {"B", 1L}})
      append_copy(*hdr, nullptr,
                  {{"PHSERIES", Usual(series)}, {"PHSEQNO", Usual(double(no))}, {"PHDATE", Usual(kOctFirst)},
                   {"PHSTOCKIST", Usual("C001")}});
    struct Line {
      const char* series;
      long no, item;
      const char* stsr;
      const char* stseries;
      long stseqno;
    };
    // A-1/1 open without its own line; A-1/2 converted into S A-77;
    // B-1/1 open without its own line.
    for (const Line& l : {Line{"A", 1, 1, " ", " ", 0}, Line{"A", 1, 2, "S", "A", 77}, Line{"B", 1, 1, " ", " ", 0}})
      append_copy(*pk, nullptr,
                  {{"PKSERIES", Usual(l.series)}, {"PKSEQNO", Usual(double(l.no))}, {"PKISEQNO", Usual(double(l.item))},
                   {"PKDATE", Usual(kOctFirst)}, {"PKPDCODE", Usual("ZZP")}, {"PKBHNO", Usual("B1")},
                   {"PKQTY", Usual(10.0)}, {"PKSTSR", Usual(l.stsr)}, {"PKSTSERIES", Usual(l.stseries)},
                   {"PKSTSEQNO", Usual(double(l.stseqno))}, {"PKSTOCKIST", Usual("C001")}});
    // The converted line of A-1/2, the own line it left behind, an orphaned
    // own line (A-9 has no slip), and a converted line of A-1/3 whose
    // packing line is gone.
    for (const StockLine& s : {StockLine{"S", "A", 77, 2, "A", 1}, StockLine{"K", "A", 1, 2, " ", 0},
                               StockLine{"K", "A", 9, 1, " ", 0}, StockLine{"S", "A", 77, 3, "A", 1}})
      append_copy(*st, nullptr,
                  {{"STSR", Usual(s.sr)}, {"STSERIES", Usual(s.series)}, {"STSEQNO", Usual(double(s.seqno))},
                   {"STOSEQNO", Usual(double(s.oseqno))}, {"STCHSERIES", Usual(s.chseries)},
                   {"STCHSEQNO", Usual(double(s.chseqno))}, {"STDATE", Usual(kOctFirst)},
                   {"STPDCODE", Usual("ZZP")}, {"STBHNO", Usual("B1")}, {"STQTYIN", Usual(10.0)}});
  }

  // The stock lines of the fixture's product, as {kind, series, entry, item}.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    Table st = open_table("STOCK", "ST_NO");
    for (st->GOTOP(); !st->EOF_(); st->SKIP(1))
      if (!st->DELETED() && util::trim(text_at(*st, "STPDCODE")) == "ZZP")
        out.push_back(text_at(*st, "STSR") + text_at(*st, "STSERIES") + std::to_string(long(number_at(*st, "STSEQNO"))) +
                      "/" + std::to_string(long(number_at(*st, "STOSEQNO"))));
    std::sort(out.begin(), out.end());
    return out;
  }
  bool packing_line(const std::string& series, long no, long item, std::string* link = nullptr) {
    Table pk = open_table("PACKING", "PK_NO");
    if (!pk->SEEK(Usual(series + six(no) + six(item))) || pk->DELETED()) return false;
    if (link) *link = text_at(*pk, "PKSTSR") + text_at(*pk, "PKSTSERIES") + std::to_string(long(number_at(*pk, "PKSTSEQNO")));
    return true;
  }
};

TEST_F(PackingSlips, AChosenSeriesIsRepairedAndTheOthersLeftAlone) {
  {
    RepairLog log("Packing Slip Reposting");
    const PackingRepostResult r = repost_packing_slips(kOctFirst, kOctLast, {"A"}, log);
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_EQ(r.own_lines, 1);   // A-1/1
    EXPECT_EQ(r.deleted, 2);     // the redundant K line of A-1/2 and the orphan of A-9
    EXPECT_EQ(r.recreated, 1);   // A-1/3 from its converted line
    EXPECT_EQ(r.skipped, 0);
  }
  // B-1/1 got no own line: its series was not chosen.
  EXPECT_EQ(lines(), (std::vector<std::string>{"KA1/1", "SA77/2", "SA77/3"}));
  std::string link;
  ASSERT_TRUE(packing_line("A", 1, 3, &link));
  EXPECT_EQ(link, "SA77");
  const std::string j = journal();
  EXPECT_NE(j.find("deleted"), std::string::npos);
  EXPECT_NE(j.find("stock line"), std::string::npos);
}

TEST_F(PackingSlips, EverySeriesWhenNoneIsChosenAndTheDatesBoundTheRun) {
  {
    RepairLog log("Packing Slip Reposting");
    const PackingRepostResult r = repost_packing_slips(kOctLast, kOctLast, {}, log);
    EXPECT_EQ(r.own_lines + r.deleted + r.recreated, 0);  // nothing is dated the 31st
  }
  RepairLog log("Packing Slip Reposting");
  const PackingRepostResult r = repost_packing_slips(kOctFirst, kOctLast, {}, log);
  EXPECT_EQ(r.own_lines, 2);  // A-1/1 and B-1/1
  EXPECT_EQ(lines(), (std::vector<std::string>{"KA1/1", "KB1/1", "SA77/2", "SA77/3"}));
}

TEST_F(PackingSlips, ALineHeldByAnotherStationIsListedAndTheRestDone) {
  OtherStation other(company_.folder, "STOCK", "ST_NO", "KA" + six(9));
  ASSERT_TRUE(other.held());
  RepairLog log("Packing Slip Reposting");
  const PackingRepostResult r = repost_packing_slips(kOctFirst, kOctLast, {"A"}, log);
  log.close();
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_EQ(r.own_lines, 1);
  EXPECT_NE(journal().find("skipped"), std::string::npos) << journal();
}

TEST(PackingErrors, TheFileListsEachEntryUnderItsHeading) {
  EXPECT_EQ(packing_error_text({"CA000001", "KB000002"}),
            "Please Check Following Entries\r\n------------------------------\r\nCA000001\r\nKB000002\r\n");
}

}  // namespace
}  // namespace quim::maintenance::reposting

#include "maintenance/reposting/chlnrepost.h"

namespace quim::maintenance::reposting {
namespace {

TEST_F(RepostSample, PurchaseChallansOfAChosenSeriesArePairedByProductAndBatch) {
  {
    Table hdr = open_table("CHLNHDR", "LH_NO"), ld = open_table("CHLNDTL", "LD_NO"), st = open_table("STOCK", "ST_NO");
    ASSERT_TRUE(hdr && ld && st);
    for (const char* s : {"A", "B"})
      append_copy(*hdr, nullptr, {{"LHSERIES", Usual(s)}, {"LHSEQNO", Usual(1.0)}, {"LHSPCD", Usual("S001")}});
    struct Line {
      const char* series;
      long item;
      const char* product;
      const char* bill_series;
      long bill;
    };
    // A-1/1 (ZZX) billed into bill A-50; A-1/2 (ZZY) unbilled; B-1/1 unbilled.
    for (const Line& l : {Line{"A", 1, "ZZX", "A", 50}, Line{"A", 2, "ZZY", " ", 0}, Line{"B", 1, "ZZY", " ", 0}})
      append_copy(*ld, nullptr,
                  {{"LDSERIES", Usual(l.series)}, {"LDSEQNO", Usual(1.0)}, {"LDISEQNO", Usual(double(l.item))},
                   {"LDDATE", Usual(kOctFirst)}, {"LDPDCODE", Usual(l.product)}, {"LDBHNO", Usual("B1")},
                   {"LDQTY", Usual(5.0)}, {"LDPSERIES", Usual(l.bill_series)}, {"LDPSEQNO", Usual(double(l.bill))}});
    struct Stock {
      const char* sr;
      long seqno, oseqno;
      const char* oseries;
      const char* product;
    };
    // The bill's line of ZZX under a wrong number, a bill line of ZZZ that
    // no challan line has, and the own line A-1/1 kept after billing.
    for (const Stock& s : {Stock{"P", 49, 1, "A", "ZZX"}, Stock{"P", 50, 1, "A", "ZZZ"}, Stock{"p", 1, 1, " ", "ZZX"}})
      append_copy(*st, nullptr,
                  {{"STSR", Usual(s.sr)}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(double(s.seqno))},
                   {"STOSEQNO", Usual(double(s.oseqno))}, {"STOSERIES", Usual(s.oseries)},
                   {"STDATE", Usual(kOctFirst)}, {"STPDCODE", Usual(s.product)}, {"STBHNO", Usual("B1")},
                   {"STQTYIN", Usual(5.0)}});
  }
  RepairLog log("Purchase Challan Reposting");
  const ChallanRepostResult r = repost_purchase_challans(kOctFirst, kOctLast, {"A"}, log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.restamped, 1);
  EXPECT_EQ(r.unpaired, 1);
  EXPECT_EQ(r.deleted, 1);    // the own line of the billed A-1/1
  EXPECT_EQ(r.own_lines, 1);  // A-1/2; B-1/1 is of a series not chosen
  EXPECT_EQ(r.errors, std::vector<std::string>{"PA000050"});
  std::vector<std::string> got;
  Table st = open_table("STOCK", "ST_NO");
  for (st->GOTOP(); !st->EOF_(); st->SKIP(1))
    if (!st->DELETED() && util::trim(text_at(*st, "STPDCODE")).rfind("ZZ", 0) == 0)
      got.push_back(text_at(*st, "STSR") + std::to_string(long(number_at(*st, "STSEQNO"))) + util::trim(text_at(*st, "STPDCODE")));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"P50ZZX", "P50ZZZ", "p1ZZY"}));
}

}  // namespace
}  // namespace quim::maintenance::reposting

#include "data/inventory/stock/stockrules.h"
#include "maintenance/batchrates/schemes.h"

namespace quim::maintenance::reposting {
namespace {

TEST(BatchSchemes, TheTextOfALineAndTheTextsThatSayZero) {
  // A scheme and its multiple reduce to the same text; the fraction of the
  // free quantity is no part of the charged one.
  EXPECT_EQ(batchrates::scheme_of_line(10, 1), batchrates::scheme_of_line(20, 2));
  EXPECT_NE(batchrates::scheme_of_line(10, 1), batchrates::scheme_of_line(12, 1));
  EXPECT_EQ(batchrates::scheme_of_line(10.5, 1.5), data::inventory::GETSCHEMESTRING(10, 1.5));
  for (const char* zero : {"00", " 0+0 ", "00+00"}) EXPECT_TRUE(batchrates::zero_scheme(zero)) << zero;
  for (const char* other : {"", "10+1", "0+1", "000"}) EXPECT_FALSE(batchrates::zero_scheme(other)) << other;
}

TEST_F(BatchRates, TheLatestLineWithFreeGoodsGivesTheSchemeAndZeroTextsAreBlanked) {
  {
    Table batch = open_table("BATCH", "BH_PB"), stock = open_table("STOCK", "ST_NO");
    batch->GOTOP();
    for (auto [no, part] : {std::pair{"S1", "  0+0 "}, {"S2", "0+0"}, {"S3", "5+1"}})
      append_copy(*batch, batch.get(), {{"BHPDCODE", Usual("ZZS")}, {"BHNO", Usual(no)}, {"BHPART", Usual(part)}});
    // S1: 10+1 in May, then 20+3 in March of the next year (the later wins);
    // an "S" line with free goods is no purchase.
    struct Line {
      const char* sr;
      double in, free;
      rt::Date date;
    };
    for (const Line& l : {Line{"P", 20, 3, rt::Date::from_ymd(2026, 3, 1)}, Line{"P", 10, 1, rt::Date::from_ymd(2025, 5, 1)},
                          Line{"S", 7, 7, rt::Date::from_ymd(2026, 3, 20)}})
      append_copy(*stock, nullptr,
                  {{"STSR", Usual(l.sr)}, {"STPDCODE", Usual("ZZS")}, {"STBHNO", Usual("S1")},
                   {"STQTYIN", Usual(l.in)}, {"STFREEQTY", Usual(l.free)}, {"STDATE", Usual(l.date)}});
  }
  RepairLog log("Batch Purchase Scheme Update");
  const batchrates::SchemeResult r = batchrates::update_batch_schemes(batchrates::scheme_folders(false), log);
  ASSERT_TRUE(r) << r.stopped;
  auto part = [](const char* no) {
    Table b = open_table("BATCH", "BH_PB");
    b->SEEK(Usual(data::accounting::padded("ZZS", 12)), Usual(true));
    for (; !b->EOF_() && util::trim(text_at(*b, "BHPDCODE")) == "ZZS"; b->SKIP(1))
      if (util::trim(text_at(*b, "BHNO")) == no) return util::trim(text_at(*b, "BHPART"));
    return std::string("?");
  };
  EXPECT_EQ(part("S1"), util::trim(batchrates::scheme_of_line(20, 3)));
  EXPECT_EQ(part("S2"), "");
  EXPECT_EQ(part("S3"), "5+1");  // no line with free goods: unchanged
}

}  // namespace
}  // namespace quim::maintenance::reposting

#include "maintenance/batchrates/instrate.h"

namespace quim::maintenance::reposting {
namespace {

TEST(BatchInstitutionRates, AnotherBatchOfTheProductGivesThePrice) {
  using batchrates::PricedBatch;
  struct Case {
    double mrp;
    std::vector<PricedBatch> batches;
    double want;
  };
  for (const Case& c : {
           Case{50, {{100, 80}}, 40},                  // scaled by the MRPs
           Case{50, {{100, 80}, {50, 30}}, 30},        // the same MRP wins over a scaled one
           Case{50, {{50, 0}, {50, 25}, {50, 27}}, 25},  // the first of that MRP holding a price
           Case{50, {{0, 90}, {50, 0}}, 0},            // an MRP of 0 scales nothing
           Case{50, {}, 0},
       }) {
    EXPECT_DOUBLE_EQ(batchrates::price_from_other_batches(c.mrp, c.batches), c.want) << c.mrp;
  }
}

}  // namespace
}  // namespace quim::maintenance::reposting
