// Links between ledger lines: the rules as a table of cases, then the link
// list, its entry form and the adjustment dialog worked through the window
// model over a small ledger: a receipt of 5000 credit from C1 and two debit
// bills of C1 (8000 and 2000). The ledger's invariants are checked after
// every save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounts/masterfields.h"
#include "accounting/accounts/registry.h"
#include "accounting/ledger_support.h"
#include "accounting/receivables/linkadjwindow.h"
#include "accounting/receivables/linkbrowser.h"
#include "accounting/receivables/linkrules.h"
#include "accounting/receivables/linkwindow.h"
#include "accounting/vocabulary.h"
#include "platform/gui/host.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Usual;
using test::L1;
using test::L2;

// ============================================================ the rules

TEST(LinkRules, AmountLimitsFollowTheSidesOfTheLineAndTheBill) {
  struct Case {
    const char* what;
    LinkKind kind;
    Side side;
    double amount, room, bill;
    LimitFault fault;
    double shown;
  };
  const Case cases[] = {
      {"a debit bill settled in part", LinkKind::Bill, Side::Debit, 3000, 5000, -8000, LimitFault::None, 0},
      {"a debit bill settled by the whole receipt", LinkKind::Bill, Side::Debit, 5000, 5000, -8000, LimitFault::None, 0},
      {"more than the receipt has", LinkKind::Bill, Side::Debit, 6000, 5000, -8000, LimitFault::OverSettling, 5000},
      {"more than the bill has open", LinkKind::Bill, Side::Debit, 9000, 5000, -8000, LimitFault::OverBill, 8000},
      {"a debit line against a debit bill: the bill alone limits", LinkKind::Bill, Side::Debit, 7000, -5000, -8000,
       LimitFault::None, 0},
      {"a payment against a credit bill", LinkKind::Bill, Side::Credit, 5000, -5000, 8000, LimitFault::None, 0},
      {"a payment over its own amount", LinkKind::Bill, Side::Credit, 5000.01, -5000, 8000, LimitFault::OverSettling,
       5000},
      {"a negative amount", LinkKind::Bill, Side::Debit, -1, 5000, -8000, LimitFault::Negative, 0},
      {"nothing typed", LinkKind::Bill, Side::Debit, 0, 0, 0, LimitFault::None, 0},
      {"an account link on the receipt's side", LinkKind::Account, Side::Credit, 1000, 5000, 0, LimitFault::None, 0},
      {"an account link taking the whole receipt", LinkKind::Account, Side::Credit, 5000, 5000, 0, LimitFault::None, 0},
      {"an account link taking more than the receipt", LinkKind::Account, Side::Credit, 6000, 5000, 0,
       LimitFault::OverSettling, 5000},
      {"an account link adding to the receipt", LinkKind::Account, Side::Debit, 6000, 5000, 0, LimitFault::None, 0},
      {"a fully adjusted line", LinkKind::Account, Side::Credit, 1, 0, 0, LimitFault::OverSettling, 0},
  };
  for (const Case& c : cases) {
    const Limit l = amount_limit(c.kind, c.side, c.amount, c.room, c.bill);
    EXPECT_EQ(l.fault, c.fault) << c.what;
    EXPECT_DOUBLE_EQ(l.shown, c.shown) << c.what;
  }
  // The messages name the amount with three decimals in twelve places.
  EXPECT_EQ(limit_message({LimitFault::OverSettling, 5000}), "Maximum Amount for Adjustment is    5000.000");
  EXPECT_EQ(limit_message({LimitFault::OverBill, 8000}), "Available Amount of this voucher is    8000.000");
  EXPECT_EQ(limit_message({LimitFault::Negative, 0}), "");
}

TEST(LinkRules, ABillChosenFillsTheAmountItsSideTakes) {
  struct Case {
    const char* what;
    bool adding;
    double bill, room, debit_now, credit_now;
    BillAmounts want;
  };
  const Case cases[] = {
      {"a receipt smaller than the bill", true, -8000, 5000, 0, 0, {5000, 0, true, false}},
      {"a receipt larger than the bill", true, -2000, 5000, 0, 0, {2000, 0, true, false}},
      {"a debit line against a debit bill", true, -2000, -5000, 0, 0, {2000, 0, true, false}},
      {"a payment against a purchase bill", true, 8000, -5000, 0, 0, {0, 5000, false, true}},
      {"a stored link kept to the bill", false, -1500, 5000, 2500, 0, {1500, 0, true, false}},
  };
  for (const Case& c : cases) {
    const BillAmounts a = amounts_for_bill(c.adding, c.bill, c.room, c.debit_now, c.credit_now);
    EXPECT_DOUBLE_EQ(a.debit, c.want.debit) << c.what;
    EXPECT_DOUBLE_EQ(a.credit, c.want.credit) << c.what;
    EXPECT_EQ(a.debit_enabled, c.want.debit_enabled) << c.what;
    EXPECT_EQ(a.credit_enabled, c.want.credit_enabled) << c.what;
  }
}

TEST(LinkRules, TheRecordCheckNamesWhatIsMissingOrWrong) {
  EXPECT_EQ(record_fault({false, false, 100, 0, 5000, 0}), "Empty Voucher No");
  EXPECT_EQ(record_fault({true, false, 0, 0, 5000, -8000}), "Empty Amount");
  EXPECT_EQ(record_fault({true, false, 6000, 0, 5000, -8000}), "Invalid Amount");
  EXPECT_EQ(record_fault({true, false, 5000, 0, 5000, -8000}), "");
  // An account link may not take more than the line has.
  EXPECT_EQ(record_fault({false, true, 0, 5000.01, 5000, 0}), "Invalid Amount");
  EXPECT_EQ(record_fault({false, true, 0, 1000, 5000, 0}), "");
}

TEST(LinkRules, AccountLinkLinesTakeTheFirstNumberNoLineOfTheVoucherUses) {
  EXPECT_EQ(free_adjustment_line({"\x80\x81", "\x80\x82"}), "\xfe\x80");
  EXPECT_EQ(free_adjustment_line({"\x80\x81", "\xfe\x80"}), "\xfe\x81");
  // A gap left by a removed link is used again.
  EXPECT_EQ(free_adjustment_line({"\xfe\x80", "\xfe\x82"}), "\xfe\x81");
  std::set<std::string> full;
  for (int c = 0x80; c <= 0xfe; ++c) full.insert(std::string{'\xfe', static_cast<char>(c)});
  EXPECT_EQ(free_adjustment_line(full), "");
}

TEST(LinkRules, TheLockDateHoldsUnlessTheOperatorIsExempt) {
  const rt::Date lock = rt::Date::from_ymd(2024, 5, 1);
  EXPECT_TRUE(voucher_date_locked(lock, lock, true));
  EXPECT_TRUE(voucher_date_locked(lock - 1, lock, true));
  EXPECT_FALSE(voucher_date_locked(lock + 1, lock, true));
  EXPECT_FALSE(voucher_date_locked(lock, lock, false));
  EXPECT_FALSE(voucher_date_locked(lock, rt::Date(), true));
}

TEST(LinkRules, TheCaptionShowsTheLinesTotals) {
  EXPECT_EQ(link_list_caption(true, 5000, 0, 0),
            "Enter Adjstments/Links  Total Adj.:        0.00 Cr  ,  Available :     5000.00 Cr");
  EXPECT_EQ(link_list_caption(true, 5000, -5000, 0),
            "Enter Adjstments/Links  Total Adj.:     5000.00 Dr  ,  Available :        0.00 Cr");
  EXPECT_EQ(link_list_caption(false, -8000, 0, 5000),
            "View Adjstments/Links  Total Adj.:     5000.00 Cr  ,  Available :     3000.00 Dr");
  EXPECT_EQ(link_list_caption(true, 5000, -1000, 200),
            "Enter Adjstments/Links  Other Adj.:      200.00 Cr  ,  Total Adj.:     1000.00 Dr  ,  Available :     "
            "4200.00 Cr");
  EXPECT_EQ(linked_ref_text("SA ", "000001"), "SA -000001");
  EXPECT_EQ(linked_ref_text("   ", "ADJUST"), "A/c:ADJUS");
}

// ============================================================ the windows

class LinkWindows : public test::PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"VHEADER", "PDCDTL"});
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    accounting::register_account_master_classes();
    register_link_classes();
    for (auto v : {voucher("SA", "000001", {"C1", "S1"}, {-8000, 8000}), voucher("SA", "000002", {"C1", "S1"}, {-2000, 2000}),
                   voucher("DP", "000001", {"C1", "B1"}, {5000, -5000}), voucher("WD", "000001", {"S1", "B1"}, {-5000, 5000})})
      ASSERT_TRUE(accounting::LEDGERPOST(v));
    shell_ = rt::make_ref<gui::Window>();
    dates_ = util::working_dates();
    old_boxes_ = util::set_box_handler([this](const util::Box& b) {
      boxes_.push_back(b.text);
      return true;
    });
  }
  void TearDown() override {
    util::set_box_handler(old_boxes_);
    util::working_dates() = dates_;
    if (list_ && !list_->destroyed()) list_->DESTROY();
    list_ = nullptr;
    EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
    PostingBooks::TearDown();
  }

  const std::string receipt = "DP 000001" + L1;
  const std::string bill8000 = "SA 000001" + L1;
  const std::string bill2000 = "SA 000002" + L1;

  LINKBROWSER& open_list(const char* series, const char* number, const std::string& line, bool entry = true,
                         bool allow_account = true) {
    list_ = LINKBROWSER::open(shell_, series, number, line, entry, nullptr, allow_account);
    EXPECT_TRUE(list_);
    list_->SHOW();
    return *list_;
  }
  LINKWINDOW* form() { return list_ ? dynamic_cast<LINKWINDOW*>(list_->TBWINDOW.get()) : nullptr; }
  static Usual value(gui::Window& w, const char* name) { return ui::control_value(w, name); }
  static double amount(gui::Window& w, const char* name) { return rt::number_or_zero(value(w, name)); }
  static void put(gui::Window& w, const char* name, const Usual& v) { ui::set_control_value(w, name, v); }
  // The bill typed into the bill field and the field left, as a user does.
  static void choose_bill(LINKWINDOW& f, const std::string& key) {
    gui::Control* field = f.control(rt::Symbol("MLINKEDNUMBER"));
    ASSERT_NE(field, nullptr);
    f.type_text(*field, quim::accounting::due_line_key(key.substr(0, 3), key.substr(3, 6), key.substr(9, 2)));
    // The check the field runs as the focus leaves it.
    EXPECT_TRUE(dynamic_cast<ui::TBTABLESLE&>(*field).SLEVALIDATION()) << key;
  }
  static void choose_account(LINKWINDOW& f, const char* code) {
    gui::Control* field = f.control(rt::Symbol("MLINKEDACISNO"));
    ASSERT_NE(field, nullptr);
    f.type_text(*field, code);
    EXPECT_TRUE(dynamic_cast<ui::TBTABLESLE&>(*field).SLEVALIDATION()) << code;
  }
  double linked(const std::string& key) { return rt::number_or_zero(line_field(key, "GLLINKED")); }
  double link(const std::string& key) { return rt::number_or_zero(line_field(key, "GLLINK")); }
  double gl_amount(const std::string& key) { return rt::number_or_zero(line_field(key, "GLAMOUNT")); }
  std::size_t link_rows() {
    auto l = data::accounting::open_declared("LINK");
    std::size_t n = 0;
    for (l->GOTOP(); !l->EOF_(); l->SKIP(1)) ++n;
    l->CLOSE();
    return n;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<LINKBROWSER> list_;
  util::WorkingDates dates_;
  util::BoxHandler old_boxes_;
  std::vector<std::string> boxes_;  // the program's own boxes, in order
};

TEST_F(LinkWindows, AReceiptSettlesPartOfABillAndIsThenFullyAdjusted) {
  LINKBROWSER& l = open_list("DP", "000001", L1);
  EXPECT_EQ(l.caption(), "Enter Adjstments/Links  Total Adj.:        0.00 Cr  ,  Available :     5000.00 Cr");
  // A line without links opens its entry form at once.
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->visible());
  choose_bill(*f, bill8000);
  EXPECT_DOUBLE_EQ(amount(*f, "MDRAMOUNT"), 5000);
  EXPECT_DOUBLE_EQ(amount(*f, "MAVAILABLEAMT"), -8000);
  EXPECT_FALSE(f->control(rt::Symbol("MCRAMOUNT"))->enabled());
  EXPECT_TRUE(f->TBOK());
  EXPECT_DOUBLE_EQ(linked(bill8000), 5000);
  EXPECT_DOUBLE_EQ(link(receipt), -5000);
  EXPECT_DOUBLE_EQ(f->MADJAMT, 0);
  // Fully adjusted: the form closed and Add is refused.
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(l.caption(), "Enter Adjstments/Links  Total Adj.:     5000.00 Dr  ,  Available :        0.00 Cr");
  EXPECT_FALSE(l.TBADD());
  EXPECT_EQ(link_rows(), 1u);
  EXPECT_EQ(accounting::GETGLLINKVHR("DP", "000001", L1).size(), 1u);
}

TEST_F(LinkWindows, ASmallerBillLeavesTheRestForTheNextEntry) {
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill2000);
  EXPECT_DOUBLE_EQ(amount(*f, "MDRAMOUNT"), 2000);
  EXPECT_TRUE(f->TBOK());
  EXPECT_DOUBLE_EQ(linked(bill2000), 2000);
  EXPECT_DOUBLE_EQ(link(receipt), -2000);
  // 3000 left: a fresh entry is offered.
  EXPECT_TRUE(f->visible());
  EXPECT_DOUBLE_EQ(f->MADJAMT, 3000);
  EXPECT_TRUE(util::trim(rt::text_or_empty(value(*f, "MLINKEDNUMBER"))).empty());
  choose_bill(*f, bill8000);
  EXPECT_DOUBLE_EQ(amount(*f, "MDRAMOUNT"), 3000);
  EXPECT_TRUE(f->TBOK());
  EXPECT_DOUBLE_EQ(linked(bill8000), 3000);
  EXPECT_DOUBLE_EQ(link(receipt), -5000);
  EXPECT_FALSE(f->visible());
}

TEST_F(LinkWindows, AmountsOverTheReceiptOrTheBillAreRefusedWithTheirLimit) {
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill8000);
  put(*f, "MDRAMOUNT", Usual(6000.0));
  EXPECT_FALSE(f->TBVALID_MDRAMOUNT());
  put(*f, "MDRAMOUNT", Usual(9000.0));
  EXPECT_FALSE(f->TBVALID_MDRAMOUNT());
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Maximum Amount for Adjustment is    5000.000",
                                               "Available Amount of this voucher is    8000.000"}));
  EXPECT_EQ(f->TBVALIDATERECORD(true), "Invalid Amount");
  put(*f, "MDRAMOUNT", Usual(0.0));
  EXPECT_EQ(f->TBVALIDATERECORD(true), "Empty Amount");
  EXPECT_DOUBLE_EQ(linked(bill8000), 0);
  EXPECT_EQ(link_rows(), 0u);
}

TEST_F(LinkWindows, ABillSettledElsewhereMeanwhileIsNotOverSettled) {
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill2000);
  EXPECT_DOUBLE_EQ(amount(*f, "MDRAMOUNT"), 2000);
  // Another station settles 1500 of the bill before this one saves.
  add_to(bill2000, "GLLINKED", 1500);
  EXPECT_EQ(f->TBVALIDATERECORD(true), "Available Amount of this voucher is     500.000");
  host_.answer_box(gui::id::OK, "Available Amount of this voucher is     500.000");
  EXPECT_FALSE(f->TBOK());
  EXPECT_EQ(link_rows(), 0u);
  EXPECT_DOUBLE_EQ(link(receipt), 0);
  add_to(bill2000, "GLLINKED", -1500);
}

TEST_F(LinkWindows, AccountLinksMoveTheAmountToExtraLinesNumberedAcrossTheVoucher) {
  LINKBROWSER& l = open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_account(*f, "ADJ");
  put(*f, "MCRAMOUNT", Usual(1000.0));
  put(*f, "MREMARK", Usual("Discount"));
  EXPECT_TRUE(f->TBOK());
  // The receipt gave 1000 to ADJ on a line of its own; its link totals stay.
  EXPECT_DOUBLE_EQ(gl_amount(receipt), 4000);
  EXPECT_DOUBLE_EQ(gl_amount("DP 000001\xfe\x80"), 1000);
  EXPECT_DOUBLE_EQ(link(receipt), 0);
  EXPECT_FALSE(f->visible());
  EXPECT_DOUBLE_EQ(balance("ADJ"), 1000);
  EXPECT_DOUBLE_EQ(balance("C1"), 500 - 10000 + 4000);
  // A second account link of the line takes the next number.
  ASSERT_TRUE(l.TBADD());
  f = form();
  choose_account(*f, "R12");
  put(*f, "MCRAMOUNT", Usual(500.0));
  EXPECT_TRUE(f->TBOK());
  EXPECT_DOUBLE_EQ(gl_amount("DP 000001\xfe\x81"), 500);
  EXPECT_DOUBLE_EQ(gl_amount(receipt), 3500);
  // More than the receipt has left is refused before anything is written.
  ASSERT_TRUE(l.TBADD());
  f = form();
  choose_account(*f, "R13");
  put(*f, "MCRAMOUNT", Usual(3600.0));
  EXPECT_FALSE(f->TBVALID_MCRAMOUNT());
  EXPECT_EQ(boxes_, std::vector<std::string>{"Maximum Amount for Adjustment is    3500.000"});
  EXPECT_EQ(f->TBVALIDATERECORD(true), "Invalid Amount");
  f->TBCANCEL();
  // The bank line of the same voucher links to ADJ as well: its line
  // number is the next the voucher has free, not one of the receipt's.
  list_->DESTROY();
  open_list("DP", "000001", L2);
  f = form();
  ASSERT_NE(f, nullptr);
  choose_account(*f, "R13");
  put(*f, "MDRAMOUNT", Usual(100.0));
  EXPECT_TRUE(f->TBOK());
  EXPECT_DOUBLE_EQ(gl_amount("DP 000001\xfe\x82"), -100);
  EXPECT_DOUBLE_EQ(gl_amount("DP 000001\xfe\x80"), 1000);
  EXPECT_EQ(link_rows(), 3u);
}

TEST_F(LinkWindows, RemovingAnAccountLinkGivesTheAmountBack) {
  LINKBROWSER& l = open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_account(*f, "ADJ");
  put(*f, "MCRAMOUNT", Usual(1000.0));
  ASSERT_TRUE(f->TBOK());
  ASSERT_DOUBLE_EQ(gl_amount(receipt), 4000);
  l.LINKTBL->GOTOP();
  l.ODCBROWSER->FOLLOWSERVER();
  EXPECT_EQ(l.LINKTBL->LINKEDREFNO(), "A/c:ADJ  ");
  host_.answer_box(gui::id::YES);
  ASSERT_TRUE(l.TBREMOVE());
  f = form();
  ASSERT_NE(f, nullptr);
  f->TBDEL();
  EXPECT_DOUBLE_EQ(gl_amount(receipt), 5000);
  EXPECT_TRUE(line_field("DP 000001\xfe\x80", "GLAMOUNT").is_nil());
  EXPECT_DOUBLE_EQ(balance("ADJ"), 0);
  EXPECT_EQ(link_rows(), 0u);
}

TEST_F(LinkWindows, AccountLinksOnALockedVoucherAreRefused) {
  util::working_dates().LOCKDATE = test::ymd(2024, 5, 1);
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_account(*f, "ADJ");
  put(*f, "MCRAMOUNT", Usual(1000.0));
  EXPECT_EQ(f->TBVALIDATERECORD(true), "Voucher Date is Locked");
  EXPECT_DOUBLE_EQ(gl_amount(receipt), 5000);
  // A bill link changes no line of the voucher: it is not held.
  put(*f, "MLINKEDACISNO", Usual(std::string(7, ' ')));
  put(*f, "MCRAMOUNT", Usual(0.0));
  choose_bill(*f, bill2000);
  EXPECT_EQ(f->TBVALIDATERECORD(true), "");
  f->TBCANCEL();
}

TEST_F(LinkWindows, AChangeOfKindCarriesNothingOfTheOldBill) {
  LINKBROWSER& l = open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill2000);
  ASSERT_TRUE(f->TBOK());
  f->TBCANCEL();
  l.LINKTBL->GOTOP();
  ASSERT_TRUE(l.TBMODIFY());
  f = form();
  ASSERT_NE(f, nullptr);
  put(*f, "MLINKEDNUMBER", Usual(std::string(15, ' ')));
  choose_account(*f, "ADJ");
  EXPECT_TRUE(util::trim(rt::text_or_empty(value(*f, "MLINKEDSR"))).empty());
  put(*f, "MDRAMOUNT", Usual(0.0));
  put(*f, "MCRAMOUNT", Usual(700.0));
  ASSERT_TRUE(f->TBOK());
  // The bill has its 2000 back; the receipt moved 700 to ADJ.
  EXPECT_DOUBLE_EQ(linked(bill2000), 0);
  EXPECT_DOUBLE_EQ(link(receipt), 0);
  EXPECT_DOUBLE_EQ(gl_amount(receipt), 4300);
  EXPECT_DOUBLE_EQ(gl_amount("DP 000001\xfe\x80"), 700);
  auto links = data::accounting::open_declared("LINK");
  links->GOTOP();
  EXPECT_TRUE(util::trim(test::text(*links, "LINKEDGLSR")).empty());
  EXPECT_EQ(test::text(*links, "LINKEDGLIS"), "\xfe\x80");
  links->CLOSE();
}

TEST_F(LinkWindows, TheBillShowsThePaymentsMadeToItReadOnly) {
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill8000);
  ASSERT_TRUE(f->TBOK());
  list_->DESTROY();
  LINKBROWSER& d = open_list("SA", "000001", L1, false);
  EXPECT_EQ(form(), nullptr);
  EXPECT_EQ(d.caption(), "View Adjstments/Links  Total Adj.:     5000.00 Cr  ,  Available :     3000.00 Dr");
  d.LINKTBL->GOTOP();
  ASSERT_FALSE(d.LINKTBL->EOF_());
  EXPECT_EQ(d.LINKTBL->LINKNO(), "DP -000001");
  EXPECT_EQ(d.LINKTBL->LINKDATE(), test::ymd(2024, 5, 1));
  EXPECT_DOUBLE_EQ(d.LINKTBL->LINKDRAMOUNT(), 5000);
  EXPECT_FALSE(d.TBTOOLBARISACTIVE(rt::Symbol("TBADD")));
  EXPECT_FALSE(d.TBTOOLBARISACTIVE(rt::Symbol("TBREMOVE")));
}

TEST_F(LinkWindows, ALinkMadeByAPostDatedChequeGoesOnlyWithItsVoucher) {
  LINKBROWSER& l = open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  choose_bill(*f, bill2000);
  ASSERT_TRUE(f->TBOK());
  auto pdc = data::accounting::open_declared("PDCDTL");
  test::add(*pdc, {{"PD2BILLSR", Usual("SA ")}, {"PD2GLVHNO", Usual("000002")}, {"PD2GLISNO", Usual(L1)}});
  pdc->CLOSE();
  l.LINKTBL->GOTOP();
  EXPECT_FALSE(l.TBREMOVE());
  EXPECT_EQ(boxes_, std::vector<std::string>{"This is an PDC Entrey ,Please Delete Voucher"});
  EXPECT_EQ(link_rows(), 1u);
}

TEST_F(LinkWindows, TheBillListKeepsItsTableAfterHandingBackAPick) {
  open_list("DP", "000001", L1);
  LINKWINDOW* f = form();
  ASSERT_NE(f, nullptr);
  auto* bill = dynamic_cast<ui::TBTABLESLE*>(f->control(rt::Symbol("MLINKEDNUMBER")));
  ASSERT_NE(bill, nullptr);
  bill->OPENTABLE(true);
  rt::Ref<gui::Window> due = bill->TBTABLE;
  ASSERT_TRUE(due && due->visible());
  EXPECT_EQ(due->caption(), "Unadusted Voucher List");
  // A pick hands the line back and hides the list, which is shown again later.
  due->DESTROY();
  EXPECT_FALSE(due->destroyed());
  auto* table = dynamic_cast<data::DBFSERVER*>(bill->TBSERVER.get());
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->USED());
  choose_bill(*f, bill8000);
  EXPECT_DOUBLE_EQ(amount(*f, "MDRAMOUNT"), 5000);
  f->TBCANCEL();
}

// ============================================================ the dialog

TEST_F(LinkWindows, TheDialogOpenedDirectlyClosesWithItsList) {
  auto d = rt::make_ref<LINKADJWINDOW>();
  gui::Window::construct(*d, shell_);
  bool list_seen = false;
  host_.answer_modal([&](gui::Window& w) {
    auto* b = dynamic_cast<LINKBROWSER*>(&w);
    list_seen = b != nullptr;
    if (!b) return Usual();
    EXPECT_TRUE(d->away());
    EXPECT_FALSE(b->LALLOWACCOUNT);
    // The voucher number came padded to six.
    EXPECT_EQ(b->MGLVHNO, "000001");
    b->activate();
    if (auto* f = dynamic_cast<LINKWINDOW*>(b->TBWINDOW.get())) {
      EXPECT_FALSE(f->control(rt::Symbol("MLINKEDACISNO"))->enabled());
      choose_bill(*f, bill2000);
      EXPECT_TRUE(f->TBOK());
      f->TBCANCEL();
    }
    b->DESTROY();
    return Usual();
  });
  EXPECT_FALSE(d->SHOW(0, "DP ", "1", L1, 1, false, true));
  EXPECT_TRUE(list_seen);
  EXPECT_TRUE(d->destroyed());
  EXPECT_DOUBLE_EQ(linked(bill2000), 2000);
}

TEST_F(LinkWindows, TheDialogComesBackAfterItsListAndExitAnswersTrue) {
  auto d = rt::make_ref<LINKADJWINDOW>();
  gui::Window::construct(*d, shell_);
  host_.answer_modal([&](gui::Window& w) {
    EXPECT_FALSE(d->away());
    const gui::Point before = d->origin();
    // A list open: the dialog stands aside and Exit does nothing.
    host_.answer_modal([&](gui::Window& list) {
      EXPECT_TRUE(d->away());
      d->PBEXIT();
      EXPECT_FALSE(d->destroyed());
      list.DESTROY();
      return Usual();
    });
    d->DISPLAYADJUSTMENT();
    EXPECT_EQ(d->origin(), before);
    d->PBEXIT();
    (void)w;
    return Usual();
  });
  EXPECT_TRUE(d->SHOW(0, "DP ", "000001", L1));
}

TEST_F(LinkWindows, WithoutCancelTheExitButtonStandsInTheMiddle) {
  auto d = rt::make_ref<LINKADJWINDOW>();
  gui::Window::construct(*d, shell_);
  host_.answer_modal([&](gui::Window&) {
    gui::Control* exit = d->control(rt::Symbol("OCCPBEXIT"));
    EXPECT_FALSE(d->control(rt::Symbol("OCCPBCANCEL"))->visible());
    EXPECT_EQ(exit->origin().x, (d->size().width - exit->size().width) / 2);
    d->PBCANCEL();
    return Usual();
  });
  EXPECT_FALSE(d->SHOW(0, "DP ", "000001", L1, 0, true, false));
}

}  // namespace
