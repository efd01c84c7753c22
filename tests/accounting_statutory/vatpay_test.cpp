// VAT payments: the delay, the voucher's lines, and the form's "Create
// Voucher" worked through the window model on a small company.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/accounts/registry.h"
#include "accounting/statutory/registration.h"
#include "accounting/statutory/vatpay.h"
#include "accounting/statutory/vatpayrules.h"
#include "accounting/vocabulary.h"
#include "data/accounting/fields.h"
#include "settings/globalvalues.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"

#include "accounting_masters/masters_support.h"
#include "support/ledger_invariants.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

TEST(VatPaymentRules, DelayCountsTheDaysAfterTheDueDate) {
  EXPECT_EQ(vat_delay(ymd(2024, 4, 20), ymd(2024, 4, 30)), 10);
  EXPECT_EQ(vat_delay(ymd(2024, 4, 20), ymd(2024, 4, 20)), 0);
  EXPECT_EQ(vat_delay(ymd(2024, 4, 20), ymd(2024, 4, 1)), 0);
  EXPECT_EQ(vat_delay(Date(), ymd(2024, 4, 1)), 0);
}

TEST(VatPaymentRules, VoucherLines) {
  struct Line {
    std::string account;
    double amount;
    std::string narration;
    bool operator==(const Line&) const = default;
  };
  const std::string period = "Vat Amount deposted date " + ymd(2024, 4, 1).dtoc() + " to " + ymd(2024, 4, 30).dtoc();
  struct Case {
    double deposit, late_fee, interest, total;
    std::vector<Line> lines;
  } cases[] = {
      {1000, 0, 0, 1000, {{"BANK", 1000, "paid"}, {"VPAYAC", -1000, period}}},
      {1000, 50, 0, 1050,
       {{"BANK", 1050, "paid"},
        {"VPAYAC", -1000, period},
        {"INTREST", -50, "Interst & Late Fee Amount change against vat deposit"}}},
      {1000, 0, 30, 1030,
       {{"BANK", 1030, "paid"}, {"VPAYAC", -1000, period}, {"INTREST", -30, "Interst Amount change against vat deposit"}}},
      // Interest and late fee that cancel out give no third line.
      {1000, -5, 5, 1000, {{"BANK", 1000, "paid"}, {"VPAYAC", -1000, period}}},
  };
  for (const Case& c : cases) {
    VatPayment p;
    p.from = ymd(2024, 4, 1);
    p.to = ymd(2024, 4, 30);
    p.due = ymd(2024, 5, 20);
    p.deposit = c.deposit;
    p.late_fee = c.late_fee;
    p.interest = c.interest;
    p.bank = "BANK";
    p.remark = "paid";
    const auto v = vat_payment_voucher(p, "JV", "INTREST");
    std::vector<Line> got;
    for (const auto& l : v.lines) got.push_back({l.account, l.amount, l.narration});
    EXPECT_EQ(got, c.lines) << c.late_fee << "/" << c.interest;
    EXPECT_DOUBLE_EQ(v.amount, c.total);
    EXPECT_EQ(v.date, ymd(2024, 5, 20));
    EXPECT_TRUE(v.reference_is_number);
  }
}

TEST(VatPaymentRules, RefusalsInFieldOrder) {
  EXPECT_EQ(vat_voucher_refusal("", false, "").message, "Bank Empty");
  EXPECT_EQ(vat_voucher_refusal("NOBANK", false, "").message, "Bank NOBANK Not Found in Account Master");
  EXPECT_EQ(vat_voucher_refusal("BANK", true, "   ").message, "Voucher Type Empty");
  EXPECT_FALSE(vat_voucher_refusal("BANK", true, "JV "));
  EXPECT_EQ(vat_voucher_refusal("", false, "JV ").field, "MACISNO");
  EXPECT_EQ(vat_voucher_refusal("BANK", true, "").field, "MVHVTNAME");
}

// The stand-in globals with the interest account.
class VatGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTVATGLOBALS")
                                       .access("MACHINEID", [](rt::Object&) { return Usual("WDESK07        "); })
                                       .access("SUPERUSER", [](rt::Object&) { return Usual(true); })
                                       .access("USERSUPER", [](rt::Object&) { return Usual(true); })
                                       .access("SCREENWIDTH", [](rt::Object&) { return Usual(1024L); })
                                       .access("SCREENHEIGHT", [](rt::Object&) { return Usual(768L); })
                                       .access("LSETRESOLUTION", [](rt::Object&) { return Usual(false); })
                                       .access("INTRAC", [](rt::Object&) { return Usual("INTREST"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class VatPayments : public test::MasterWindows {
 protected:
  void SetUp() override {
    MasterWindows::SetUp();
    settings::set_globalconst(rt::make_ref<VatGlobals>());
    accounting::register_account_master_classes();
    register_statutory_classes();
    for (const char* t : {"VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK", "VATPAY"}) {
      auto s = data::accounting::open_declared(t, data::InitArgs{.open_mode = rt::Usual(false)});
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
    for (auto [code, name] : {std::pair{"BANK", "STATE BANK"}, {"INTREST", "INTEREST PAID"}})
      add_row("ACCOUNT", {{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)}});
    add_row("VNTYPE", {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("JOURNAL VOUCHER")}});
    saved_ = util::working_dates();
    util::working_dates().CURRENTDATE = ymd(2024, 5, 25);
  }
  void TearDown() override {
    util::working_dates() = saved_;
    MasterWindows::TearDown();
  }
  VATPAYMENTWINDOW& add_payment() {
    ui::TBTABLE& list = open_list("VATPAYMENTBROWSER");
    list.TBADD();
    auto* f = dynamic_cast<VATPAYMENTWINDOW*>(list.TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  static void set(gui::Window& w, const char* name, const Usual& v) { ui::set_control_value(w, name, v); }
  static Usual get(gui::Window& w, const char* name) { return ui::control_value(w, name); }
  void fill(VATPAYMENTWINDOW& f, double late_fee, double interest) {
    set(f, "MFROMDATE", Usual(ymd(2024, 4, 1)));
    set(f, "MTODATE", Usual(ymd(2024, 4, 30)));
    set(f, "MDUEDATE", Usual(ymd(2024, 5, 20)));
    set(f, "MDPDATE", Usual(ymd(2024, 5, 25)));
    f.TBVALID_MDPDATE();
    set(f, "MDPAMT", Usual(1000.0));
    set(f, "MLATEFEE", Usual(late_fee));
    set(f, "MINTPAY", Usual(interest));
    set(f, "MACISNO", Usual("BANK"));
    f.TBSLEVALID_MACISNO();
    set(f, "MREMARK", Usual("April VAT"));
    set(f, "MVHVTSERIES", Usual("JV "));
  }
  struct Line {
    std::string line, account;
    double amount;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> voucher_lines(const char* number) {
    auto s = data::accounting::open_declared("GRLEDGER");
    s->SETORDER(Usual("GL_SR"));
    std::vector<Line> out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP())
      if (test::str(s->FIELDGET(Usual("GLVHNO"))) == number)
        out.push_back({test::str(s->FIELDGET(Usual("GLISNO"))), util::trim(test::str(s->FIELDGET(Usual("GLACISNO")))),
                       s->FIELDGET(Usual("GLAMOUNT")).as_double()});
    s->CLOSE();
    return out;
  }
  util::WorkingDates saved_;
};

TEST_F(VatPayments, ANewPaymentIsSavedWithTheVoucherItCreates) {
  add_row("VHEADER", {{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000041")}});
  VATPAYMENTWINDOW& f = add_payment();
  EXPECT_EQ(get(f, "MENTRYNO").as_double(), 1);
  fill(f, 50, 0);
  EXPECT_EQ(get(f, "MDELAY").as_double(), 5);
  // The VAT payable account is made when the user agrees.
  host_.answer_box(gui::id::YES, "Vat Payable A/c With Code VPAYAC is not found in Account Master.Do you want to Create");
  ASSERT_TRUE(f.PBCREATEVOUCHER());
  EXPECT_EQ(util::trim(rt::text_or_empty(get(f, "MVTNO"))), "000042");
  EXPECT_FALSE(f.control(Symbol("PBCREATEVOUCHER"))->enabled());
  EXPECT_EQ(voucher_lines("000042"), (std::vector<Line>{{"\x80\x81", "BANK", 1050},
                                                         {"\x80\x82", "VPAYAC", -1000},
                                                         {"\x80\x83", "INTREST", -50}}));
  // The row holds its voucher already; OK keeps it.
  EXPECT_EQ(column("VATPAY", "VPVHNO"), std::vector<std::string>{"000042"});
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(column("VATPAY", "VPVHNO"), std::vector<std::string>{"000042"});
  EXPECT_EQ(column("VATPAY", "VPVHVTSR"), std::vector<std::string>{"JV"});
  EXPECT_EQ(column("VHEADER", "VHREFVNO"), (std::vector<std::string>{"", "000042"}));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(VatPayments, ARowWithItsVoucherGetsNoSecond) {
  add_row("ACCOUNT", {{"ACISNO", Usual("VPAYAC")}, {"ACNAME", Usual("VAT PAYABLE A/C")}});
  VATPAYMENTWINDOW& f = add_payment();
  fill(f, 0, 0);
  ASSERT_TRUE(f.PBCREATEVOUCHER());
  EXPECT_EQ(voucher_lines("000001").size(), 2u);
  ASSERT_TRUE(f.TBOK());
  // The form goes on with a new payment; it is left, and the saved one opened.
  if (f.visible()) f.TBCANCEL();
  ui::TBTABLE& list = *lists_.back();
  go_to(list, "VPVHNO", "000001");
  list.TBMODIFY();
  auto* again = dynamic_cast<VATPAYMENTWINDOW*>(list.TBWINDOW.get());
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->control(Symbol("PBCREATEVOUCHER"))->enabled());
  EXPECT_FALSE(again->PBCREATEVOUCHER());
  EXPECT_EQ(column("VHEADER", "VHNO"), std::vector<std::string>{"000001"});
  again->TBCANCEL();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(VatPayments, RefusedChoicesWriteNothing) {
  VATPAYMENTWINDOW& f = add_payment();
  fill(f, 0, 0);
  set(f, "MACISNO", Usual(""));
  host_.answer_box(gui::id::OK, "Bank Empty");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  set(f, "MACISNO", Usual("NOBANK"));
  host_.answer_box(gui::id::OK, "Bank NOBANK Not Found in Account Master");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  set(f, "MACISNO", Usual("BANK"));
  set(f, "MVHVTSERIES", Usual(""));
  host_.answer_box(gui::id::OK, "Voucher Type Empty");
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  // The VAT payable account refused: nothing is posted.
  set(f, "MVHVTSERIES", Usual("JV "));
  host_.answer_box(gui::id::NO);
  EXPECT_FALSE(f.PBCREATEVOUCHER());
  EXPECT_TRUE(column("VHEADER", "VHNO").empty());
  EXPECT_TRUE(column("VATPAY", "VPSEQNO").empty());
  EXPECT_TRUE(column("ACCOUNT", "ACISNO") == (std::vector<std::string>{"BANK", "INTREST"}));
  f.TBCANCEL();
}

}  // namespace
