// The packing-slip link repair and the re-linking of receipt bill lines on
// a small company.
#include <gtest/gtest.h>

#include <filesystem>

#include "maintenance/repairs/packinglinks.h"
#include "maintenance/repairs/receiptlinks.h"
#include "maintenance/repairs_support.h"

namespace quim::test {
namespace {

namespace rp = maintenance::repairs;
using rt::Usual;
using Numbers = std::vector<long long>;
using Texts = std::vector<std::string>;

class PackingLinks : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"PACKING", "STOCK"});
    auto slip = [](long no, long line, const char* kind, long doc) {
      return Values{{"PKSERIES", Usual("A")},
                    {"PKSEQNO", Usual(no)},
                    {"PKISEQNO", Usual(line)},
                    {"PKSTSR", Usual(kind)},
                    {"PKSTSERIES", Usual(*kind ? "A" : "")},
                    {"PKSTSEQNO", Usual(doc)},
                    {"PKSTOCKIST", Usual("PARTY1")},
                    {"PKPDCODE", Usual("PROD1")},
                    {"PKBHNO", Usual("B1")},
                    {"PKQTY", Usual(12L)},
                    {"PKFREEQTY", Usual(1L)}};
    };
    put("PACKING", {slip(1, 1, "S", 50),    // converted, but no invoice points back
                    slip(1, 2, "S", 60),    // agrees with the invoice pointing back
                    slip(2, 1, "", 0),      // not converted; an invoice points back all the same
                    slip(3, 1, "S", 70),    // only a purchase line points back
                    slip(4, 1, "S", 81)});  // two invoices point back: the first counts
    auto back = [](const char* kind, long doc, long slip_no, long line) {
      return Values{{"STSR", Usual(kind)},
                    {"STSEQNO", Usual(doc)},
                    {"STCHSERIES", Usual("A")},
                    {"STCHSEQNO", Usual(slip_no)},
                    {"STOSEQNO", Usual(line)}};
    };
    put("STOCK", {back("S", 60, 1, 2), back("S", 61, 2, 1), back("P", 70, 3, 1), back("S", 80, 4, 1),
                  back("C", 81, 4, 1)});
  }
};

TEST_F(PackingLinks, OnlyConvertedLinesThatDisagreeWithTheFirstInvoicePointingBackAreListedAndCleared) {
  std::string failure;
  const std::vector<rp::PackingFault> faults = rp::find_packing_faults(&failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ((Numbers{faults[0].slip, faults[0].found, faults[0].recorded}), (Numbers{1, 0, 50}));
  EXPECT_EQ((Numbers{faults[1].slip, faults[1].found, faults[1].recorded}), (Numbers{3, 0, 70}));
  EXPECT_EQ((Numbers{faults[2].slip, faults[2].found, faults[2].recorded}), (Numbers{4, 80, 81}));

  const std::string report = rp::packing_fault_report(faults);
  const std::string heads =
      "PKSEQNO  STSEQNO  PKSTSEQNO  PKStockist    PKPDCODE                PKBHNO       PKQTY   PKFREEQTY\r\n";
  EXPECT_EQ(report.substr(0, 34), "Following Entries Will Be Update\r\n");
  EXPECT_NE(report.find("\r\n" + std::string(70, '-') + "\r\n" + heads + std::string(69, '-') + "\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("      1        0         50      PARTY1       PROD1                    B1          "
                        "12        1.00\r\n"),
            std::string::npos)
      << report;

  const rp::RepairOutcome r = rp::clear_packing_links(faults);
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(numbers("PACKING", "PKSTSEQNO"), (Numbers{0, 60, 0, 0, 0}));
  // The unconverted line an invoice points back to keeps its letters.
  EXPECT_EQ(texts("PACKING", "PKSTSR"), (Texts{"", "S", "", "", ""}));
  EXPECT_EQ(texts("PACKING", "PKSTSERIES"), (Texts{"", "A", "", "", ""}));
  // A second run finds nothing.
  EXPECT_TRUE(rp::find_packing_faults().empty());
}

TEST_F(PackingLinks, ALineHeldElsewhereOrChangedSinceItWasListedIsLeft) {
  const std::vector<rp::PackingFault> faults = rp::find_packing_faults();
  ASSERT_EQ(faults.size(), 3u);
  {
    data::OpenedTable<data::DBFSERVER> p(unopened("PACKING"), {});
    ASSERT_TRUE(p);
    p->GOTO(4);  // slip 3: relinked by hand meanwhile
    ASSERT_TRUE(p->RECLOCK());
    p->FIELDPUT(Usual("PKSTSEQNO"), Usual(71L));
    ASSERT_TRUE(p->COMMITANDUNLOCK());
  }
  RecordHolder other("PACKING", {1});
  ASSERT_TRUE(other.held());
  const rp::RepairOutcome r = rp::clear_packing_links(faults);
  other.let_go();
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(r.left, (Texts{"Packing slip 1 product PROD1", "Packing slip 3 product PROD1"}));
  EXPECT_EQ(numbers("PACKING", "PKSTSEQNO"), (Numbers{50, 60, 0, 71, 0}));
}

class ReceiptLinks : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"RCDTL2", "GRLEDGER"});
  }
  static Values gl(const char* voucher, const char* item, double amount, double linked,
                   const char* ref = "R1") {
    return {{"GLVTSERIES", Usual("SAL")},
            {"GLVHNO", Usual(voucher)},
            {"GLISNO", Usual(item)},
            {"GLDATE", Usual(ymd(2013, 5, 1))},
            {"GLACISNO", Usual("C0001")},
            {"GLREFVNO", Usual(ref)},
            {"GLAMOUNT", Usual::number(amount, 13, 2)},
            {"GLLINKED", Usual::number(linked, 13, 2)}};
  }
  static Values row(const char* series, const char* voucher, const std::string& item) {
    return {{"RD2BILLSR", Usual(series)}, {"RD2GLVHNO", Usual(voucher)}, {"RD2GLISNO", Usual(item)}};
  }
};

TEST_F(ReceiptLinks, ABrokenRowFindsTheSoundTwinOfItsLineAndCarriesTheSettledAmount) {
  struct Case {
    const char* what;
    std::vector<Values> ledger;
    Texts voucher_item;          // the row afterwards
    std::vector<double> linked;  // GLLINKED of the ledger afterwards
  };
  const std::vector<Case> cases = {
      {"the same amount",
       {gl("   123", "  ", 500, 200), gl("000123", "01", 500, 0)},
       {"000123", "01"},
       {200, 200}},
      {"another amount, one twin",
       {gl("   123", "  ", 500, 200), gl("000123", "01", 450, 0)},
       {"000123", "01"},
       {200, 200}},
      {"another amount, two twins",
       {gl("   123", "  ", 500, 200), gl("000123", "01", 450, 0), gl("000123", "02", 40, 0)},
       {"   123", "\x7f\x7f"},
       {200, 0, 0}},
      {"the same amount among two",
       {gl("   123", "  ", 500, 200), gl("000123", "01", 450, 0), gl("000123", "02", 500, 0)},
       {"000123", "02"},
       {200, 0, 200}},
      {"no twin",
       {gl("   123", "  ", 500, 200), gl("000123", "01", 500, 0, "R2")},
       {"   123", "\x7f\x7f"},
       {200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(co_.path(""))) std::filesystem::remove(e.path());
    co_.make({"RCDTL2", "GRLEDGER"});
    put("RCDTL2", {row("SAL", "   123", "  ")});
    data::OpenedTable<data::DBFSERVER> g(unopened("GRLEDGER"), {});
    for (const Values& v : c.ledger) add(*g, v);
    g.close();
    const rp::RepairOutcome r = rp::relink_receipt_bills();
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_EQ((Texts{texts("RCDTL2", "RD2GLVHNO")[0], column("RCDTL2", "RD2GLISNO")[0].str()}),
              c.voucher_item);
    std::vector<double> linked;
    for (const Usual& v : column("GRLEDGER", "GLLINKED")) linked.push_back(v.as_double());
    EXPECT_EQ(linked, c.linked);
  }
}

TEST_F(ReceiptLinks, OnlyBroughtForwardRowsWithABrokenItemAreTouchedAndAMarkIsNotTriedAgain) {
  put("GRLEDGER", {gl("   123", "\xC8\x01", 500, 200), gl("000123", "01", 500, 0)});
  put("RCDTL2", {row("SAL", "000777", "  "),        // six digits: never touched
                 row("SAL", "   123", "\xC8\x01"),  // damaged, repaired
                 row("SAL", "   999", "\xC8\x02"),  // damaged, no line behind it: kept
                 row("SAL", "   555", "  ")});      // blank, no line: marked
  int marked = 0;
  rp::RepairOutcome r = rp::relink_receipt_bills(&marked);
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(marked, 1);
  Texts items;
  for (const Usual& v : column("RCDTL2", "RD2GLISNO")) items.push_back(v.str());
  EXPECT_EQ(items, (Texts{"  ", "01", "\xC8\x02", "\x7f\x7f"}));
  EXPECT_EQ(texts("RCDTL2", "RD2GLVHNO"), (Texts{"000777", "000123", "   999", "   555"}));
  r = rp::relink_receipt_bills(&marked);
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(marked, 0);
}

TEST_F(ReceiptLinks, ATwinHeldElsewhereLeavesBothRecordsAsTheyWereAndIsNamed) {
  put("GRLEDGER", {gl("   123", "  ", 500, 200), gl("000123", "01", 500, 0)});
  put("RCDTL2", {row("SAL", "   123", "\xC8\x01")});
  {
    // The damaged line's own pointer: the row points at the blank-item line.
    data::OpenedTable<data::DBFSERVER> r(unopened("RCDTL2"), {});
    ASSERT_TRUE(r && r->RECLOCK());
    r->FIELDPUT(Usual("RD2GLISNO"), Usual("  "));
    ASSERT_TRUE(r->COMMITANDUNLOCK());
  }
  RecordHolder other("GRLEDGER", {2});
  ASSERT_TRUE(other.held());
  int marked = 0;
  const rp::RepairOutcome r = rp::relink_receipt_bills(&marked);
  other.let_go();
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.changed, 0);
  ASSERT_EQ(r.left.size(), 1u);
  EXPECT_EQ(r.left[0], "Bill SAL/123 of receipt line 1");
  // Neither linked nor marked, so that the next run links it; the ledger as it was.
  EXPECT_EQ(marked, 0);
  std::vector<double> linked;
  for (const Usual& v : column("GRLEDGER", "GLLINKED")) linked.push_back(v.as_double());
  EXPECT_EQ(linked, (std::vector<double>{200, 0}));
  EXPECT_EQ(texts("RCDTL2", "RD2GLVHNO"), Texts{"   123"});
  EXPECT_EQ(rp::relink_receipt_bills().changed, 1);
  EXPECT_EQ(texts("RCDTL2", "RD2GLVHNO"), Texts{"000123"});
}

}  // namespace
}  // namespace quim::test
