// The cheque return without a window: which receipts are offered, the
// reversing voucher with its opposite links, and a receipt reversed once.
#include "accounting/bank/chequereturn.h"

#include <gtest/gtest.h>

#include "accounting/pdc/pdcconvert.h"
#include "accounting_pdcrun/cheque_books.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::bank;
using rt::Usual;

class ChequeReturn : public ChequeBooks {};

TEST_F(ChequeReturn, AReceiptIsReversedOnceAndItsBillsAreDueAgain) {
  const std::string b1 = bill("000001", "R12", 600), b2 = bill("000002", "R12", 400);
  // A receipt through the bank settling both bills, a cash receipt that is never offered.
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("WD ", "000005", {"B1", "R12"}, {-1000, 1000})));
  link("WD 000005" + L2, b1, -600);
  link("WD 000005" + L2, b2, -400);
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("CR ", "000001", {"C1", "R12"}, {-50, 50})));

  std::vector<ReturnCandidate> offered = returnable_receipts("B1", "R12", ymd(2024, 4, 1), ymd(2024, 6, 30));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].series + offered[0].number, "WD 000005");

  ReturnRequest r;
  r.voucher_series = "DH ";
  r.date = ymd(2024, 6, 10);
  r.master_account = "B1";
  r.holder = accounting::pdc::run_holder("WSTATIONA");
  r.chosen = {offered[0], offered[0]};  // chosen twice: reversed once
  const ReturnResult done = reverse_receipts(r);
  ASSERT_EQ(done.vouchers, std::vector<std::string>{"DH-000001"}) << return_summary(done);
  EXPECT_EQ(lines("DH ", "000001"), (std::vector<LedgerLine>{{L1, "B1", 1000}, {L2, "R12", -1000, 1000, 0}}));
  EXPECT_EQ(line_field(b1, "GLLINKED").as_double(), 0);
  EXPECT_EQ(line_field(b2, "GLLINKED").as_double(), 0);
  EXPECT_EQ(lines("WD ", "000005")[1].link, -1000);  // the receipt keeps its links
  EXPECT_EQ(links_from("DH ").size(), 2u);
  EXPECT_EQ(narration("DH ", "000001", "  "), "Cheque Dishonored");
  EXPECT_TRUE(receipt_reversed("WD ", "000005"));
  EXPECT_TRUE(returnable_receipts("B1", "R12", ymd(2024, 4, 1), ymd(2024, 6, 30)).empty());
  EXPECT_TRUE(reverse_receipts(r).vouchers.empty());
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(ChequeReturn, AHeaderlessVoucherOfTheNumberStopsTheRun) {
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("WD ", "000005", {"B1", "R12"}, {-300, 300})));
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("DH ", "000001", {"C1", "S1"}, {-10, 10})));  // no header
  const std::vector<ReturnCandidate> offered = returnable_receipts("B1", "R12", ymd(2024, 4, 1), ymd(2024, 6, 30));
  ASSERT_EQ(offered.size(), 1u);
  ReturnRequest r;
  r.voucher_series = "DH ";
  r.date = ymd(2024, 6, 10);
  r.master_account = "B1";
  r.holder = accounting::pdc::run_holder("WSTATIONA");
  r.chosen = offered;
  const ReturnResult done = reverse_receipts(r);
  EXPECT_TRUE(done.vouchers.empty());
  EXPECT_NE(done.stopped.find("DH-000001 is in the ledger without its voucher header"), std::string::npos)
      << done.stopped;
  EXPECT_EQ(lines("DH ", "000001"), (std::vector<LedgerLine>{{L1, "C1", -10}, {L2, "S1", 10}}));
  EXPECT_FALSE(receipt_reversed("WD ", "000005"));
}

}  // namespace
