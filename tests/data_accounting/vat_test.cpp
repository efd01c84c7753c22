// The ledger summary and the VAT register: what the generators write and
// what the registers and VAT forms read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accounting/tables.h"
#include "data/accounting/vatregister.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::data::accounting;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using test::ymd;

class Registers : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"GLHDR", "GLDTL", "VATHDR", "VATDTL", "ACADDRES"});
    settings_.set("COMMODITY", Usual("Drugs and medicines"));
  }
  template <class T>
  rt::Ref<T> with_details(const char* detail) {
    auto h = open<T>();
    h->details() = data::create_table(Symbol(detail), test::in_order(Usual(1L)));
    return h;
  }
  // A bill with its tax lines {code, posting, tax, taxable, rate}.
  static VatBill bill(const char* type, const char* series, const char* voucher, int day, const char* account,
                      const char* name, Array lines, const char* tin = "TIN1") {
    VatBill b;
    b.type = type;
    b.series = series;
    b.voucher = voucher;
    b.date = ymd(2024, 4, day);
    b.account = account;
    b.account_name = name;
    b.station = "PUNE";
    b.tin = tin;
    b.amount = 100;
    b.lines = std::move(lines);
    return b;
  }
  static Usual line(const char* code, double posting, double tax, double taxable, double rate) {
    return Usual(Array{Usual(code), Usual(posting), Usual(tax), Usual(taxable), Usual(rate)});
  }
};

TEST_F(Registers, LedgerSummaryKeepsColumnsOfAtLeastACentAndTotalsListedSeries) {
  auto h = with_details<GLHDR>("GLDTL");
  LedgerVoucher v;
  v.series = "JV ";
  v.voucher = "000001";
  v.date = ymd(2024, 4, 1);
  v.keys = Array{"SALES", "TAX", "ROUND", "OTHER", "CASH"};
  v.amounts = Array{Usual(100.0), Usual(0.004), Usual(-0.009), Usual(0.01), Usual(-0.01)};
  ASSERT_TRUE(h->UPDATEGLDATA(v));
  v.series = "1SS";
  v.voucher = "000002";
  v.date = ymd(2024, 4, 30);
  v.keys = Array{"SALES"};
  v.amounts = Array{Usual(50.0)};
  ASSERT_TRUE(h->UPDATEGLDATA(v));
  h->SETORDER(Usual("GLHNO"));
  ASSERT_TRUE(h->SEEK(Usual("JV 000001")));
  LedgerVoucher back = h->GETGLDATA();
  ASSERT_EQ(back.keys.size(), 3u);
  EXPECT_EQ(util::trim(back.keys[3].str()), "CASH");
  struct Case {
    const char* list;
    int from, to;
    double total;
  } const cases[] = {
      {"", 1, 30, 150}, {"JV ,1SS", 1, 30, 150}, {"1S", 1, 30, 0}, {"JV", 2, 30, 50 * 0}, {"", 2, 30, 50},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(h->GETGLDTLAMOUNT("SALES", c.list, ymd(2024, 4, c.from), ymd(2024, 4, c.to)), c.total)
        << c.list << " " << c.from;
  h->CLOSE();
  EXPECT_FALSE(h->details()->USED());
}

TEST_F(Registers, VatRegisterWritesBillsAndSummarisesThem) {
  auto h = with_details<VATHDR>("VATDTL");
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("SI", "CB ", "000001", 1, "R1", "X", Array{line("SV2", 1, 1, 1, 4)})));
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("SI", "1SS", "000010", 1, "cancel", "CANCELLED", Array{line("SV2", 1, 1, 1, 4)})));
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("SI", "1SS", "000011", 5, "R12", "ABC & SONS, KOTA",
                                     Array{line("SV2", 1000, 125, 1000, 12.5), line("SV2", 200, 8, 200, 4),
                                           line("SV9", 0, 0, 0.005, 4), line("SV3", 0, 0, 0.01, 4)})));
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("SR", "1RR", "000001", 30, "R12", "ABC & SONS, KOTA",
                                     Array{line("SV2", -100, -12.5, -100, 12.5), line("SV2", 50, 2, 50, 4)}, "")));
  EXPECT_EQ(h->LASTREC(), 3);                 // not the cash book
  EXPECT_EQ(h->details()->LASTREC(), 3 + 2);  // nothing of the cancelled bill, nor the line below a cent

  // Sales net their returns; returns list their positive lines only.
  Array sales = h->TXWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "SI");
  ASSERT_EQ(sales.size(), 3u);
  EXPECT_EQ(util::trim(sales[1].as_array()[1].str()), "SV2");
  EXPECT_DOUBLE_EQ(sales[1].as_array()[4].as_double(), 900);
  EXPECT_DOUBLE_EQ(sales[1].as_array()[3].as_double(), 112.5);
  EXPECT_EQ(h->TXWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "SR").size(), 1u);
  // Unregistered parties: only the return, which has no TIN, nets in.
  Array unregistered = h->TXWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "SI", "U");
  ASSERT_EQ(unregistered.size(), 1u);
  EXPECT_DOUBLE_EQ(unregistered[1].as_array()[4].as_double(), -100);
  EXPECT_EQ(h->TXWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "SI", "B", "1S").size(), 0u);  // whole codes
  EXPECT_EQ(h->TXWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 29), "XX").size(), 0u);

  // Bills with their lines grouped by class and rate.
  Array bills = h->GETBILLDETAIL("SI", "", ymd(2024, 4, 1), ymd(2024, 4, 30), true);
  ASSERT_EQ(bills.size(), 1u);  // the cancelled bill has no line taken
  Array groups = bills[1].as_array()[6].as_array();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].as_array()[4].str(), "Drugs and medicines");  // no tax types: the default commodity

  // Reading a bill back cleans its texts of punctuation but full stops.
  h->SETORDER(Usual("VATHNO"));
  ASSERT_TRUE(h->SEEK(Usual("1SS000011")));
  VatBill back = h->GETVATHDATA("SV3");
  EXPECT_EQ(util::trim(back.account_name), "ABC  SONS KOTA");
  EXPECT_EQ(back.lines.size(), 1u);
  EXPECT_EQ(h->GETVATHDRDTL("SI", ymd(2024, 4, 5), ymd(2024, 4, 5)).size(), 1u);
}

TEST_F(Registers, PartyWiseSummariesSpreadRatesAndCountVouchersOnce) {
  rt::Ref<data::DBFSERVER> ad = open_declared("ACADDRES");
  test::add(*ad, {{"ACISNO", Usual("P1")}, {"ACADDRESS1", Usual("12 main road")}, {"ACADDRESS3", Usual("near park")},
                  {"ACSTATION", Usual("pune")}});
  ad->CLOSE();
  auto h = with_details<VATHDR>("VATDTL");
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("PI", "1PP", "000001", 2, "P1", "ZED", Array{line("PV1", 1000, 40, 1000, 4),
                                                                                    line("PV2", 800, 100, 800, 12.5)})));
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("PI", "1PP", "000002", 3, "P1", "ZED", Array{line("PV1", 10, 1, 10, 4),
                                                                                    line("PV1", 20, 1, 20, 4)})));
  ASSERT_TRUE(h->UPDATEVATHDATA(bill("PI", "1PP", "000003", 4, "P2", "ABLE", Array{line("PV1", 5, 1, 5, 13.5),
                                                                                     line("XV1", 5, 1, 5, 4)})));
  Array by_rate = h->TXSUPWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "PI", "PV1/PV2/");
  ASSERT_EQ(by_rate.size(), 1u);  // ABLE's lines are at another rate or another code
  Array zed = by_rate[1].as_array();
  EXPECT_DOUBLE_EQ(zed[5].as_double(), 1030);
  EXPECT_DOUBLE_EQ(zed[7].as_double(), 800);
  EXPECT_DOUBLE_EQ(zed[4].as_double(), 0);

  Array parties = h->SUPWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "PI", "PV1/PV2/XV1/");
  ASSERT_EQ(parties.size(), 2u);
  Array first = parties[1].as_array();  // sorted by the shown name
  EXPECT_EQ(util::rtrim(first[2].str()), "ABLE  PUNE");
  Array second = parties[2].as_array();
  EXPECT_EQ(second[6].as_long(), 2);            // two vouchers
  EXPECT_DOUBLE_EQ(second[15].as_double(), 200);  // each voucher's amount once
  EXPECT_DOUBLE_EQ(second[4].as_double(), 1830);
  EXPECT_EQ(second[10].str(), "12 Main Road Near Park Pune");
  EXPECT_EQ(h->SUPWISESUMMARY(ymd(2024, 4, 1), ymd(2024, 4, 30), "PI", "PV1/", false, Usual(), "W").size(), 0u);
}

}  // namespace
