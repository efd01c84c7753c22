// Post-dated cheques without a window: the rules, the bill rows, and what
// saving, taking back and cancelling a cheque write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/pdc/billarray.h"
#include "accounting/pdc/pdcrules.h"
#include "accounting/pdc/pdcwrite.h"
#include "data/accounting/tables.h"

#include "accounting/ledger_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::pdc;
using data::accounting::GRLEDGER;
using rt::Usual;
using test::ymd;

// ============================================================ rules

TEST(ChequeRules, PrintableBillNumbers) {
  struct Case {
    const char *series, *reference, *number, *shown;
  };
  const Case cases[] = {
      {"SI ", "12", "000345", "SI -12       "},          // a short reference as it stands
      {"SI ", "INV/2041", "000345", "SI -V/2041   "},    // seven or more: the last six
      {"SI ", "          ", "000345", "SI -000345   "},  // no reference: the voucher number
      {"JV ", "ABCDEFGHIJKL", "000001", "JV -GHIJKL   "},
  };
  for (const Case& c : cases) EXPECT_EQ(printable_bill_number(c.series, c.reference, c.number), c.shown) << c.reference;
}

TEST(ChequeRules, LineAmountsProposalsAndTheChecksOfRebateAndInterest) {
  // A receipt against a credit item saves the amount and the rebate negated, the interest as it is.
  EXPECT_EQ(line_amounts(true, false, 500, 20, 5).received, 500);
  const LineAmounts credit = line_amounts(true, true, 200, 10, 5);
  EXPECT_EQ(credit.received, -200);
  EXPECT_EQ(credit.rebate, -10);
  EXPECT_EQ(credit.interest, 5);
  EXPECT_EQ(line_amounts(false, true, 200, 10, 5).received, 200);
  // A receipt line read back keeps the sign it was saved with.
  EXPECT_TRUE(saved_as_credit_item(true, -200));
  EXPECT_FALSE(saved_as_credit_item(true, 200));
  EXPECT_FALSE(saved_as_credit_item(false, -200));

  struct Proposal {
    bool receipt;
    double due, left, proposed;
  };
  for (const Proposal& p : {Proposal{true, -1000, 1500, 1000}, Proposal{true, -1000, 800, 800},
                            Proposal{true, 200, 50, 200}, Proposal{false, 1000, 600, 600},
                            Proposal{false, -300, 1000, 300}})
    EXPECT_EQ(proposed_amount(p.receipt, p.due, p.left), p.proposed) << p.due << " " << p.left;

  // Issue: allocation plus rebate may not pass due plus interest.
  EXPECT_TRUE(interest_accepted(false, 1000, 1000, 0, 0));
  EXPECT_FALSE(interest_accepted(false, 1000, 1000, 0, 10));
  EXPECT_TRUE(interest_accepted(false, 1000, 1000, 10, 10));
  EXPECT_FALSE(rebate_accepted(false, 1000, 995, 0, 5.01));
  EXPECT_TRUE(rebate_accepted(false, 1000, 995, 0, 5));
  // Receipt: a debit bill accepts a rebate up to |d| + e + i; rebates are never refused.
  EXPECT_TRUE(interest_accepted(true, -1000, -500, 0, 1500));
  EXPECT_FALSE(interest_accepted(true, -1000, -500, 0, 1500.01));
  EXPECT_TRUE(rebate_accepted(true, -1000, -500, 0, 99999));
}

TEST(ChequeRules, TheEntryIsCheckedInOrderAndOverAllocationIsRefused) {
  ChequeEntry e{ymd(2024, 6, 1), "R12    ", 500, "123456", ymd(2024, 7, 1), "STATE BANK", 515};
  EXPECT_FALSE(entry_fault(e).refused());
  struct Case {
    void (*spoil)(ChequeEntry&);
    const char *message, *control;
  };
  const Case cases[] = {
      {[](ChequeEntry& x) { x.date = {}; x.account = ""; }, "Empty Date", "PDCDATE"},
      {[](ChequeEntry& x) { x.account = "       "; x.amount = 0; }, "Empty Account", "PDCACISNO"},
      {[](ChequeEntry& x) { x.amount = 0; }, "Empty Amount Received", "PDCAMTRECD"},
      {[](ChequeEntry& x) { x.cheque_no = "  "; }, "Empty Cheque No.", "PDCCHQNO"},
      {[](ChequeEntry& x) { x.cheque_date = {}; }, "Empty Cheque Date", "PDCCHQDT"},
      {[](ChequeEntry& x) { x.bank = ""; }, "Empty Bank Name", "PDCBANK"},
      {[](ChequeEntry& x) { x.credited = -100; }, "Amount Credited can't be negative", "PDCAMTRECD"},
  };
  for (const Case& c : cases) {
    ChequeEntry x = e;
    c.spoil(x);
    const EntryFault f = entry_fault(x);
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(f.control, c.control);
  }
  EXPECT_FALSE(over_allocated(10000, 10000.01));
  EXPECT_TRUE(over_allocated(10000, 10000.02));
  EXPECT_EQ(excess_text(10000, 9000), "Excess Receipt of Rs. 1000.00");
  EXPECT_EQ(excess_text(10000, 10000), "");
  EXPECT_EQ(entry_key(45), "000045");
  EXPECT_EQ(factor_of("Rp "), 1);
  EXPECT_EQ(factor_of("Ip "), -1);
  EXPECT_TRUE(is_cancelled("cancl  "));
}

// ============================================================ bill rows

TEST(BillRows, AccessesAndTheChosenBillsHiddenUntilFlippedBack) {
  auto rows = rt::make_ref<BILLARRAYSERVER>();
  auto row = [](const char* series, const char* number, double due, double amount, const char* ref) {
    return Usual(rt::Array{Usual(series), Usual(number), Usual("\x80\x80"), Usual(ymd(2024, 5, 1)), Usual(due),
                           Usual(amount), Usual(ref), Usual("R12    "), Usual("PARTY"), Usual(12L), Usual(0.0),
                           Usual(0.0), Usual(0.0), Usual(false), Usual(0.0), Usual(rt::Date())});
  };
  rows->USE(rt::Array{row("SI ", "000345", -1234.5, -2000, "12"), row("SI ", "000346", 0, 0, "")});
  EXPECT_EQ(rows->PRNBILLNO(), "SI -12       ");
  EXPECT_EQ(rows->ABSDUEAMT(), 1234.5);
  EXPECT_EQ(rows->DUEAMTCRDR(), "Dr.");
  rows->SKIP(1);
  EXPECT_EQ(rows->AMOUNTCRDR(), "Cr.");  // exactly 0 is a credit
  rows->show_unselected(true);
  EXPECT_TRUE(rows->flip_selected("SI ", "000345", "\x80\x80"));
  rows->GOTOP();
  EXPECT_EQ(rows->COUNT(), 1);
  EXPECT_EQ(rows->text(kVhNo), "000346");
  EXPECT_TRUE(rows->flip_selected("SI ", "000345", "\x80\x80"));
  rows->GOTOP();
  EXPECT_EQ(rows->COUNT(), 2);
  EXPECT_FALSE(rows->flip_selected("SI ", "999999", "\x80\x80"));
}

// ============================================================ the tables

class ChequeBooks : public test::PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"PDCHDR", "PDCDTL", "CHQISSUE"});
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("SS", "10", {"R12", "S1"}, {-1000, 1000})));
    ASSERT_TRUE(accounting::LEDGERPOST(voucher("SS", "11", {"R12", "S1"}, {-400, 400})));
  }
  void TearDown() override {
    EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }
  static std::string bill(const char* number) { return "SS " + std::string(number) + test::L1; }
  static ChequeLine line(const char* number, double received, double rebate = 0, double interest = 0) {
    ChequeLine l;
    l.bill_series = "SS ";
    l.bill_number = number;
    l.bill_line = test::L1;
    l.bill_no = 10;
    l.bill_date = ymd(2024, 5, 1);
    l.bill_amount = -1000;
    l.due = 1000;
    l.received = received;
    l.rebate = rebate;
    l.interest = interest;
    return l;
  }
  // Saves the lines of a cheque as the entry form's OK does: bills held first.
  accounting::Posted save(const char* series, long entry, const std::vector<ChequeLine>& lines) {
    data::OpenedTable<GRLEDGER> ledger(data::OpenAs{.order = Usual("GL_SR")});
    data::OpenedTable<data::DBFSERVER> links(data::create_table(rt::Symbol("LINK"), data::unopened()),
                                             data::OpenAs{.order = Usual("LINK_SR")});
    BillHold held(*ledger);
    std::vector<std::string> keys;
    for (const ChequeLine& l : lines) keys.push_back(bill_key(l));
    if (std::string why = held.take(keys); !why.empty()) return accounting::Posted::failed(why);
    return write_cheque_lines(series, entry, lines, *ledger, held, *links);
  }
  accounting::Posted take_back(const char* series, long entry) {
    data::OpenedTable<GRLEDGER> ledger(data::OpenAs{.order = Usual("GL_SR")});
    return remove_cheque_lines(series, entry, *ledger);
  }
  void header(const char* series, long entry, const char* account, const char* cheque, bool presented = false) {
    auto t = data::accounting::open_declared("PDCHDR");
    test::add(*t, {{"PDCSR", Usual(series)}, {"PDCSEQNO", Usual(entry)}, {"PDCDATE", Usual(ymd(2024, 6, 1))},
                   {"PDCACISNO", Usual(account)}, {"PDCAMTRECD", Usual(1500.0)}, {"PDCCHQNO", Usual(cheque)},
                   {"PDCCHQDT", Usual(ymd(2024, 7, 1))}, {"PDCBANK", Usual("STATE BANK")}, {"PDCTYPE", Usual("B")},
                   {"PDCPRESENT", Usual(presented)}});
    t->CLOSE();
  }
  std::vector<std::string> detail_rows() {
    auto d = data::accounting::open_declared("PDCDTL", test::in_order(Usual("PD2_NO")));
    std::vector<std::string> out;
    for (d->GOTOP(); !d->EOF_(); d->SKIP(1))
      out.push_back(util::trim(test::text(*d, "PD2SR")) + std::to_string(static_cast<long>(test::number(*d, "PD2SEQNO"))) +
                    ":" + std::to_string(static_cast<unsigned char>(test::text(*d, "PD2ISNO")[1])));
    d->CLOSE();
    return out;
  }
  std::int64_t link_rows() {
    auto l = data::accounting::open_declared("LINK");
    std::int64_t n = 0;
    for (l->GOTOP(); !l->EOF_(); l->SKIP(1)) ++n;
    l->CLOSE();
    return n;
  }
  double linked(const char* number) { return line_field(bill(number), "GLLINKED").as_double(); }
};

TEST_F(ChequeBooks, ASavedReceiptSettlesItsBillsThroughLinksAndComesBackWhole) {
  ASSERT_TRUE(save("Rp ", 1, {line("000010", 500, 20, 5), line("000011", 400)}));
  EXPECT_EQ(linked("000010"), 515);
  EXPECT_EQ(linked("000011"), 400);
  EXPECT_EQ(detail_rows(), (std::vector<std::string>{"Rp1:128", "Rp1:129"}));
  auto l = data::accounting::open_declared("LINK", test::in_order(Usual("LINK_SR")));
  ASSERT_TRUE(l->SEEK(Usual(std::string("Rp 000001") + "\x80\x80")));
  EXPECT_EQ(test::number(*l, "LINKAMOUNT"), -515);
  EXPECT_EQ(test::text(*l, "LINKEDGLVN"), "000010");
  l->CLOSE();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});

  // A later line continues after the highest serial.
  ASSERT_TRUE(save("Rp ", 1, {line("000011", -100)}));
  EXPECT_EQ(detail_rows().back(), "Rp1:130");

  // The issue register's cheque 1 is another cheque: taking back the receipt leaves it alone.
  ASSERT_TRUE(save("Ip ", 1, {line("000010", 50)}));
  EXPECT_EQ(linked("000010"), 465);
  ASSERT_TRUE(take_back("Rp ", 1));
  EXPECT_EQ(linked("000010"), -50);
  EXPECT_EQ(linked("000011"), 0);
  EXPECT_EQ(detail_rows(), (std::vector<std::string>{"Ip1:128"}));
  EXPECT_EQ(link_rows(), 1);
}

TEST_F(ChequeBooks, TheNextSerialCarriesIntoTheFirstCharacter) {
  auto d = data::accounting::open_declared("PDCDTL");
  test::add(*d, {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(7L)}, {"PD2ISNO", Usual("\x80\xfe")}});
  test::add(*d, {{"PD2SR", Usual("Rp ")}, {"PD2SEQNO", Usual(8L)}, {"PD2ISNO", Usual("\x85\x85")}});
  EXPECT_EQ(next_line_serial(*d, "Rp ", 7), "\x81\x80");
  EXPECT_EQ(next_line_serial(*d, "Rp ", 9), "\x80\x80");
  EXPECT_EQ(next_line_serial(*d, "Ip ", 7), "\x80\x80");
  d->CLOSE();
}

TEST_F(ChequeBooks, ABillHeldByAnotherStationRefusesTheSaveAndWritesNothing) {
  const std::int64_t rec = [&] {
    data::OpenedTable<GRLEDGER> g(data::OpenAs{.order = Usual("GL_SR")});
    g->SEEK(Usual(bill("000011")));
    return g->RECNO();
  }();
  {
    test::OtherStation other(folder_.path("GRLEDGER.DBF"), rec);
    ASSERT_TRUE(other.holding());
    const accounting::Posted p = save("Rp ", 1, {line("000010", 500), line("000011", 400)});
    EXPECT_FALSE(p);
    EXPECT_NE(p.reason.find("in use by another user"), std::string::npos) << p.reason;
    EXPECT_EQ(linked("000010"), 0);
    EXPECT_TRUE(detail_rows().empty());
    EXPECT_EQ(link_rows(), 0);
  }
  // Once free, the same save goes through; taking it back while a bill is held keeps everything.
  ASSERT_TRUE(save("Rp ", 1, {line("000010", 500), line("000011", 400)}));
  {
    test::OtherStation other(folder_.path("GRLEDGER.DBF"), rec);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(take_back("Rp ", 1));
    EXPECT_EQ(detail_rows().size(), 2u);
    EXPECT_EQ(link_rows(), 2);
    EXPECT_EQ(linked("000010"), 500);
  }
}

TEST_F(ChequeBooks, CancellingKeepsTheEntryAndTakesEverythingElseBackOnce) {
  header("Rp ", 1, "R12    ", "123456");
  header("Rp ", 2, "R12    ", "222222", true);
  ASSERT_TRUE(save("Rp ", 1, {line("000010", 1000), line("000011", 400)}));
  auto h = data::accounting::open_declared("PDCHDR", test::in_order(Usual("PDC_NO")));
  ASSERT_TRUE(h->SEEK(Usual("Rp 000001")));
  ASSERT_TRUE(cancel_cheque(*h));
  ASSERT_TRUE(h->SEEK(Usual("Rp 000001")));
  EXPECT_EQ(test::text(*h, "PDCACISNO"), "CANCL  ");
  EXPECT_EQ(util::trim(test::text(*h, "PDCCHQNO")), "");
  EXPECT_TRUE(h->FIELDGET(Usual("PDCCHQDT")).as_date().empty());
  EXPECT_EQ(test::number(*h, "PDCAMTRECD"), 1500);
  EXPECT_EQ(linked("000010"), 0);
  EXPECT_EQ(linked("000011"), 0);
  EXPECT_TRUE(detail_rows().empty());
  EXPECT_EQ(link_rows(), 0);
  EXPECT_EQ(cancel_cheque(*h).reason, "PDC Already Canceled");
  ASSERT_TRUE(h->SEEK(Usual("Rp 000002")));
  EXPECT_EQ(cancel_cheque(*h).reason, "Can Not Cancel ,Cheque Presented");
  EXPECT_EQ(test::text(*h, "PDCACISNO"), "R12    ");
  h->CLOSE();
}

TEST_F(ChequeBooks, AnIssuedChequesLeafIsMarkedAndFreed) {
  auto c = data::accounting::open_declared("CHQISSUE");
  test::add(*c, {{"CHQNO", Usual("000777")}, {"CHQBACISNO", Usual("B1")}});
  c->CLOSE();
  ASSERT_TRUE(mark_leaf({"000777", ymd(2024, 7, 1), 515, "R12", "ACCOUNT R12", "Account R12 print", "Ip ", "000003"}));
  auto read = [&](const char* field) {
    auto t = data::accounting::open_declared("CHQISSUE", test::in_order(Usual("CH_NO")));
    t->SEEK(Usual("000777    "));
    const Usual v = t->FIELDGET(Usual(field));
    t->CLOSE();
    return v;
  };
  EXPECT_TRUE(read("CHQFORPDC").as_logic());
  EXPECT_EQ(read("CHQAMOUNT").as_double(), 515);
  EXPECT_EQ(util::trim(read("CHQVHNO").str()), "000003");
  EXPECT_EQ(util::trim(read("CHQPAYEE").str()), "ACCOUNT R12");
  EXPECT_FALSE(release_leaf(""));  // a cancelled cheque keeps no number: nothing changes
  EXPECT_TRUE(read("CHQFORPDC").as_logic());
  ASSERT_TRUE(release_leaf("000777"));
  EXPECT_FALSE(read("CHQFORPDC").as_logic());
  EXPECT_EQ(util::trim(read("CHQPACISNO").str()), "");
}

}  // namespace
