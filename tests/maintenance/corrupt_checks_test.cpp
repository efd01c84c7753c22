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

#include "support/company.h"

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
    EXPECT_TRUE(*t) << table;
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

}  // namespace
}  // namespace quim::maintenance::corruption
