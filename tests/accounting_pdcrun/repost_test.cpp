// Re-posting post-dated cheques: a cheque whose voucher is gone is pending
// again with its links written again, stale cheque links go, links of other
// vouchers stay, and the link totals are counted again from the links.
#include "accounting/pdc/pdcrepost.h"

#include <gtest/gtest.h>

#include "accounting/pdc/pdcconvert.h"
#include "accounting_pdcrun/cheque_books.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::pdc;
using rt::Usual;

class Repost : public ChequeBooks {};

TEST_F(Repost, AChequeWhoseVoucherIsGoneIsPendingAgainInBothRegisters) {
  struct Case {
    const char* series;
    double bill_amount, linked, link;
  };
  for (const Case& c : {Case{"Rp ", 1015, 1015, -1015}, Case{"Ip ", -1015, -1015, 1015}}) {
    SCOPED_TRACE(c.series);
    const std::string b = bill(std::string(c.series) == "Rp " ? "000001" : "000002", "R12", c.bill_amount);
    cheque(c.series, 42, "R12", 1000, {{b, 1000, 20, 5}}, 20, 5, "777");
    {
      auto leaf = data::accounting::open_declared("CHQISSUE");
      add(*leaf, {{"CHQNO", Usual("777")}, {"CHQBACISNO", Usual("B1")}});
      leaf->CLOSE();
    }
    ConversionRequest r;
    r.register_series = c.series;
    r.voucher_series = "WD ";
    r.voucher_date = ymd(2024, 6, 10);
    r.bank = "B1";
    r.rebate_account = "REB";
    r.interest_account = "INT";
    r.holder = run_holder("WSTATIONA");
    ChequeRow row;
    row.entry = 42;
    row.amount = 1000;
    r.cheques = {row};
    const ConversionResult done = convert_cheques(r);
    ASSERT_EQ(done.vouchers.size(), 1u) << conversion_summary(done);
    const std::string vno = done.vouchers[0].substr(3);
    // The voucher is deleted, its header with it: its links went and the bill is due again.
    ASSERT_TRUE(accounting::LEDGERDEL("WD ", vno));
    {
      auto h = data::accounting::open_declared("VHEADER");
      ASSERT_TRUE(h->SEEK(Usual("WD " + vno)));
      ASSERT_TRUE(h->RECLOCK() && h->DELETE_() && h->COMMITANDUNLOCK());
      h->CLOSE();
    }
    EXPECT_EQ(line_field(b, "GLLINKED").as_double(), 0);

    const RepostResult rr = repost_cheques(ymd(2024, 4, 1), ymd(2025, 3, 31));
    EXPECT_EQ(rr.made_pending, 1);
    EXPECT_EQ(rr.links_written, 1);
    EXPECT_EQ(rr.problems, std::vector<std::string>{});
    EXPECT_FALSE(cheque_field(c.series, 42, "PDCPRESENT").as_logic());
    EXPECT_EQ(util::trim(cheque_field(c.series, 42, "PDCGLVHNO").str()), "");
    const std::vector<LinkRow> links = links_from(c.series);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].linked, b);
    EXPECT_EQ(links[0].amount, c.link);
    EXPECT_EQ(line_field(b, "GLLINKED").as_double(), c.linked);
    EXPECT_EQ(faults(), std::vector<std::string>{});
    // Cancelled out for the next case: the cheque's rows go with its header.
    auto h = data::accounting::open_declared("PDCHDR");
    h->SETORDER(Usual("PDC_NO"));
    ASSERT_TRUE(h->SEEK(Usual(std::string(c.series) + "000042")));
    ASSERT_TRUE(h->RECLOCK() && h->DELETE_() && h->COMMITANDUNLOCK());
    h->CLOSE();
    const RepostResult gone = repost_cheques(ymd(2024, 4, 1), ymd(2025, 3, 31));
    EXPECT_EQ(gone.links_removed, 1);
    EXPECT_TRUE(links_from(c.series).empty());
    EXPECT_EQ(line_field(b, "GLLINKED").as_double(), 0);  // counted again without the cheque
    auto d = data::accounting::open_declared("PDCDTL");
    d->GOTOP();
    EXPECT_TRUE(d->EOF_());
    d->CLOSE();
    EXPECT_EQ(faults(), std::vector<std::string>{});
  }
}

TEST_F(Repost, LinksOfOtherVouchersStayAndWrongTotalsAreCountedAgain) {
  const std::string b = bill("000001", "R12", 800);
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("WD ", "000009", {"B1", "R12"}, {-300, 300})));
  link("WD 000009" + L2, b, -300);  // the party's line of the receipt settles the bill
  cheque("Rp ", 5, "R12", 500, {{b, 500}});
  // A total set by hand that no link explains.
  add_to(b, "GLLINKED", 99);
  const RepostResult r = repost_cheques(ymd(2024, 4, 1), ymd(2025, 3, 31));
  EXPECT_EQ(r.links_written + r.links_removed + r.made_pending, 0);
  EXPECT_EQ(links_from("WD ").size(), 1u);
  EXPECT_EQ(line_field(b, "GLLINKED").as_double(), 800);  // 300 by the voucher, 500 by the cheque
  EXPECT_EQ(line_field("WD 000009" + L2, "GLLINK").as_double(), -300);
  EXPECT_EQ(repost_summary(r), "Completed");
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

}  // namespace
