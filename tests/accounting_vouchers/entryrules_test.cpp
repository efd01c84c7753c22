// The voucher rules without a window: the master row and the balance check
// (a master line never doubles an imbalance), the proposal of a journal
// line, a line's due date, the voucher-number search key, and the links a
// removed line hands back, moved all or none.
#include <gtest/gtest.h>

#include "accounting/vouchers/voucherlines.h"
#include "accounting/vouchers/voucherlist.h"
#include "accounting/vouchers/voucherrules.h"
#include "data/accounting/books.h"
#include "data/accounting/registry.h"
#include "data/accounting/tables.h"
#include "data/dbfcreate.h"
#include "platform/runtime/settings.h"

#include "support/company.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::vouchers;
using rt::Usual;

TEST(VoucherRules, TheMasterLineBalancesOnlyLinesOnTheOtherSide) {
  struct Case {
    double debit, credit;
    bool master, master_on_debit;
    const char* refusal;
  };
  const Case cases[] = {
      {100, 60, false, false, "Voucher is UnBalanced by 40.00 Dr"},
      {60, 100, false, false, "Voucher is UnBalanced by 40.00 Cr"},
      {100, 100.004, false, false, ""},  // closer than a paisa
      {500, 0, true, false, ""},         // a withdrawal: debits, the bank credited
      {0, 500, true, true, ""},          // a deposit: credits, the bank debited
      // Lines on the master account's own side: a master line would double them.
      {0, 300, true, false, "Voucher is UnBalanced by 600.00 Cr"},
      {300, 0, true, true, "Voucher is UnBalanced by 600.00 Dr"},
  };
  for (const Case& c : cases) {
    VoucherTotals t;
    t.debit = c.debit;
    t.credit = c.credit;
    EXPECT_EQ(balance_refusal(t, c.master, c.master_on_debit), c.refusal) << c.debit << " " << c.credit;
  }
  VoucherTotals t;
  t.add(-300);
  t.add(-200);
  const MasterRow r = master_row(t, true, false);
  EXPECT_DOUBLE_EQ(r.master_credit, 500);
  EXPECT_DOUBLE_EQ(r.footer_debit, 500);
  EXPECT_DOUBLE_EQ(r.footer_credit, 500);
  EXPECT_DOUBLE_EQ(r.signed_amount(), 500);
  t.take(-200);
  EXPECT_DOUBLE_EQ(master_row(t, true, false).master_credit, 300);
}

TEST(VoucherRules, AJournalLineProposesWhatBalancesAndADueDateFollowsTheCreditDays) {
  VoucherTotals t{100, 40};
  EXPECT_DOUBLE_EQ(proposed_line(t).credit, 60);
  EXPECT_DOUBLE_EQ(proposed_line(t).debit, 0);
  t = {40, 100};
  EXPECT_DOUBLE_EQ(proposed_line(t).debit, 60);
  t = {50, 50};
  EXPECT_DOUBLE_EQ(proposed_line(t).debit + proposed_line(t).credit, 0);

  const rt::Date d = test::ymd(2026, 4, 1), typed = test::ymd(2026, 5, 1);
  EXPECT_EQ(line_due_date(30, 10, d, {}), d + 30);
  EXPECT_EQ(line_due_date(30, 0, d, {}), d);
  EXPECT_EQ(line_due_date(30, 10, d, typed), typed);
  EXPECT_TRUE(line_due_date(0, 10, d, typed).empty());
}

TEST(VoucherRules, TheNumberSearchPadsTheSeriesAndFillsTheNumber) {
  EXPECT_EQ(search_key("WD   123"), "WD 000123");
  EXPECT_EQ(search_key("wd000123"), "wd 000123");
  EXPECT_EQ(search_key("JV"), "JV 000000");
  EXPECT_DOUBLE_EQ(reference_number("      1234"), 1234);
  EXPECT_DOUBLE_EQ(reference_number("ABC"), 0);
  EXPECT_EQ(master_reference_text(false, 5, "9999999999"), "");
}

class LineLinks : public ::testing::Test {
 protected:
  LineLinks() {
    data::accounting::register_accounting_tables();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"LINK"});
  }
  ~LineLinks() override { data::server_services().lock_pause = nullptr; }
  void link(const char* line, const char* bill) {
    co_.rows<data::accounting::LINK>({{{"LINKGLSR", Usual("WD ")}, {"LINKGLVN", Usual("000007")},
                                       {"LINKGLIS", Usual(line)}, {"LINKEDGLSR", Usual("SI ")},
                                       {"LINKEDGLVN", Usual(bill)}, {"LINKEDGLIS", Usual("\x80\x81")},
                                       {"LINKAMOUNT", Usual(-10.0)}}});
  }
  std::vector<std::string> settling() {
    auto s = data::accounting::open_declared("LINK");
    std::vector<std::string> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      out.push_back(s->FIELDGET(Usual("LINKGLSR")).str() + s->FIELDGET(Usual("LINKGLVN")).str() +
                    s->FIELDGET(Usual("LINKGLIS")).str() + ">" + s->FIELDGET(Usual("LINKEDGLVN")).str());
    s->CLOSE();
    return out;
  }
  test::Company co_;
};

TEST_F(LineLinks, TheLinksOfARemovedLineMoveToTheChequeEntryAllOrNone) {
  link("\x80\x81", "000012");
  link("\x80\x81", "000015");
  link("\x80\x82", "000020");
  EXPECT_TRUE(static_cast<bool>(UPDATELINKS("WD ", "000007", "\x80\x83", "Ip ", "000001")));  // no links: nothing moves
  // A link held by another user keeps every link where it was.
  {
    auto other = data::accounting::open_declared("LINK");
    other->GOTOP();
    ASSERT_TRUE(other->RLOCK(other->RECNO()));
    const accounting::Posted p = UPDATELINKS("WD ", "000007", "\x80\x81", "Ip ", "000001");
    EXPECT_FALSE(static_cast<bool>(p));
    EXPECT_NE(p.reason.find("in use by another user"), std::string::npos);
    other->UNLOCK();
    other->CLOSE();
  }
  EXPECT_EQ(settling()[0], std::string("WD 000007\x80\x81>000012"));
  ASSERT_TRUE(static_cast<bool>(UPDATELINKS("WD ", "000007", "\x80\x81", "Ip ", "000001")));
  EXPECT_EQ(settling(), (std::vector<std::string>{std::string("Ip 000001\x80\x80>000012"),
                                                  std::string("Ip 000001\x80\x81>000015"),
                                                  std::string("WD 000007\x80\x82>000020")}));
}

}  // namespace
