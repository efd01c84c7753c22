// The record corruption checks: the character test, and damaged records
// planted one at a time in a small company, each giving its remark.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "data/accounting/registry.h"
#include "maintenance/corruption/corruption.h"
#include "maintenance/corruption/walk.h"
#include "platform/runtime/date.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/file_bytes.h"

namespace quim::maintenance::corruption {
namespace {

using rt::Usual;
using test::Values;

TEST(CorruptionCharacterTest, PrintableRangeRunsFromSpaceToClosingBrace) {
  const struct {
    std::string text;
    bool faulty;
  } cases[] = {
      {"", false},
      {"Aspirin 500}", false},
      {"Aspirin 500~", true},
      {"Asp\tirin", true},
      {std::string("Caf") + static_cast<char>(0xE9), true},
      {std::string("A") + static_cast<char>(0x7F), true},
      {std::string("A") + static_cast<char>(0x80), true},
      {std::string("A") + static_cast<char>(0x1F), true},
      {" !\"#$%&'()*+,-./0123456789:;<=>?@AZ[\\]^_`az{|}", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CHECKSTRCURR(c.text), c.faulty) << "'" << c.text << "'";
}

// Every table the checks judge, each with one clean record; the masters hold
// product P1, customer C1, supplier S1 and account A1.
class CorruptChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    co_.make({"PRODUCT", "BATCH", "EXBATCH", "CUSTOMER", "SUPPLIER", "STOCK", "CRDRDTL", "CR2DTL", "CRDRHDR",
              "CR2HDR", "CMHDR", "SIHDR", "TOHDR", "SI2HDR", "PIHDR", "TIHDR", "PKHDR", "PACKING", "CHLNHDR",
              "ACCOUNT", "GRLEDGER", "VHEADER"});
    products_.add("P1");
    customers_.add("C1");
    suppliers_.add("S1");
    accounts_.add("A1");
  }

  // Appends one record of `table` (the clean record with `changes` over it).
  void plant(const std::string& table, const Values& changes) {
    Values v = clean(table);
    for (const auto& [f, x] : changes) {
      bool replaced = false;
      for (auto& [g, y] : v)
        if (g == f) y = x, replaced = true;
      if (!replaced) v.emplace_back(f, x);
    }
    CheckedTable t = open_writable(table);
    ASSERT_TRUE(*t) << table;
    test::add(**t, v);
  }

  static CheckedTable open_writable(const std::string& table) {
    data::OpenAs how;
    how.order = Usual(0);
    return std::make_unique<data::OpenedTable<data::DBFSERVER>>(data::create_table(rt::Symbol(table), data::unopened()),
                                                                 how);
  }

  // Runs the check of `table` from the top.
  bool run(const std::string& table, std::string& text, CorruptRows& rows) {
    CheckedTable t = open_for_check(table);
    EXPECT_TRUE(*t) << table << ": " << t->failure();
    if (!*t) return false;
    data::DBFSERVER& s = **t;
    s.GOTOP();
    const std::map<std::string, std::function<bool()>> checks = {
        {"PRODUCT", [&] { return CHECKCORRUPTIONINPRODUCT(s, text, rows); }},
        {"BATCH", [&] { return CHECKCORRUPTIONINBATCH(products_, s, text, rows); }},
        {"CUSTOMER", [&] { return CHECKCORRUPTIONINCUSTOMER(s, text, rows); }},
        {"SUPPLIER", [&] { return CHECKCORRUPTIONINSUPPLIER(s, text, rows); }},
        {"STOCK", [&] { return CHECKCORRUPTIONINSTOCK(s, products_, text, rows); }},
        {"CRDRDTL", [&] { return CHECKCORRUPTIONINCRDRDTL(s, products_, text, rows, 1); }},
        {"CR2DTL", [&] { return CHECKCORRUPTIONINCRDRDTL(s, products_, text, rows, 2); }},
        {"CRDRHDR", [&] { return CHECKCORRUPTIONINCRDRHDR(s, customers_, text, rows, 1); }},
        {"CR2HDR", [&] { return CHECKCORRUPTIONINCRDRHDR(s, suppliers_, text, rows, 2); }},
        {"CMHDR", [&] { return CHECKCORRUPTIONINSALES(s, customers_, text, true, rows, 1); }},
        {"SIHDR", [&] { return CHECKCORRUPTIONINSALES(s, customers_, text, false, rows, 2); }},
        {"TOHDR", [&] { return CHECKCORRUPTIONINSALES(s, customers_, text, false, rows, 3); }},
        {"SI2HDR", [&] { return CHECKCORRUPTIONINSALES(s, customers_, text, false, rows, 4); }},
        {"PIHDR", [&] { return CHECKCORRUPTIONINPURCHASE(s, suppliers_, text, rows, 1); }},
        {"TIHDR", [&] { return CHECKCORRUPTIONINPURCHASE(s, suppliers_, text, rows, 2); }},
        {"PKHDR", [&] { return CHECKCORRUPTIONINPACKINGHDR(s, customers_, text, rows); }},
        {"PACKING", [&] { return CHECKCORRUPTIONINPACKINGDTL(s, products_, text, rows); }},
        {"CHLNHDR", [&] { return CHECKCORRUPTIONINCHLNHDR(s, suppliers_, text, rows); }},
        {"ACCOUNT", [&] { return CHECKCORRUPTIONINACCOUNT(s, text, rows); }},
        {"GRLEDGER", [&] { return CHECKCORRUPTIONINGRLEDGER(s, accounts_, text, rows); }},
        {"VHEADER", [&] { return CHECKCORRUPTIONINVHEADER(s, accounts_, text, rows); }},
    };
    return checks.at(table)();
  }

  static Values clean(const std::string& t) {
    const Usual day(rt::Date::from_ymd(2025, 6, 2));
    if (t == "PRODUCT") return {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}, {"PDSTXSEQNO", Usual("1")},
                                {"PDPTXSEQNO", Usual("2")}};
    if (t == "BATCH") return {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B01")}, {"BHMRP", Usual(12.5)}};
    if (t == "CUSTOMER") return {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("Ravi Stores")}, {"CUADDRESS1", Usual("Main Rd")},
                                 {"CUADDRESS2", Usual("Ward 2")}, {"CUSTATION", Usual("Pune")}};
    if (t == "SUPPLIER") return {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Mehta Pharma")}, {"SUADDRESS1", Usual("MIDC")},
                                 {"SUADDRESS2", Usual("Plot 4")}, {"SUSTATION", Usual("Nasik")}};
    if (t == "STOCK") return {{"STSR", Usual("S")}, {"STSEQNO", Usual(12)}, {"STDATE", day}, {"STPDCODE", Usual("P1")},
                              {"STBHNO", Usual("B01")}, {"STQTYIN", Usual(5)}};
    if (t == "CRDRDTL" || t == "CR2DTL")
      return {{"CDSEQNO", Usual(12)}, {"CDSERIES", Usual("A")}, {"CDDATE", day}, {"CDSTOCKIST", Usual("C1")}};
    if (t == "CRDRHDR")
      return {{"CHSEQNO", Usual(12)}, {"CHSERIES", Usual("A")}, {"CHDATE", day}, {"CHSTOCKIST", Usual("C1")}};
    if (t == "CR2HDR")
      return {{"CHSEQNO", Usual(12)}, {"CHSERIES", Usual("A")}, {"CHDATE", day}, {"CHSTOCKIST", Usual("S1")}};
    if (t == "CMHDR") return {{"CMNO", Usual(12)}, {"CMCASHCR", Usual("C")}, {"CMDATE", day}, {"CMSTOCKIST", Usual("C1")}};
    if (t == "SIHDR" || t == "TOHDR" || t == "SI2HDR")
      return {{"SINO", Usual(12)}, {"SICASHCR", Usual("R")}, {"SIDATE", day}, {"SISTOCKIST", Usual("C1")}};
    if (t == "PIHDR" || t == "TIHDR") return {{"PISEQNO", Usual(12)}, {"PIDATE", day}, {"PISPCD", Usual("S1")}};
    if (t == "PKHDR") return {{"PHSEQNO", Usual(12)}, {"PHCASHCR", Usual("R")}, {"PHDATE", day}, {"PHSTOCKIST", Usual("C1")}};
    if (t == "PACKING") return {{"PKSEQNO", Usual(12)}, {"PKPDCODE", Usual("P1")}, {"PKDATE", day}, {"PKBHNO", Usual("B01")},
                                {"PKSTOCKIST", Usual("C1")}};
    if (t == "CHLNHDR") return {{"LHSEQNO", Usual(12)}, {"LHDATE", day}, {"LHSPCD", Usual("S1")}};
    if (t == "ACCOUNT") return {{"ACISNO", Usual("A1")}, {"ACNAME", Usual("Cash")}};
    if (t == "GRLEDGER") return {{"GLVTSERIES", Usual("JV")}, {"GLVHNO", Usual("12")}, {"GLDATE", day}, {"GLACISNO", Usual("A1")}};
    if (t == "VHEADER") return {{"VHVTSERIES", Usual("JV")}, {"VHNO", Usual("12")}, {"VHDATE", day}, {"VHACISNO", Usual("A1")}};
    return {};
  }

  test::Company co_;
  MasterCodes products_, customers_, suppliers_, accounts_;
};

TEST_F(CorruptChecks, CleanRecordsPassEveryCheck) {
  for (const char* t : {"PRODUCT", "BATCH", "CUSTOMER", "SUPPLIER", "STOCK", "CRDRDTL", "CR2DTL", "CRDRHDR", "CR2HDR",
                        "CMHDR", "SIHDR", "TOHDR", "SI2HDR", "PIHDR", "TIHDR", "PKHDR", "PACKING", "CHLNHDR", "ACCOUNT",
                        "GRLEDGER", "VHEADER"}) {
    plant(t, {});
    std::string text;
    CorruptRows rows;
    EXPECT_FALSE(run(t, text, rows)) << t << ": " << text;
    EXPECT_TRUE(rows.empty()) << t;
    EXPECT_EQ(text.rfind("\r\nNo Corruption in ", 0), 0u) << t << text;
  }
}

// One damaged record at a time: each case plants the clean record with one
// change and expects exactly one report line and one row with the remark.
TEST_F(CorruptChecks, EachPlantedFaultGivesItsRemark) {
  const Usual no_date{rt::Date()};
  const std::string ctl = "\x01";
  const std::string high = "\xE9";
  const struct Case {
    const char* table;
    Values changes;
    std::string line;    // the report line after its line break
    std::string remark;  // the row's remark
  } cases[] = {
      {"PRODUCT", {{"PDNAME", Usual("")}}, "Length of Product Name or Product Code May be zero", ""},
      {"PRODUCT", {{"PDSTXSEQNO", Usual("1" + ctl)}}, "Sales Tax Type may be not properly", ""},
      {"PRODUCT", {{"PDPTXSEQNO", Usual("~")}}, "Purchase Tax Type may be not properly", ""},
      {"BATCH", {{"BHNO", Usual("")}}, "Length of Batch Name or Batch Code May be zero", ""},
      {"BATCH", {{"BHPDCODE", Usual("P9")}}, "Product Code Not Found in Product Master of Batch", ""},
      {"CUSTOMER", {{"CUCODE", Usual("")}}, "Length of Customer Name or Customer Code May be zero", ""},
      {"CUSTOMER", {{"CUCODE", Usual("C" + ctl)}}, "\r\nC\x01", "Customer Code may be not properly"},
      {"CUSTOMER", {{"CUNAME", Usual("Caf" + high)}}, "Customer Name may be not properly", ""},
      {"CUSTOMER", {{"CUADDRESS1", Usual("Main" + ctl)}}, "Customer CuAddress1 may be not properly", ""},
      {"CUSTOMER", {{"CUADDRESS2", Usual("~")}}, "Customer CuAddress2 may be not properly", ""},
      {"CUSTOMER", {{"CUSTATION", Usual("Pune" + high)}}, "Customer CuStation may be not properly", ""},
      {"SUPPLIER", {{"SUNAME", Usual("")}}, "Length of Supplier Name or Supplier Code May be zero", ""},
      {"SUPPLIER", {{"SUCODE", Usual("S" + ctl)}}, "\r\nMehta Pharma", "Supplier Code may be not properly"},
      {"SUPPLIER", {{"SUNAME", Usual("Mehta~")}}, "Supplier Name may be not properly", ""},
      {"SUPPLIER", {{"SUSTATION", Usual("N" + ctl)}}, "Supplier SuStation may be not properly", ""},
      {"STOCK", {{"STBHNO", Usual("")}}, "S12 Length of stsr or StSeqno or stdate or stpdcode or stbhno or STQtyin May be zero", ""},
      {"STOCK", {{"STSR", Usual("0")}}, "012 Stsr not proper", ""},
      {"STOCK", {{"STSR", Usual("{")}}, "Stsr not proper", ""},
      {"STOCK", {{"STSR", Usual("")}, {"STQTYIN", Usual(0)}}, "Stsr not proper", ""},
      {"STOCK", {{"STDATE", no_date}, {"STQTYIN", Usual(0)}}, "S12 StDate Not Proper", ""},
      {"STOCK", {{"STPDCODE", Usual("P9")}}, "Product Code not found in Master", ""},
      {"CRDRDTL", {{"CDDATE", no_date}}, "A12 Length of CDSEQNO or CDSERIES or CDdate or CDSTOCKIST  May be zero", ""},
      {"CRDRDTL", {{"CDSERIES", Usual("~")}}, "~ CDSERIES may be not properly", ""},
      {"CR2DTL", {{"CDSTOCKIST", Usual("C" + ctl)}}, "CDSTOCKIST may not Proper", ""},
      {"CRDRHDR", {{"CHSTOCKIST", Usual("")}}, "Length of CHSEQNO or CHSERIES or CHdate or CHSTOCKIST  May be zero", ""},
      {"CRDRHDR", {{"CHSERIES", Usual(high)}}, "CHSERIES may be not properly", ""},
      {"CRDRHDR", {{"CHSTOCKIST", Usual("C9")}}, "C9 Stockist Code not found in Master", ""},
      {"CR2HDR", {{"CHSTOCKIST", Usual("C1")}}, "C1 Stockist Code not found in Master", ""},
      {"CMHDR", {{"CMCASHCR", Usual("")}}, "12 Length of SINO or SISTOCKIST or SIdate or SICASHCR  May be zero", ""},
      {"CMHDR", {{"CMCASHCR", Usual("~")}}, "12 SICASHCR may be not properly", ""},
      {"SIHDR", {{"SISTOCKIST", Usual("C" + ctl)}}, "SISTOCKIST may not Proper", ""},
      {"TOHDR", {{"SISTOCKIST", Usual("C9")}}, "C9 Stockist Code not found in Master", ""},
      {"SI2HDR", {{"SIDATE", no_date}}, "Length of SINO or SISTOCKIST or SIdate or SICASHCR  May be zero", ""},
      {"PIHDR", {{"PISPCD", Usual("")}}, "12 Length of PISEQNO or PISPCD or PIDATE  May be zero", ""},
      {"PIHDR", {{"PISPCD", Usual("S" + high)}}, "PISPCD may not Proper", ""},
      {"TIHDR", {{"PISPCD", Usual("S9")}}, "S9 Stockist Code not found in Master", ""},
      {"PKHDR", {{"PHCASHCR", Usual("")}}, "12 Length of PHSEQNO or PHSTOCKIST or PIDATE  May be zero",
       " Length of PHSEQNO or PHSTOCKIST or PIDATE  May be zero"},
      {"PKHDR", {{"PHCASHCR", Usual("~")}}, "12 PHCASHCR may not Proper", ""},
      {"PKHDR", {{"PHSTOCKIST", Usual("C9")}}, "Stockist Code not found in Master", ""},
      {"PACKING", {{"PKBHNO", Usual("")}}, "Length of PKSEQNO or PKSTOCKIST or PKDATE or PKBHNO or PKPDCODE May be zero", ""},
      {"PACKING", {{"PKSTOCKIST", Usual("~")}}, "PKSTOCKIST may not Proper", ""},
      {"PACKING", {{"PKPDCODE", Usual("CANCL")}}, "CANCL Product Code not found in Master", ""},
      {"CHLNHDR", {{"LHDATE", no_date}}, "Length of LHSEQNO or LHSPCD or LHDATE  May be zero", ""},
      {"CHLNHDR", {{"LHSPCD", Usual("S9")}}, "S9 Stockist Code not found in Master", ""},
      {"ACCOUNT", {{"ACNAME", Usual("")}}, "\r\n Length of ACISNO or ACNAME  May be zero", "Length of ACISNO or ACNAME  May be zero"},
      {"GRLEDGER", {{"GLACISNO", Usual("")}}, "12 Length of GLVTSERIES or GLVHNO or GLdate or GLACISNO May be zero", ""},
      {"GRLEDGER", {{"GLVTSERIES", Usual("J" + ctl)}}, "GLVTSERIES may be not properly", ""},
      {"GRLEDGER", {{"GLVHNO", Usual("1~")}}, "1~ GLVHNO may not Proper", ""},
      {"GRLEDGER", {{"GLACISNO", Usual("A9")}}, "A9 Account Code not found in Master", ""},
      {"VHEADER", {{"VHDATE", no_date}}, "12 Length of VHVTSERIES or VHNO or VHdate May be zero", ""},
      {"VHEADER", {{"VHVTSERIES", Usual("~")}}, "12 VHVTSERIES may be not properly", ""},
      {"VHEADER", {{"VHACISNO", Usual("A9")}}, "12 Account Code not found in Master", ""},
  };
  for (const Case& c : cases) {
    test::Company co;
    data::accounting::register_accounting_tables();
    co.make({c.table, "EXBATCH"});
    plant(c.table, {});
    plant(c.table, c.changes);
    std::string text;
    CorruptRows rows;
    EXPECT_TRUE(run(c.table, text, rows)) << c.table << " / " << c.line;
    ASSERT_EQ(rows.size(), 1u) << c.table << " / " << c.line << "\n" << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << c.table << ": " << text;
    if (!c.remark.empty()) EXPECT_EQ(rows[0].REMARK, c.remark) << c.table;
    else EXPECT_TRUE(c.line.size() >= rows[0].REMARK.size() &&
                     c.line.compare(c.line.size() - rows[0].REMARK.size(), std::string::npos, rows[0].REMARK) == 0)
        << c.table << ": row remark '" << rows[0].REMARK << "' for line '" << c.line << "'";
    EXPECT_EQ(rows[0].RECNO, 2) << c.table;
    EXPECT_TRUE(rows[0].SELECTED);
    EXPECT_EQ(rows[0].TABLE, c.table);
  }
}

TEST_F(CorruptChecks, TheFirstRuleThatHoldsDecidesAndTheRowCarriesTheRecord) {
  plant("PRODUCT", {});
  plant("PRODUCT", {{"PDCODE", Usual("P2")}, {"PDNAME", Usual("")}, {"PDSTXSEQNO", Usual("~")}});
  std::string text;
  CorruptRows rows;
  ASSERT_TRUE(run("PRODUCT", text, rows));
  ASSERT_EQ(rows.size(), 1u);
  const CorruptRow& r = rows[0];
  EXPECT_EQ(util::trim(r.NAME1), "");
  EXPECT_FALSE(r.NAME1.empty()) << "the name is kept padded";
  EXPECT_EQ(util::rtrim(r.CODE1), "P2");
  EXPECT_EQ(r.REMARK, "Length of Product Name or Product Code May be zero");
  EXPECT_EQ(r.RECNO, 2);
  EXPECT_EQ(text, "\r\n" + r.NAME1 + " Length of Product Name or Product Code May be zero\r\nCorruption in Product");
  const rt::Array a = r.as_array();
  ASSERT_EQ(a.size(), 6u);
  EXPECT_TRUE(rt::is_true(a[1]));
  EXPECT_EQ(a[2].str(), "PRODUCT");
  EXPECT_EQ(a[6].as_long(), 2);
}

TEST_F(CorruptChecks, AWalkStartingAtTheEndGivesOnlyTheCleanSummary) {
  plant("PRODUCT", {{"PDNAME", Usual("")}});
  CheckedTable t = open_for_check("PRODUCT");
  (*t)->GOTOP();
  (*t)->SKIP();
  ASSERT_TRUE((*t)->EOF_());
  std::string text;
  CorruptRows rows;
  EXPECT_FALSE(CHECKCORRUPTIONINPRODUCT(**t, text, rows));
  EXPECT_EQ(text, "\r\nNo Corruption in Product");
}

TEST_F(CorruptChecks, AFaultyBatchMarksTheExpiredBatchSummaryToo) {
  plant("BATCH", {{"BHPDCODE", Usual("P9")}});
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(run("BATCH", text, rows));
  EXPECT_NE(text.find("\r\nCorruption in Batch\r\nChecking ExBatch\r\nCorruption in ExBatch"), std::string::npos) << text;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].TABLE, "BATCH");
}

TEST_F(CorruptChecks, ExpiredBatchesAreWalkedWithTheirOwnRemarks) {
  plant("BATCH", {});
  {
    CheckedTable t = open_writable("EXBATCH");
    test::add(**t, {{"BHPDCODE", Usual("P9")}, {"BHNO", Usual("B02")}, {"BHMRP", Usual(3)}});
  }
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(run("BATCH", text, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].TABLE, "EXBATCH");
  EXPECT_EQ(rows[0].REMARK, "Product Code Not Found in Product Master of ExBatch");
  EXPECT_NE(text.find("No Corruption in Batch\r\nChecking ExBatch\r\n"), std::string::npos) << text;
}

TEST_F(CorruptChecks, CancelledBillsAreSparedOnlyTheirPartyLookUp) {
  plant("SIHDR", {{"SISTOCKIST", Usual("CANCL")}});
  plant("SIHDR", {{"SINO", Usual(13)}, {"SISTOCKIST", Usual("CANCL")}, {"SIDATE", Usual(rt::Date())}});
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(run("SIHDR", text, rows));
  ASSERT_EQ(rows.size(), 1u) << text;
  EXPECT_EQ(rows[0].CODE1, "S13");
  EXPECT_EQ(rows[0].REMARK, "Length of SINO or SISTOCKIST or SIdate or SICASHCR  May be zero");
}

TEST_F(CorruptChecks, RowsAreKeyedAsTheirTablesKeyThem) {
  const struct {
    const char* table;
    Values changes;
    const char* code1;
    const char* summary;
  } cases[] = {
      {"CMHDR", {{"CMSTOCKIST", Usual("C9")}}, "C12", "Corruption in Sales Invoice"},
      {"SI2HDR", {{"SISTOCKIST", Usual("C9")}}, "A12", "Corruption in Sales Invoice"},
      {"TOHDR", {{"SISTOCKIST", Usual("C9")}}, "O12", "Corruption in Sales Invoice"},
      {"PIHDR", {{"PISPCD", Usual("S9")}}, "P12", "Corruption in Purchase Invoice"},
      {"TIHDR", {{"PISPCD", Usual("S9")}}, "I12", "Corruption in Purchase Invoice"},
      {"CR2DTL", {{"CDDATE", Usual(rt::Date())}}, "A12", "Corruption in CRDRDTL"},
      {"CR2HDR", {{"CHSTOCKIST", Usual("S9")}}, "A12", "Corruption in CRDRHDR"},
      {"PKHDR", {{"PHSTOCKIST", Usual("C9")}}, "12", "Corruption in PKHDR "},
      {"PACKING", {{"PKPDCODE", Usual("P9")}}, "12", "Corruption in Packing "},
      {"CHLNHDR", {{"LHSPCD", Usual("S9")}}, "12", "Corruption in Challan Hdr "},
      {"VHEADER", {{"VHACISNO", Usual("A9")}}, "JV12", "Corruption in Vheader "},
      {"GRLEDGER", {{"GLACISNO", Usual("A9")}}, "JV12", "Corruption in GrLedger "},
      {"ACCOUNT", {{"ACISNO", Usual("")}}, "", "Corruption in Account "},
  };
  for (const auto& c : cases) {
    plant(c.table, c.changes);
    std::string text;
    CorruptRows rows;
    EXPECT_TRUE(run(c.table, text, rows)) << c.table;
    ASSERT_EQ(rows.size(), 1u) << c.table << text;
    EXPECT_EQ(rows[0].CODE1, c.code1) << c.table;
    EXPECT_EQ(rows[0].TABLE, c.table);
    EXPECT_TRUE(text.ends_with(std::string("\r\n") + c.summary)) << c.table << ": " << text;
  }
}

TEST_F(CorruptChecks, StockLinesWithoutQuantityInPassTheBlankFieldRule) {
  plant("STOCK", {{"STBHNO", Usual("")}, {"STQTYIN", Usual(0)}});
  plant("STOCK", {{"STSR", Usual("A")}});
  plant("STOCK", {{"STSR", Usual("z")}});
  std::string text;
  CorruptRows rows;
  EXPECT_FALSE(run("STOCK", text, rows)) << text;
  plant("STOCK", {{"STBHNO", Usual("")}, {"STQTYIN", Usual(5)}});
  EXPECT_TRUE(run("STOCK", text, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].RECNO, 4);
}

// The byte offset of a field in the records of a DBF file.
std::size_t field_offset(const std::string& bytes, const std::string& name) {
  std::size_t offset = 1;
  for (std::size_t d = 32; d + 32 <= bytes.size() && bytes[d] != '\x0D'; d += 32) {
    if (std::string(bytes.c_str() + d) == name) return offset;
    offset += static_cast<unsigned char>(bytes[d + 16]);
  }
  return std::string::npos;
}

TEST_F(CorruptChecks, UnreadableNumbersAndDatesAreJudgedNotFatal) {
  plant("STOCK", {});
  plant("STOCK", {{"STSEQNO", Usual(13)}});
  std::string file;
  for (const auto& e : std::filesystem::directory_iterator(co_.path("")))
    if (e.path().filename().string().ends_with("STOCK.DBF")) file = e.path().string();
  ASSERT_FALSE(file.empty());
  std::string bytes = test::read_file_bytes(file);
  const std::size_t header = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  const std::size_t length = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
  const std::size_t date = field_offset(bytes, "STDATE"), seqno = field_offset(bytes, "STSEQNO");
  ASSERT_NE(date, std::string::npos);
  ASSERT_NE(seqno, std::string::npos);
  bytes.replace(header + date, 8, std::string("2025\x01\xFF" "99"));   // record 1: no date can be read
  bytes[header + length + seqno] = '\x02';              // record 2: the number is damaged
  test::write_file_bytes(file, bytes);
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(run("STOCK", text, rows));
  ASSERT_GE(rows.size(), 1u) << text;
  EXPECT_EQ(rows[0].RECNO, 1);
  EXPECT_EQ(rows[0].REMARK, "Length of stsr or StSeqno or stdate or stpdcode or stbhno or STQtyin May be zero");
}

TEST_F(CorruptChecks, ATableLackingAFieldIsReportedWithoutRows) {
  co_.make_table("C_SIHDR.DBF", rt::Array{test::col("SHINVNO", "N", 6), test::col("SHDATE", "D", 8)},
                 {{{"SHINVNO", Usual(1)}}});
  CheckedTable t = open_for_check("C_SIHDR.DBF");
  ASSERT_TRUE(*t);
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(CHECKCORRUPTIONINCSALES(**t, text, rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(text, "\r\nC_SIHDR lacks the fields SHSR, SHSSR, PATIENT\r\nCorruption in Sales Invoice");
}

// The second product's tables, written by the driver as that product lays them out.
class SecondProductChecks : public CorruptChecks {
 protected:
  static rt::Array stock_structure(const char* number_type) {
    return rt::Array{test::col("STSEQNO", number_type, 6), test::col("STSR", "C", 1), test::col("STSEQSR", "C", 2),
                     test::col("STDATE", "D", 8),  test::col("PDCD", "C", 6), test::col("BHNO", "C", 10),
                     test::col("TXCD", "C", 3),    test::col("STISEQSR", "C", 2)};
  }
  static std::vector<std::vector<std::pair<std::string, Usual>>::value_type> stock_row(Values changes) {
    Values v = {{"STSEQNO", Usual(12)}, {"STSR", Usual("S")}, {"STSEQSR", Usual("A")},
                {"STDATE", Usual(rt::Date::from_ymd(2025, 6, 2))}, {"PDCD", Usual("P1")}, {"BHNO", Usual("B01")},
                {"TXCD", Usual("T1")}, {"STISEQSR", Usual("")}};
    for (auto& [f, x] : changes)
      for (auto& [g, y] : v)
        if (g == f) y = x;
    return v;
  }
  bool check_stock(std::string& text, CorruptRows& rows) {
    CheckedTable t = open_for_check("C_STOCK.DBF");
    EXPECT_TRUE(*t);
    return CHECKCORRUPTIONINCSTOCK(**t, products_, text, rows);
  }
};

TEST_F(SecondProductChecks, ANumberKeptAsTextOrAsANumberKeysAlike) {
  for (const char* type : {"N", "C"}) {
    std::filesystem::remove(co_.path("C_STOCK.DBF"));
    const Usual no = std::string(type) == "N" ? Usual(12) : Usual("    12");
    co_.make_table("C_STOCK.DBF", stock_structure(type), {stock_row({{"STSEQNO", no}, {"PDCD", Usual("P9")}})});
    std::string text;
    CorruptRows rows;
    EXPECT_TRUE(check_stock(text, rows));
    ASSERT_EQ(rows.size(), 1u) << type;
    EXPECT_EQ(rows[0].CODE1, "SA12") << type;
    EXPECT_EQ(rows[0].REMARK, "Product Code not found in Master");
    EXPECT_EQ(rows[0].TABLE, "C_STOCK");
  }
}

TEST_F(SecondProductChecks, StockRulesOfTheSecondProduct) {
  const struct {
    Values changes;
    const char* remark;  // nullptr: clean
  } cases[] = {
      {{{"TXCD", Usual("")}, {"STISEQSR", Usual("+")}}, nullptr},
      {{{"TXCD", Usual("")}, {"STISEQSR", Usual("-")}}, nullptr},
      {{{"TXCD", Usual("")}}, " Length of stsr or StSeqno or stdate or stpdcode or stbhno  May be zero"},
      {{{"STSR", Usual("0")}}, "Stsr not proper"},
      {{{"STSEQSR", Usual("~")}}, "StSeqsr not proper"},
      {{{"STDATE", Usual(rt::Date())}}, " Length of stsr or StSeqno or stdate or stpdcode or stbhno  May be zero"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(co_.path("C_STOCK.DBF"));
    co_.make_table("C_STOCK.DBF", stock_structure("N"), {stock_row(c.changes)});
    std::string text;
    CorruptRows rows;
    EXPECT_EQ(check_stock(text, rows), c.remark != nullptr) << text;
    if (c.remark) {
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].REMARK, c.remark);
    }
  }
}

TEST_F(SecondProductChecks, PatientsAndCancelledParties) {
  const rt::Array sales{test::col("SHINVNO", "C", 6), test::col("SHSR", "C", 1), test::col("SHSSR", "C", 2),
                        test::col("SHDATE", "D", 8), test::col("PATIENT", "C", 20)};
  const Usual day(rt::Date::from_ymd(2025, 6, 2));
  co_.make_table("C_SIHDR.DBF", sales,
                 {{{"SHINVNO", Usual("1")}, {"SHSR", Usual("S")}, {"SHSSR", Usual("A")}, {"SHDATE", day},
                   {"PATIENT", Usual("\xFF\xFF\x01" "anything")}},
                  {{"SHINVNO", Usual("2")}, {"SHSR", Usual("S")}, {"SHSSR", Usual("A")}, {"SHDATE", day},
                   {"PATIENT", Usual("Ra\xC8vi")}}});
  {
    CheckedTable t = open_for_check("C_SIHDR.DBF");
    std::string text;
    CorruptRows rows;
    EXPECT_TRUE(CHECKCORRUPTIONINCSALES(**t, text, rows));
    ASSERT_EQ(rows.size(), 1u) << text;
    EXPECT_EQ(rows[0].RECNO, 2);
    EXPECT_EQ(rows[0].REMARK, "Patient may not Proper");
    EXPECT_EQ(rows[0].CODE1, "SA2");
  }
  const rt::Array purchase{test::col("PHSEQNO", "N", 6), test::col("PHSSR", "C", 2), test::col("PHDATE", "D", 8),
                           test::col("SUPCD", "C", 6)};
  co_.make_table("C_PIHDR.DBF", purchase,
                 {{{"PHSEQNO", Usual(1)}, {"PHSSR", Usual("A")}, {"PHDATE", day}, {"SUPCD", Usual("CANCL")}},
                  {{"PHSEQNO", Usual(2)}, {"PHSSR", Usual("A")}, {"PHDATE", day}, {"SUPCD", Usual("S9")}}});
  CheckedTable t = open_for_check("C_PIHDR.DBF");
  std::string text;
  CorruptRows rows;
  EXPECT_TRUE(CHECKCORRUPTIONINCPURCHASE(**t, suppliers_, text, rows));
  ASSERT_EQ(rows.size(), 1u) << text;
  EXPECT_EQ(rows[0].REMARK, "SUPCD Not Found in master");
  EXPECT_EQ(util::trim(rows[0].NAME1), "S9");
}

// One damaged record at a time in the second product's header and note tables.
TEST_F(SecondProductChecks, EachPlantedFaultGivesItsRemark) {
  const Usual day(rt::Date::from_ymd(2025, 6, 2)), no_date{rt::Date()};
  struct Table {
    const char* file;
    rt::Array structure;
    Values clean;
  };
  const Table tables[] = {
      {"C_SIHDR.DBF",
       rt::Array{test::col("SHINVNO", "N", 6), test::col("SHSR", "C", 1), test::col("SHSSR", "C", 2),
                 test::col("SHDATE", "D", 8), test::col("PATIENT", "C", 20)},
       {{"SHINVNO", Usual(7)}, {"SHSR", Usual("S")}, {"SHSSR", Usual("A")}, {"SHDATE", day}, {"PATIENT", Usual("Ravi")}}},
      {"C_PIHDR.DBF",
       rt::Array{test::col("PHSEQNO", "N", 6), test::col("PHSSR", "C", 2), test::col("PHDATE", "D", 8),
                 test::col("SUPCD", "C", 6)},
       {{"PHSEQNO", Usual(7)}, {"PHSSR", Usual("A")}, {"PHDATE", day}, {"SUPCD", Usual("S1")}}},
      {"C_SRHDR.DBF",
       rt::Array{test::col("SRNO", "N", 6), test::col("SRSERIES", "C", 2), test::col("SRSSR", "C", 2),
                 test::col("SRDATE", "D", 8), test::col("PATIENT", "C", 20)},
       {{"SRNO", Usual(7)}, {"SRSERIES", Usual("R")}, {"SRSSR", Usual("A")}, {"SRDATE", day}, {"PATIENT", Usual("Ravi")}}},
      {"C_CNDTL.DBF",
       rt::Array{test::col("CDSEQNO", "N", 6), test::col("CNSERIES", "C", 2), test::col("CDSSR", "C", 2),
                 test::col("CDDATE", "D", 8), test::col("CDPARTYCD", "C", 6)},
       {{"CDSEQNO", Usual(7)}, {"CNSERIES", Usual("N")}, {"CDSSR", Usual("A")}, {"CDDATE", day}, {"CDPARTYCD", Usual("S1")}}},
  };
  const struct {
    const char* file;
    Values changes;
    const char* line;    // the report line after its line break
    const char* remark;  // the row's remark
  } cases[] = {
      {"C_SIHDR.DBF", {{"SHSSR", Usual("")}}, "7 Length of SHINVNO or Shssr or Shdate  May be zero", "Length of SHINVNO or Shssr or Shdate  May be zero"},
      {"C_SIHDR.DBF", {{"SHSSR", Usual("~")}}, "~ Shssr may be not properly", "Shssr may be not properly"},
      {"C_SIHDR.DBF", {{"PATIENT", Usual("R\x05")}}, "R\x05 Patient may not Proper", "Patient may not Proper"},
      {"C_PIHDR.DBF", {{"PHDATE", no_date}}, "7 Length of PhSEQNO or Phssr or Phdate  May be zero", "Length of PhSEQNO or Phssr or Phdate  May be zero"},
      {"C_PIHDR.DBF", {{"PHSSR", Usual("\xB0")}}, "\xB0 Phssr may be not properly", "Phssr may be not properly"},
      {"C_PIHDR.DBF", {{"SUPCD", Usual("S9")}}, "S9 SUPCD Not Found in master", "SUPCD Not Found in master"},
      {"C_SRHDR.DBF", {{"SRSSR", Usual("")}}, "R7 Length of SRNO or SRSERIES or SRdate or SRSSR  May be zero", "Length of SRNO or SRSERIES or SRdate or SRSSR  May be zero"},
      {"C_SRHDR.DBF", {{"SRSERIES", Usual("~")}}, "~ SRSERIES may be not properly", "SRSERIES may be not properly"},
      {"C_SRHDR.DBF", {{"SRSSR", Usual("\x7F")}}, "\x7F SRSSR may not Proper", "SRSSR may not Proper"},
      {"C_SRHDR.DBF", {{"PATIENT", Usual("\xC8")}}, "\xC8 Patient may not Proper", "Patient may not Proper"},
      {"C_CNDTL.DBF", {{"CDDATE", no_date}}, "N7 Length of CDSEQNO or CNSERIES or CDdate or CDSsr  May be zero", " Length of CDSEQNO or CNSERIES or CDdate or CDSsr  May be zero"},
      {"C_CNDTL.DBF", {{"CNSERIES", Usual("~")}}, "~ CNSERIES may be not properly", "CNSERIES may be not properly"},
      {"C_CNDTL.DBF", {{"CDSSR", Usual("~")}}, "~ CDssr may be not properly", "CDssr may be not properly"},
      {"C_CNDTL.DBF", {{"CDPARTYCD", Usual("S9")}}, "S9 Stockist Code not found in Master", "Stockist Code not found in Master"},
      {"C_CNDTL.DBF", {{"CDPARTYCD", Usual("CANCL")}}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const Table* t = nullptr;
    for (const Table& x : tables)
      if (std::string(x.file) == c.file) t = &x;
    ASSERT_NE(t, nullptr);
    Values faulty = t->clean;
    for (const auto& [f, x] : c.changes)
      for (auto& [g, y] : faulty)
        if (g == f) y = x;
    std::filesystem::remove(co_.path(c.file));
    co_.make_table(c.file, t->structure, {t->clean, faulty});
    CheckedTable table = open_for_check(c.file);
    ASSERT_TRUE(*table) << c.file;
    std::string text;
    CorruptRows rows;
    const std::string f = c.file;
    const bool found = f == "C_SIHDR.DBF"   ? CHECKCORRUPTIONINCSALES(**table, text, rows)
                       : f == "C_PIHDR.DBF" ? CHECKCORRUPTIONINCPURCHASE(**table, suppliers_, text, rows)
                       : f == "C_SRHDR.DBF" ? CHECKCORRUPTIONINCCRDRHDR(**table, text, rows)
                                            : CHECKCORRUPTIONINCCRDRDTL(**table, suppliers_, text, rows);
    EXPECT_EQ(found, c.line != nullptr) << c.file << ": " << text;
    if (!c.line) continue;
    ASSERT_EQ(rows.size(), 1u) << c.file << ": " << text;
    EXPECT_NE(text.find(std::string("\r\n") + c.line), std::string::npos) << c.file << ": " << text;
    EXPECT_EQ(rows[0].REMARK, c.remark) << c.file;
    EXPECT_EQ(rows[0].RECNO, 2);
  }
}

}  // namespace
}  // namespace quim::maintenance::corruption
