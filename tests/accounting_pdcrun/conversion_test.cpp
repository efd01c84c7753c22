// Turning post-dated cheques into bank vouchers without a window: which
// cheques are offered, the voucher of a cheque with rebate and interest in
// both registers, the links moved onto the party line, the cheques skipped
// with their reasons, and the closing text.
#include "accounting/pdc/pdcconvert.h"

#include <gtest/gtest.h>

#include "accounting_pdcrun/cheque_books.h"
#include "data/accounting/books.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::pdc;
using rt::Usual;

const std::string B0 = "\x80\x80";

class Conversion : public ChequeBooks {
 protected:
  ConversionRequest request(const char* series, std::vector<ChequeRow> rows) {
    ConversionRequest r;
    r.register_series = series;
    r.voucher_series = "WD ";
    r.voucher_date = ymd(2024, 6, 10);
    r.bank = "B1";
    r.rebate_account = "REB";
    r.interest_account = "INT";
    r.holder = run_holder("WSTATIONA");
    r.cheques = std::move(rows);
    return r;
  }
  static ChequeRow row(long entry, double amount) {
    ChequeRow c;
    c.entry = entry;
    c.amount = amount;
    c.cheque_no = "123456";
    return c;
  }
};

TEST(ChequeRules, OfferFollowsRegisterDateAndState) {
  const rt::Date cut = ymd(2024, 6, 10);
  struct Case {
    ChequeFacts f;
    const char* reg;
    bool show_all, offered;
  };
  const Case cases[] = {
      {{"Rp ", 1, "R12", ymd(2024, 6, 10), false}, "Rp ", false, true},    // due on the day
      {{"Rp ", 2, "R12", ymd(2024, 6, 11), false}, "Rp ", false, false},   // not yet due
      {{"Rp ", -3, "R12", ymd(2024, 9, 1), false}, "Rp ", false, true},    // imported: any date
      {{"Rp ", 4, "R12", rt::Date(), false}, "Rp ", false, true},          // undated sorts first
      {{"Ip ", 5, "R12", rt::Date(), false}, "Ip ", false, true},
      {{"Ip ", -6, "R12", ymd(2024, 9, 1), false}, "Ip ", false, false},   // only receipts carry imports
      {{"Rp ", 7, "CANCL", ymd(2024, 6, 1), false}, "Rp ", true, false},   // cancelled never
      {{"Ip ", 8, "R12", ymd(2024, 6, 1), false}, "Rp ", true, false},     // other register never
      {{"Rp ", 9, "R12", ymd(2024, 6, 1), true}, "Rp ", false, false},     // converted: with Show All only
      {{"Rp ", 9, "R12", ymd(2024, 6, 1), true}, "Rp ", true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cheque_offered(c.f, c.reg, cut, c.show_all), c.offered) << c.f.entry << " " << c.show_all;
}

TEST(ChequeRules, HolderKeysAndVoucherTypeCheck) {
  EXPECT_EQ(run_holder("WSTATION"), "\xd7STATION");
  EXPECT_EQ(run_holder("\xd7STATION"), "WSTATION");  // wraps past 255
  EXPECT_EQ(cheque_key("Rp ", 42), "Rp 000042");
  EXPECT_EQ(series_factor("Rp"), 1);
  EXPECT_EQ(series_factor("Ip "), -1);
  accounting::vouchers::VoucherType t;
  EXPECT_EQ(voucher_type_refusal(t, "B1", "BANK ONE", true, true), "");
  t.account = "B2";
  EXPECT_EQ(voucher_type_refusal(t, "B1", "BANK ONE ", true, false), "Master A/c of Voucher type is not BANK ONE");
  EXPECT_EQ(voucher_type_refusal(t, "B1", "BANK ONE", false, false), "");  // issued cheques: any bank
  t.account_editable = true;
  EXPECT_EQ(voucher_type_refusal(t, "B1", "BANK ONE", true, false), "");
  t.account_debit = true;
  EXPECT_EQ(voucher_type_refusal(t, "B1", "BANK ONE", true, true), "Master A/c of Voucher type can not Credited");
}

TEST_F(Conversion, AReceivedChequeWithRebateAndInterestBecomesABalancedVoucher) {
  const std::string b = bill("000001", "R12", 1015);
  cheque("Rp ", 42, "R12", 1000, {{b, 1000, 20, 5}}, 20, 5);
  EXPECT_EQ(line_field(b, "GLLINKED").as_double(), 1015);

  const ConversionResult r = convert_cheques(request("Rp ", {row(42, 1000)}));
  ASSERT_EQ(r.stopped, "");
  ASSERT_EQ(r.vouchers, std::vector<std::string>{"WD-000001"});
  EXPECT_EQ(r.entries, std::vector<long>{42});
  EXPECT_EQ(lines("WD ", "000001"), (std::vector<LedgerLine>{{B0, "B1", -1000},
                                                             {L1, "R12", 1015, -1015, 0},
                                                             {L2, "REB", -20},
                                                             {L3, "INT", 5}}));
  // The links now settle from the party line; the bill still counts them once.
  EXPECT_EQ(links_from("Rp "), std::vector<LinkRow>{});
  EXPECT_EQ(links_from("WD "), (std::vector<LinkRow>{{"WD 000001" + L1, b, -1015}}));
  EXPECT_EQ(line_field(b, "GLLINKED").as_double(), 1015);
  EXPECT_TRUE(cheque_field("Rp ", 42, "PDCPRESENT").as_logic());
  EXPECT_EQ(cheque_field("Rp ", 42, "PDCGLVTSR").str() + cheque_field("Rp ", 42, "PDCGLVHNO").str() +
                cheque_field("Rp ", 42, "PDCGLISNO").str(),
            "WD 000001" + L1);
  {
    auto h = data::accounting::open_declared("VHEADER");
    ASSERT_TRUE(h->SEEK(Usual("WD 000001")));
    EXPECT_EQ(util::trim(text(*h, "VHREFVNO")), "PDC-000042");
    EXPECT_EQ(number(*h, "VHAMOUNT"), 1015);
    h->CLOSE();
  }
  const std::string voucher_text = "Cheque No. 123456 Dt." + ymd(2024, 6, 1).dtoc() + " of CITY BANK";
  EXPECT_EQ(narration("WD ", "000001", "  "), voucher_text);
  EXPECT_EQ(narration("WD ", "000001", B0), voucher_text + " recd against  bill nos. SA -000001");
  EXPECT_EQ(narration("WD ", "000001", L1),
            voucher_text + " recd against  bill nos. SA -000001(Rebate Allowed 20.00)(Interest Charged 5.00)");
  EXPECT_EQ(narration("WD ", "000001", L2), "Rebate Allowed to ACCOUNT R12");
  EXPECT_EQ(balance("B1"), -3000);
  EXPECT_EQ(faults(), std::vector<std::string>{});
  // Converted once: a second run over the same row writes nothing.
  const ConversionResult again = convert_cheques(request("Rp ", {row(42, 1000)}));
  EXPECT_TRUE(again.vouchers.empty());
  ASSERT_EQ(again.skipped.size(), 1u);
  EXPECT_EQ(again.skipped[0].reason, "it has been converted already");
}

TEST_F(Conversion, AnIssuedChequeTakesItsBankFromTheChequeBookAndItsEditedAmount) {
  const std::string b = bill("000002", "R13", -1015);  // a purchase bill: the party credited
  cheque("Ip ", 7, "R13", 1000, {{b, 1000, 20, 5}}, 20, 5, "900001");
  // Without its leaf it is skipped; the run goes on with the next.
  cheque("Ip ", 8, "R13", 300, {}, 0, 5, "900002");
  {
    auto c = data::accounting::open_declared("CHQISSUE");
    add(*c, {{"CHQNO", Usual("900002")}, {"CHQBACISNO", Usual("B1")}});
    c->CLOSE();
  }
  ConversionResult r = convert_cheques(request("Ip ", {row(7, 1000), row(8, 300)}));
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0].entry, 7);
  EXPECT_NE(r.skipped[0].reason.find("no leaf"), std::string::npos);
  ASSERT_EQ(r.vouchers, std::vector<std::string>{"WD-000001"});
  // Not against bills, the narration says so; interest 5 is line 0x80 0x82.
  EXPECT_EQ(lines("WD ", "000001"), (std::vector<LedgerLine>{{B0, "B1", 300}, {L1, "R13", -295}, {L2, "INT", -5}}));
  EXPECT_FALSE(cheque_field("Ip ", 7, "PDCPRESENT").as_logic());

  {
    auto c = data::accounting::open_declared("CHQISSUE");
    add(*c, {{"CHQNO", Usual("900001")}, {"CHQBACISNO", Usual("B1")}});
    c->CLOSE();
  }
  // An amount edited below what the bills were allocated is refused; the
  // full amount converts with the issued signs.
  r = convert_cheques(request("Ip ", {row(7, 900)}));
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_NE(r.skipped[0].reason.find("below the 1015.00 allocated"), std::string::npos) << r.skipped[0].reason;
  r = convert_cheques(request("Ip ", {row(7, 1000)}));
  ASSERT_EQ(r.vouchers, std::vector<std::string>{"WD-000002"});
  EXPECT_EQ(lines("WD ", "000002"), (std::vector<LedgerLine>{{B0, "B1", 1000},
                                                             {L1, "R13", -1015, 1015, 0},
                                                             {L2, "REB", 20},
                                                             {L3, "INT", -5}}));
  EXPECT_EQ(cheque_field("Ip ", 7, "PDCTYPE").str(), "B");
  EXPECT_EQ(cheque_field("Ip ", 7, "PDCCHQDT").as_date(), ymd(2024, 6, 10));
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(Conversion, AChequeHeldByAnotherStationIsSkippedAndTheOthersConvert) {
  const std::string b1 = bill("000001", "R12", 500), b2 = bill("000002", "R12", 700);
  cheque("Rp ", 1, "R12", 500, {{b1, 500}});
  cheque("Rp ", 2, "R12", 700, {{b2, 700}});
  ConversionResult r;
  {
    OtherStation other(folder_.path("PDCHDR.DBF"), 1);
    ASSERT_TRUE(other.holding());
    r = convert_cheques(request("Rp ", {row(1, 500), row(2, 700)}));
  }
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0].entry, 1);
  EXPECT_EQ(r.skipped[0].reason, "it is in use at another station");
  EXPECT_EQ(r.vouchers, std::vector<std::string>{"WD-000001"});
  EXPECT_EQ(links_from("Rp ").size(), 1u);  // the held cheque keeps its link
  const std::string text = conversion_summary(r);
  EXPECT_EQ(text.rfind("Converted to Voucher No(s)\r\nWD-000001\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("Entry 1 (cheque 123456): it is in use at another station"), std::string::npos);
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(Conversion, WithoutTheNumberTableTheRunStopsBeforeWriting) {
  const std::string b = bill("000001", "R12", 500);
  cheque("Rp ", 1, "R12", 500, {{b, 500}});
  data::GLOBALCLOSE();
  const ConversionResult r = convert_cheques(request("Rp ", {row(1, 500)}));
  EXPECT_NE(r.stopped, "");
  EXPECT_TRUE(r.vouchers.empty());
  EXPECT_FALSE(cheque_field("Rp ", 1, "PDCPRESENT").as_logic());
  ASSERT_TRUE(data::GLOBALOPEN());
}

// A voucher in the ledger whose header is missing keeps its number: the
// run stops there instead of writing the cheque's voucher over it.
TEST_F(Conversion, AVoucherOfTheLedgerWithoutItsHeaderIsNotWrittenOver) {
  const std::string b = bill("000001", "R12", 500);
  cheque("Rp ", 1, "R12", 500, {{b, 500}});
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("WD ", "000001", {"C1", "B1"}, {-75, 75})));
  const std::vector<LedgerLine> before = lines("WD ", "000001");
  const ConversionResult r = convert_cheques(request("Rp ", {row(1, 500)}));
  EXPECT_TRUE(r.vouchers.empty());
  EXPECT_NE(r.stopped.find("WD-000001 is in the ledger without its voucher header"), std::string::npos) << r.stopped;
  EXPECT_EQ(lines("WD ", "000001"), before);
  EXPECT_FALSE(cheque_field("Rp ", 1, "PDCPRESENT").as_logic());
  EXPECT_EQ(links_from("Rp ").size(), 1u);
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

}  // namespace
