// Bill links: adjustments posted and taken back, links removed from either
// end with the totals and copies that follow, and the packed copy from
// which lost links come back.
#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "platform/runtime/functions.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::LinkPiece;
using rt::Usual;

TEST(LinkCopy, PiecesPackAndUnpackWhole) {
  const LinkPiece bill{"BK ", "000123", "\x80\x81", 1500};
  EXPECT_EQ(accounting::link_piece(bill), "BK 000123\x80\x81" "1500.00\\");
  EXPECT_EQ(accounting::link_piece({"SS ", "000010", "\x80\x81", -600.5}), "SS 000010\x80\x81-600.50\\");

  struct Case {
    const char* what;
    std::string text;
    std::vector<LinkPiece> links;
  };
  const Case cases[] = {
      {"one piece", "BK 000123\x80\x81" "1500.00\\", {bill}},
      {"an adjustment opening the text keeps its blank series", "   000005\xfe\x80" "50.00\\BK 000123\x80\x81" "1500.00\\",
       {{"   ", "000005", "\xfe\x80", 50}, bill}},
      {"a piece under 11 characters is passed over", "SS 0001\\BK 000123\x80\x81" "1500.00\\", {bill}},
      {"a last piece without its separator is not whole", "BK 000123\x80\x81" "1500.00\\SS 000010\x80\x81" "60", {bill}},
      {"blanks after the last piece", "BK 000123\x80\x81" "1500.00\\   ", {bill}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(accounting::unpack_links(c.text), c.links) << c.what;

  // The copy keeps whole pieces: 30 links of 19 characters do not fit 255.
  std::vector<LinkPiece> many(30, LinkPiece{"SS ", "000010", "\x80\x81", -600.5});
  std::size_t left_out = 0;
  const std::string packed = accounting::pack_links(many, accounting::kLinkCopyWidth, &left_out);
  EXPECT_EQ(left_out, 30u - 255u / 19u);
  EXPECT_EQ(accounting::unpack_links(packed).size(), 255u / 19u);
  EXPECT_EQ(packed.back(), '\\');
}

class BillLinks : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("SS", "10", {"R12", "S1"}, {-1000, 1000})));
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("SS", "11", {"R12", "S1"}, {-400, 400})));
    accounting::Voucher pay = voucher("BP", "5", {"R12", "B1"}, {1000, -1000});
    pay.narration = "Paid by cheque";
    ASSERT_TRUE(accounting::LEDGERPOST(pay));
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("CR", "20", {"R12", "B1"}, {300, -300})));
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("CR", "21", {"R12", "B1"}, {200, -200})));
  }
  void TearDown() override {
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }
  std::string copy_of(const std::string& key) {
    auto c = data::accounting::open_declared("GLLINK", in_order(Usual("GL_LKNO")));
    const std::string text = c->SEEK(Usual(key)) ? util::rtrim(test::text(*c, "GLLINKDATA")) : "<none>";
    c->CLOSE();
    return text;
  }
  std::int64_t link_rows() {
    auto l = data::accounting::open_declared("LINK");
    const std::int64_t n = l->COUNT();
    l->CLOSE();
    return n;
  }
};

TEST_F(BillLinks, AnAdjustmentMovesPartOfTheLineAndComesBackWhole) {
  const std::string pay = line_key("BP", "000005", L1);
  ASSERT_TRUE(accounting::LINKLEDPOST("BP", "5", ymd(2024, 5, 2), {"R12", "ADJ"}, {-50, 50}, "Discount", "000005",
                                      {L1, A1}));
  EXPECT_EQ(lines("BP", "000005"),
            (std::vector<LedgerLine>{{L1, "R12", 950}, {L2, "B1", -1000}, {A1, "ADJ", 50}}));
  EXPECT_DOUBLE_EQ(balance("R12"), -1400 + 1500 - 50);
  // The voucher has a narration: the new line gets none of its own.
  EXPECT_EQ(narration("BP", "000005", A1), "");

  ASSERT_TRUE(accounting::LINKLEDDEL("BP", "5", {L1, A1}, {-50, 50}));
  EXPECT_EQ(lines("BP", "000005"), (std::vector<LedgerLine>{{L1, "R12", 1000}, {L2, "B1", -1000}}));
  EXPECT_EQ(narration("BP", "000005", "  "), "Paid by cheque");
  EXPECT_DOUBLE_EQ(balance("ADJ"), 0);

  // In a voucher without a narration the new line takes the remark.
  ASSERT_TRUE(accounting::LINKLEDPOST("CR", "20", ymd(2024, 5, 2), {"R12", "ADJ"}, {-5, 5}, "Rounded off", "000020",
                                      {L1, A1}));
  EXPECT_EQ(narration("CR", "000020", A1), "Rounded off");
  // An adjustment to an account that does not exist is refused whole.
  accounting::Posted p =
      accounting::LINKLEDPOST("CR", "21", ymd(2024, 5, 2), {"R12", "NOPE"}, {-5, 5}, "", "000021", {L1, A1});
  EXPECT_FALSE(p);
  EXPECT_EQ(lines("CR", "000021"), (std::vector<LedgerLine>{{L1, "R12", 195}, {L2, "B1", -200}}));
  // ... after the line before it had moved: the window takes it back.
  ASSERT_TRUE(accounting::LINKLEDDEL("CR", "21", {L1}, {-5}));
  ASSERT_TRUE(accounting::LINKLEDDEL("CR", "20", {L1, A1}, {-5, 5}));
  (void)pay;
}

TEST_F(BillLinks, RemovingAReceiptsLinksGivesEachBillItsAmountBack) {
  const std::string receipt = line_key("CR", "000020", L1);
  link(receipt, line_key("SS", "000010", L1), -200);
  link(receipt, line_key("SS", "000011", L1), -100);
  EXPECT_EQ(copy_of(receipt), "SS 000010\x80\x81-200.00\\SS 000011\x80\x81-100.00\\");
  EXPECT_EQ(accounting::GETLINKSTR("CR", "20", L1), copy_of(receipt));
  ASSERT_EQ(accounting::GETGLLINKVHR("CR", "20", L1).size(), 2u);

  ASSERT_TRUE(accounting::DELLINKS("CR", "20", L1));
  EXPECT_EQ(link_rows(), 0);
  EXPECT_EQ(lines("SS", "000010")[0], (LedgerLine{L1, "R12", -1000, 0, 0}));
  EXPECT_EQ(lines("CR", "000020")[0], (LedgerLine{L1, "R12", 300, 0, 0}));
  EXPECT_EQ(copy_of(receipt), "<none>");
}

TEST_F(BillLinks, ABillHeldAtAnotherStationKeepsTheLinkWhole) {
  const std::string receipt = line_key("CR", "000020", L1), bill = line_key("SS", "000010", L1);
  link(receipt, bill, -200);
  std::int64_t held = 0;
  {
    auto g = open<data::accounting::GRLEDGER>("GL_SR");
    ASSERT_TRUE(g->SEEK(Usual(bill)));
    held = g->RECNO();
    g->CLOSE();
  }
  {
    OtherStation other(folder_.path("GRLEDGER.DBF"), held);
    ASSERT_TRUE(other.holding());
    accounting::Posted p = accounting::DELLINKS("CR", "20", L1);
    EXPECT_FALSE(p);
    EXPECT_NE(p.reason.find("in use at another station"), std::string::npos) << p.reason;
    EXPECT_EQ(link_rows(), 1);
    EXPECT_EQ(lines("CR", "000020")[0], (LedgerLine{L1, "R12", 300, -200, 0}));
    EXPECT_EQ(lines("SS", "000010")[0], (LedgerLine{L1, "R12", -1000, 0, 200}));
  }
  ASSERT_TRUE(accounting::DELLINKS("CR", "20", L1));
  EXPECT_EQ(link_rows(), 0);
}

TEST_F(BillLinks, RemovingABillsLinksReducesEachReceiptAndRefreshesItsCopy) {
  const std::string bill = line_key("SS", "000010", L1);
  link(line_key("CR", "000020", L1), bill, -300);
  link(line_key("CR", "000021", L1), bill, -200);
  link(line_key("CR", "000021", L1), line_key("SS", "000011", L1), 0.0);  // another bill stays linked
  auto g = open<data::accounting::GRLEDGER>("GL_AC");
  g->GOTOP();
  g->SKIP(2);
  const std::int64_t where = g->RECNO();
  ASSERT_TRUE(accounting::DELLINKS("SS", "10", L1, g.get()));
  EXPECT_EQ(g->RECNO(), where);  // a ledger given keeps its order and row
  EXPECT_EQ(g->INDEXORD(), 2);
  g->CLOSE();
  EXPECT_EQ(lines("CR", "000020")[0], (LedgerLine{L1, "R12", 300, 0, 0}));
  EXPECT_EQ(lines("CR", "000021")[0], (LedgerLine{L1, "R12", 200, 0, 0}));
  EXPECT_EQ(copy_of(line_key("CR", "000020", L1)), "<none>");
  EXPECT_EQ(copy_of(line_key("CR", "000021", L1)), "SS 000011\x80\x81" "0.00\\");
}

TEST_F(BillLinks, TheCopiesAreFilledOnceAndLostLinksComeBackFromThem) {
  link(line_key("CR", "000020", L1), line_key("SS", "000010", L1), -100);
  link(line_key("CR", "000020", L1), line_key("SS", "000010", L1), -100);
  link(line_key("CR", "000020", L1), line_key("SS", "000011", L1), -50);
  link(line_key("CR", "000021", L1), line_key("SS", "000011", L1), -200);
  // An empty copy table is filled from the links, one row per settling line;
  // one that holds rows is left alone.
  data::InitArgs alone;
  alone.shared = Usual(false);
  auto copies = data::accounting::open_declared("GLLINK", alone);
  copies->ZAP();
  copies->CLOSE();
  ASSERT_TRUE(accounting::GLLINKUPD(true));
  ASSERT_TRUE(accounting::GLLINKUPD(true));
  copies = data::accounting::open_declared("GLLINK");
  EXPECT_EQ(copies->COUNT(), 2);
  copies->CLOSE();

  // The links are lost; the restore brings them back without remarks, once.
  auto links = data::accounting::open_declared("LINK", alone);
  links->ZAP();
  links->CLOSE();
  util::BoxRecorder boxes;
  ASSERT_TRUE(accounting::UPDATEGLLINK());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Link Updated");
  EXPECT_EQ(link_rows(), 4);
  EXPECT_EQ(accounting::restore_links_from_copies().lines, 0u);
  EXPECT_EQ(link_rows(), 4);
}

TEST_F(BillLinks, LinksBeyondTheCopysWidthAreReportedNotCut) {
  const std::string receipt = line_key("CR", "000020", L1);
  for (int i = 0; i < 15; ++i) {
    auto links = data::accounting::open_declared("LINK");
    add(*links, {{"LINKGLSR", Usual("CR ")},
                 {"LINKGLVN", Usual("000020")},
                 {"LINKGLIS", Usual(L1)},
                 {"LINKEDGLSR", Usual("SS ")},
                 {"LINKEDGLVN", Usual("000010")},
                 {"LINKEDGLIS", Usual(L1)},
                 {"LINKAMOUNT", Usual(-10.25)}});
    links->CLOSE();
    add_to(receipt, "GLLINK", -10.25);
    add_to(line_key("SS", "000010", L1), "GLLINKED", 10.25);
  }
  accounting::Posted p = accounting::GLLINKUPD(false, "CR", "20", L1);
  EXPECT_FALSE(p);
  EXPECT_NE(p.reason.find("holds 14 of its 15 links"), std::string::npos) << p.reason;
  EXPECT_EQ(accounting::unpack_links(copy_of(receipt)).size(), 14u);
  // Taking them all away leaves nothing behind.
  ASSERT_TRUE(accounting::DELLINKS("CR", "20", L1));
  EXPECT_EQ(copy_of(receipt), "<none>");
}

}  // namespace
