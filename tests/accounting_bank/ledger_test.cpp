// The bank ledger on a small company: kept in step with the ledger, the
// statement printed from it, and the reconciliation window with its
// bank-date form run through the window model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/bank/reconcile.h"
#include "accounting/bank/reconcileprint.h"
#include "accounting/bank/reconcilewindows.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "platform/gui/host.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"
#include "util/dates.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using test::line_of;
using namespace quim::accounting::bank;
using data::accounting::BLEDGER;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }
const Date kYear = d(2024, 4, 1);

class BankLedger : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "BLEDGER", "VHEADER", "SCHEDULE"});
    saved_ = util::working_dates();
    util::working_dates().STARTFY = kYear;
    util::working_dates().SDATE = kYear;
    util::working_dates().ENDFY = d(2025, 3, 31);
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}, {"ACPNAME", Usual("State Bank")},
         {"ACSTATION", Usual("PUNE")}, {"ACOPBAL", Usual(-10000.0)}},
        {{"ACISNO", Usual("RENT")}, {"ACNAME", Usual("RENT")}, {"ACPNAME", Usual("Rent")}},
    });
  }
  void TearDown() override {
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  void ledger(const char* series, const char* no, const char* account, Date date, double amount) {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual("\x80\x81")},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
  }
  void bank(const char* series, const char* no, Date date, Date cleared, double amount, const char* text = "") {
    folder_.rows<BLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual("\x80\x81")},
                            {"GLDATE", Usual(date)}, {"GLACISNO", Usual("BANK")}, {"GLAMOUNT", Usual(amount)},
                            {"GLBDATE", Usual(cleared)}, {"GLPART", Usual(text)}}});
  }
  // The bank ledger's lines of the account, keyed "series+number".
  std::map<std::string, BankLine> lines() {
    auto b = open<BLEDGER>("BGL_AC");
    std::map<std::string, BankLine> out;
    for (const BankLine& l : read_bank_lines(*b, "BANK")) out[l.series + l.voucher] = l;
    return out;
  }

  util::WorkingDates saved_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(BankLedger, UpdateAddsRefreshesAndRemovesButKeepsBankDates) {
  ledger("WD ", "000001", "BANK", d(2024, 5, 3), 2000);
  ledger("JV ", "000002", "BANK", d(2024, 5, 10), -1500);
  ledger("JV ", "000003", "RENT", d(2024, 5, 11), 700);  // once the bank's, now another account's
  ledger("WD ", "000004", "BANK", d(2024, 6, 5), 900);   // after the period
  ledger("WD ", "000005", "BANK", d(2024, 4, 20), 100);  // before the period: not added
  bank("WD ", "000001", d(2024, 5, 3), d(2024, 5, 6), 1800);
  bank("WD ", "000009", d(2024, 5, 20), {}, 300);           // its voucher is gone
  bank("JV ", "000003", d(2024, 5, 11), {}, 700);
  bank("\x80\x80 ", "000001", {}, d(2024, 5, 31), 50);       // the bank's own
  bank("1SA", " 00004", d(2024, 3, 15), {}, -400);           // brought forward

  auto b = open<BLEDGER>("BGL_AC");
  const SyncOutcome r = update_bank_ledger(*b, "BANK", d(2024, 5, 1), d(2024, 5, 31), kYear);
  EXPECT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.added, 1);
  EXPECT_EQ(r.refreshed, 1);
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(b->INDEXORD(), 2);  // BGL_AC given back
  b->CLOSE();

  const auto after = lines();
  ASSERT_TRUE(after.count("WD 000001"));
  EXPECT_DOUBLE_EQ(after.at("WD 000001").amount, 2000);
  EXPECT_EQ(after.at("WD 000001").bank, d(2024, 5, 6));
  EXPECT_TRUE(after.count("JV 000002"));
  EXPECT_FALSE(after.count("WD 000009"));
  EXPECT_FALSE(after.count("JV 000003"));
  EXPECT_FALSE(after.count("WD 000004"));
  EXPECT_FALSE(after.count("WD 000005"));
  EXPECT_TRUE(after.count("\x80\x80 000001"));
  EXPECT_TRUE(after.count("1SA 00004"));
}

TEST_F(BankLedger, ALineHeldElsewhereIsLeftAndReported) {
  ledger("WD ", "000001", "BANK", d(2024, 5, 3), 2000);
  ledger("WD ", "000002", "BANK", d(2024, 5, 4), 500);
  bank("WD ", "000001", d(2024, 5, 3), d(2024, 5, 6), 1800);
  bank("WD ", "000002", d(2024, 5, 4), {}, 450);
  test::OtherStation other(folder_.path("BLEDGER.DBF"), 1);
  ASSERT_TRUE(other.holding());
  auto b = open<BLEDGER>("BGL_AC");
  const SyncOutcome r = update_bank_ledger(*b, "BANK", d(2024, 5, 1), d(2024, 5, 31), kYear);
  b->CLOSE();
  EXPECT_FALSE(r.ok());
  ASSERT_EQ(r.held.size(), 1u);
  EXPECT_NE(r.held[0].find("000001"), std::string::npos);
  EXPECT_EQ(r.refreshed, 1);
  const auto after = lines();
  EXPECT_DOUBLE_EQ(after.at("WD 000001").amount, 1800);
  EXPECT_DOUBLE_EQ(after.at("WD 000002").amount, 500);
}

class BankPrint : public BankLedger {
 protected:
  std::vector<std::string> run(long type, Date from, Date to) {
    auto r = rt::make_ref<BANKRECONCILEPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->ACISNO = "BANK   ";
    r->REPORTTYPE = type;
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(BankPrint, TheStatementEndsAtTheBankBalanceOfTheWorkedExample) {
  // 10000.00 Dr opening; a deposit not credited, a cheque not presented,
  // both charges and interest of the bank's own.
  bank("WD ", "000001", d(2024, 5, 3), {}, -2000, "Deposit of Asha Medicals");
  bank("WD ", "000002", d(2024, 5, 9), {}, 3000, "Cheque to Zenith");
  bank("\x80\x80 ", "000001", {}, d(2024, 5, 31), 150, "Bank charges");
  bank("\x80\x80 ", "000002", {}, d(2024, 5, 31), -150, "Interest credited");
  const auto out = run(1, d(2024, 5, 1), d(2024, 5, 31));
  const int books = line_of(out, "Balance As Per Account Books:");
  ASSERT_GE(books, 0);
  EXPECT_NE(out[books].find("9000.00 Dr"), std::string::npos) << out[books];
  const int deposits = line_of(out, "Cheques Deposited but not Credited by the Bank:");
  const int cheques = line_of(out, "Cheques Issued but not Debited by the Bank:");
  const int charges = line_of(out, "Interest or Other Charges Debited by the Bank:");
  const int credits = line_of(out, "Interest or Other Entries Credited by the Bank:");
  ASSERT_TRUE(deposits > books && cheques > deposits && charges > cheques && credits > charges);
  EXPECT_NE(out[deposits].find("Less :"), std::string::npos);
  EXPECT_NE(out[cheques].find("Add  :"), std::string::npos);
  EXPECT_NE(out[charges].find("Less :"), std::string::npos);
  EXPECT_NE(out[credits].find("Add  :"), std::string::npos);
  EXPECT_GT(line_of(out, "Bank charges"), charges);
  EXPECT_LT(line_of(out, "Bank charges"), credits);
  EXPECT_GT(line_of(out, "Interest credited"), credits);
  const int last = line_of(out, "Balance As Per Bank Statement:");
  ASSERT_GT(last, credits);
  // -9000 + 2000 - 3000 + 150 - 150: 10000.00 Dr in the books, Cr at the bank.
  EXPECT_NE(out[last].find("10000.00 Cr"), std::string::npos) << out[last];
}

TEST_F(BankPrint, TheIssuesCaseAnd11000Cr) {
  // Book balance 10000.00 Dr: -10000 opening with nothing else booked in the
  // year; one deposit of 2000.00 and one cheque of 3000.00 outstanding,
  // each offset by a line of the earlier year so the books stay at 10000.
  bank("1SA", " 00001", d(2024, 3, 30), {}, -2000, "Deposit of March");
  bank("1PA", " 00002", d(2024, 3, 31), {}, 3000, "Cheque of March");
  const auto out = run(1, d(2024, 5, 1), d(2024, 5, 31));
  const int last = line_of(out, "Balance As Per Bank Statement:");
  ASSERT_GE(last, 0);
  EXPECT_NE(out[last].find("11000.00 Cr"), std::string::npos) << out[last];
}

TEST_F(BankPrint, TheYearsLinesCountWhateverTheStartDateSetting) {
  // The "Start Date of The Year" setting defaults to today within the books,
  // the year's last day once the year is over: the statement still counts
  // the year's lines in the books and ends at the window's bank balance.
  util::working_dates().SDATE = d(2025, 3, 31);
  bank("WD ", "000001", d(2024, 5, 3), d(2024, 5, 8), -2000, "Deposit cleared");
  bank("WD ", "000002", d(2024, 5, 9), {}, 3000, "Cheque not presented");
  bank("1SA", " 00001", d(2024, 3, 30), {}, -400, "Deposit of March");
  const auto out = run(1, d(2024, 5, 1), d(2024, 5, 31));
  const int books = line_of(out, "Balance As Per Account Books:");
  ASSERT_GE(books, 0);
  // -10000 - 2000 + 3000: 9000.00 Dr.
  EXPECT_NE(out[books].find("9000.00 Dr"), std::string::npos) << out[books];
  auto b = open<BLEDGER>("BGL_AC");
  const Balances w = reconcile_balances(read_bank_lines(*b, "BANK"), -10000, d(2024, 5, 1), d(2024, 5, 31), kYear);
  b->CLOSE();
  EXPECT_DOUBLE_EQ(w.bank, -11600);
  const int last = line_of(out, "Balance As Per Bank Statement:");
  ASSERT_GE(last, 0);
  EXPECT_NE(out[last].find("11600.00 Cr"), std::string::npos) << out[last];
}

TEST_F(BankPrint, TheBankStatementRunsInBankDateOrderFromTheOpening) {
  bank("WD ", "000001", d(2024, 4, 10), d(2024, 4, 12), -5000, "April deposit");
  bank("WD ", "000002", d(2024, 5, 2), d(2024, 5, 20), 3000,
       "A cheque whose narration runs past fifty-one characters into a second line of text");
  bank("WD ", "000003", d(2024, 5, 3), d(2024, 5, 4), -1000, "Early deposit");
  bank("WD ", "000004", d(2024, 6, 3), d(2024, 5, 31), -250, "Booked in June");
  const auto out = run(2, d(2024, 5, 1), d(2024, 5, 31));
  const int bf = line_of(out, "Balance b/f");
  ASSERT_GE(bf, 0);
  EXPECT_NE(out[bf].find("15000.00"), std::string::npos) << out[bf];
  const int early = line_of(out, "Early deposit"), cheque = line_of(out, "A cheque whose"),
            june = line_of(out, "Booked in June");
  ASSERT_TRUE(early > bf && cheque > early && june > cheque);
  EXPECT_NE(out[cheque + 1].find("a second line"), std::string::npos) << out[cheque + 1];
  EXPECT_EQ(line_of(out, "April deposit"), -1);
  const int footer = line_of(out, "Balance as on May 31,2024 : ");
  ASSERT_GE(footer, 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[footer].find("13250.00 Dr"), std::string::npos) << out[footer];
}

}  // namespace

namespace {

// The window as the menu opens it, worked through the window model.
class BankWindow : public BankLedger {
 protected:
  void SetUp() override {
    BankLedger::SetUp();
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    shell_ = rt::make_ref<gui::Window>();
    bank("WD ", "000001", d(2024, 5, 3), {}, -2500, "Cash paid into the bank");
    bank("JV ", "000002", d(2024, 5, 31), d(2024, 6, 2), 18000, "Rent");
    bank("WD ", "000003", d(2024, 3, 20), {}, 700, "Cheque of last year");
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    BankLedger::TearDown();
  }
  BANKRECONCILEBROWSER& open_window() {
    list_ = rt::ref_cast<BANKRECONCILEBROWSER>(ui::TBTABLE::create(rt::Symbol("BANKRECONCILEBROWSER"), shell_));
    EXPECT_TRUE(list_);
    list_->SHOW();
    return *list_;
  }
  void type(const char* control, const Usual& v) {
    auto* c = dynamic_cast<ui::TEXTCONTROL*>(list_->control(rt::Symbol(control)));
    ASSERT_NE(c, nullptr) << control;
    c->VALUE(v);
  }
  std::string shown(gui::Window& w, const char* control) {
    auto* c = dynamic_cast<ui::TEXTCONTROL*>(w.control(rt::Symbol(control)));
    return c && c->VALUE().is_string() ? util::trim(c->VALUE().str()) : std::string();
  }
  std::vector<std::string> grid_keys() {
    std::vector<std::string> out;
    BLEDGER* s = list_->grid_server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(test::text(*s, "GLVTSERIES") + test::text(*s, "GLVHNO"));
    return out;
  }
  rt::Ref<gui::Window> shell_;
  rt::Ref<BANKRECONCILEBROWSER> list_;
};

TEST_F(BankWindow, OkListsThePeriodAndShowsTheFourBalances) {
  BANKRECONCILEBROWSER& w = open_window();
  EXPECT_TRUE(grid_keys().empty());  // nothing before the first OK
  EXPECT_FALSE(w.TBTOOLBARISACTIVE(rt::Symbol("TBADD")));

  // No period end: nothing changes.
  type("MTODATE", Usual(Date()));
  host_.answer_box(gui::id::OK, "Enter Date");
  EXPECT_FALSE(w.PBOK());
  ASSERT_FALSE(host_.boxes().empty());
  EXPECT_EQ(host_.boxes().back().caption, "VeruDed");

  type("MFROMDATE", Usual(d(2024, 5, 1)));
  type("MTODATE", Usual(d(2024, 5, 31)));
  type("MACISNO", Usual("BANK"));
  EXPECT_TRUE(w.PBOK());
  EXPECT_TRUE(w.TBTOOLBARISACTIVE(rt::Symbol("TBADD")));
  EXPECT_EQ(grid_keys(), (std::vector<std::string>{"WD 000003", "WD 000001", "JV 000002"}));
  // Books: -10000 opening, -2500 and 18000 in May. Bank: the opening less
  // last year's cheque; nothing cleared in May.
  EXPECT_EQ(shown(w, "MACOPBAL"), "10000.00 Dr");
  EXPECT_EQ(shown(w, "MLEDGERBAL"), "5500.00 Cr");
  EXPECT_EQ(shown(w, "MBANKOPBAL"), "10700.00 Cr");
  EXPECT_EQ(shown(w, "MBANKBAL"), "10700.00 Cr");
}

TEST_F(BankWindow, ABankDateSavedInTheFormMovesTheBankBalance) {
  BANKRECONCILEBROWSER& w = open_window();
  type("MFROMDATE", Usual(d(2024, 5, 1)));
  type("MTODATE", Usual(d(2024, 5, 31)));
  type("MACISNO", Usual("BANK"));
  ASSERT_TRUE(w.PBOK());
  BLEDGER* s = w.grid_server();
  s->GOTOP();
  s->SKIP(1);  // WD 000001, the deposit
  ASSERT_EQ(test::text(*s, "GLVHNO"), "000001");
  w.TBMODIFY();
  auto* form = dynamic_cast<BANKRECONCILEWINDOW*>(w.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->control(rt::Symbol("MGLAMOUNT"))->enabled());
  for (const char* other : {"MGLVHNO", "MGLDATE", "MCRDRFLAGCR", "MCRDRFLAGDR", "MGLREFVNO", "MGLDUEDATE", "MVDTLPART"})
    EXPECT_FALSE(form->control(rt::Symbol(other))->enabled()) << other;
  EXPECT_TRUE(form->control(rt::Symbol("MGLBDATE"))->enabled());
  dynamic_cast<ui::TEXTCONTROL*>(form->control(rt::Symbol("MGLBDATE")))->VALUE(Usual(d(2024, 5, 6)));
  EXPECT_TRUE(form->TBOK());
  EXPECT_DOUBLE_EQ(w.BANKBAL, -10700 - 2500);
  EXPECT_EQ(shown(w, "MBANKBAL"), "13200.00 Cr");
  const auto after = lines();
  EXPECT_EQ(after.at("WD 000001").bank, d(2024, 5, 6));
  EXPECT_DOUBLE_EQ(after.at("WD 000001").amount, -2500);
  // The next OK agrees with the form's correction.
  ASSERT_TRUE(w.PBOK());
  EXPECT_DOUBLE_EQ(w.BANKBAL, -13200);
}

TEST_F(BankWindow, TabOrEnterFromTheLastFieldSavesTheFormWithoutAToolbar) {
  BANKRECONCILEBROWSER& w = open_window();
  type("MFROMDATE", Usual(d(2024, 5, 1)));
  type("MTODATE", Usual(d(2024, 5, 31)));
  type("MACISNO", Usual("BANK"));
  ASSERT_TRUE(w.PBOK());
  BLEDGER* s = w.grid_server();
  // Tab enters the bank date of the deposit, Enter takes it out again.
  struct Step {
    int key;
    Date cleared;
    double bank;
  };
  const Step steps[] = {{gui::vk::TAB, d(2024, 5, 6), -13200}, {gui::vk::RETURN, Date(), -10700}};
  for (const Step& step : steps) {
    s->GOTOP();
    s->SKIP(1);  // WD 000001
    w.TBMODIFY();
    auto* form = dynamic_cast<BANKRECONCILEWINDOW*>(w.TBWINDOW.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TBTBHEIGHT, 0u);  // no toolbar row: its OK has no size
    gui::Control* field = form->control(rt::Symbol("MGLBDATE"));
    form->set_focus(field);
    dynamic_cast<ui::TEXTCONTROL*>(field)->VALUE(Usual(step.cleared));
    form->key_down(step.key);
    form->drain_posted();
    EXPECT_FALSE(form->visible()) << step.key;
    EXPECT_DOUBLE_EQ(w.BANKBAL, step.bank) << step.key;
    EXPECT_EQ(lines().at("WD 000001").bank, step.cleared) << step.key;
    EXPECT_TRUE(w.enabled());
  }

  // A field before the last one only moves on.
  w.TBADD();
  auto* form = dynamic_cast<BANKRECONCILEWINDOW*>(w.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  auto put = [&](const char* c, const Usual& v) { dynamic_cast<ui::TEXTCONTROL*>(form->control(rt::Symbol(c)))->VALUE(v); };
  put("MGLAMOUNT", Usual(150.0));
  put("MGLBDATE", Usual(d(2024, 5, 31)));
  form->set_focus(form->control(rt::Symbol("MGLAMOUNT")));
  form->key_down(gui::vk::TAB);
  form->drain_posted();
  EXPECT_TRUE(form->visible());
  EXPECT_NE(form->focused(), form->control(rt::Symbol("MGLAMOUNT")));
  EXPECT_EQ(lines().count(extra_voucher_type() + " 000001"), 0u);
  // The narration is the new line's last field.
  put("MVDTLPART", Usual("Bank charges"));
  form->set_focus(form->control(rt::Symbol("MVDTLPART")));
  form->key_down(gui::vk::RETURN);
  form->drain_posted();
  EXPECT_EQ(lines().count(extra_voucher_type() + " " + " 00001"), 1u);
}

TEST_F(BankWindow, TheBanksOwnLineIsNumberedAndCheckedAsItIsWritten) {
  bank("\x80\x80 ", " 00007", d(2024, 3, 1), {}, 40, "Charges of March");
  BANKRECONCILEBROWSER& w = open_window();
  type("MFROMDATE", Usual(d(2024, 5, 1)));
  type("MTODATE", Usual(d(2024, 5, 31)));
  type("MACISNO", Usual("BANK"));
  ASSERT_TRUE(w.PBOK());
  w.TBADD();
  auto* form = dynamic_cast<BANKRECONCILEWINDOW*>(w.TBWINDOW.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(shown(*form, "MGLVHNO"), "000008");
  auto put = [&](const char* c, const Usual& v) { dynamic_cast<ui::TEXTCONTROL*>(form->control(rt::Symbol(c)))->VALUE(v); };
  // Without a voucher date the number is written " 00007": taken already.
  put("MGLVHNO", Usual("000007"));
  put("MGLAMOUNT", Usual(150.0));
  put("MGLBDATE", Usual(d(2024, 5, 31)));
  put("MVDTLPART", Usual("Bank charges"));
  EXPECT_EQ(form->TBVALIDATERECORD(false), "Blank or Invalid Voucher No.");
  put("MGLVHNO", Usual("000008"));
  EXPECT_EQ(form->TBVALIDATERECORD(false), "");
  put("MGLBDATE", Usual(Date()));
  EXPECT_EQ(form->TBVALIDATERECORD(false), "Both Voucher Date can not be Blank");
  put("MGLBDATE", Usual(d(2024, 5, 31)));
  put("MGLAMOUNT", Usual(0.0));
  EXPECT_EQ(form->TBVALIDATERECORD(false), "Blank Amount");
}

}  // namespace
