// The interest calculation windows worked through the window model on a
// small company, and the two interest prints run into the capture device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/bank/reconcilewindows.h"
#include "accounting/interest/interestlines.h"
#include "accounting/interest/interestprint.h"
#include "accounting/interest/interestwindows.h"
#include "accounting/masters/masterprotocol.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "ui/controls/lookupedit.h"
#include "platform/gui/host.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using test::line_of;
using namespace quim::accounting::interest;
using data::accounting::BLEDGER;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }
const Date kYear = d(2024, 4, 1);

class InterestCompany : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "GRLEDGER", "GLPART", "BLEDGER", "VHEADER", "IHEADER", "IDETAIL"});
    saved_ = util::working_dates();
    util::working_dates().STARTFY = kYear;
    util::working_dates().SDATE = kYear;
    util::working_dates().ENDFY = d(2025, 3, 31);
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("PARTY")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACPNAME", Usual("Asha Medicals")},
         {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(7.0)}, {"ACOPBAL", Usual(1000.0)}},
        {{"ACISNO", Usual("BANK")}, {"ACNAME", Usual("STATE BANK")}, {"ACPNAME", Usual("State Bank")},
         {"ACSCISNO", Usual(8.0)}, {"ACOPBAL", Usual(-10000.0)}},
    });
    ui::register_framework_classes();
    accounting::register_accounting_functions();
    shell_ = rt::make_ref<gui::Window>();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  void ledger(const char* series, const char* no, const char* account, Date date, double amount, Date due = {}) {
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual("01")},
                             {"GLDATE", Usual(date)}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)},
                             {"GLDUEDATE", Usual(due)}}});
  }
  INTERESTCALCBROWSER& open_list(const Usual& bank = {}) {
    list_ = rt::ref_cast<INTERESTCALCBROWSER>(rt::create_object(rt::Symbol("INTERESTCALCBROWSER")));
    EXPECT_TRUE(list_);
    list_->send(rt::Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell_)), Usual(), Usual(), bank});
    list_->SHOW();
    return *list_;
  }
  INTERESTCALCWINDOW& add(const char* account, Date from, Date upto, double rate, const char* basis = "A",
                          const char* type = "B") {
    list_->TBADD();
    auto* f = dynamic_cast<INTERESTCALCWINDOW*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    f->value("MIHDATE", Usual(upto));
    f->value("MIHACISNO", Usual(account));
    f->value("MIHDATEFROM", Usual(from));
    f->value("MIHDATEUPTO", Usual(upto));
    f->value("MIHRATE", Usual(rate));
    f->value("MIHBASIS", Usual(basis));
    f->value("MIHETYPE", Usual(type));
    return *f;
  }
  struct Stored {
    Date date;
    double amount, balance;
    long days;
    double rate;
    std::string series;
  };
  std::vector<Stored> stored(long number) {
    auto s = accounting::masters::open_master_table("IDETAIL", "ID_SR", true);
    std::vector<Stored> out;
    if (!s) return out;
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (static_cast<long>(test::number(*s, "IDIHNO")) == number)
        out.push_back({s->FIELDGET(Usual("IDDATE")).as_date(), test::number(*s, "IDAMOUNT"),
                       test::number(*s, "IDBALANCE"), static_cast<long>(test::number(*s, "IDDAYS")),
                       test::number(*s, "IDRATE"), test::text(*s, "IDGLSERIES")});
    s->CLOSE();
    return out;
  }
  util::WorkingDates saved_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  rt::Ref<gui::Window> shell_;
  rt::Ref<INTERESTCALCBROWSER> list_;
};

TEST_F(InterestCompany, RefreshBuildsCalculatesAndOkSavesTheCalculation) {
  ledger("JV ", "000001", "PARTY", d(2024, 4, 20), -300);
  ledger("JV ", "000002", "PARTY", d(2024, 5, 11), 500);
  ledger("JV ", "000003", "BANK", d(2024, 5, 12), 900);
  open_list();
  INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 5, 31), 12);
  EXPECT_EQ(f.number(), 1);
  EXPECT_TRUE(f.INTEREST_REFRESH());
  // 700 Cr from 30/04 for 11 days, 1200 Cr for 20 days.
  const auto lines = stored(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].date, d(2024, 4, 30));
  EXPECT_DOUBLE_EQ(lines[0].amount, 700);
  EXPECT_EQ(lines[0].days, 11);
  EXPECT_DOUBLE_EQ(lines[1].balance, 1200);
  EXPECT_EQ(lines[1].days, 20);
  const double product = 700 * 11 + 1200 * 20;
  EXPECT_DOUBLE_EQ(rt::number_or_zero(f.value("MIHPRODUCT")), product);
  const double interest = line_interest(7700, 12, "A") + line_interest(24000, 12, "A");
  EXPECT_NEAR(rt::number_or_zero(f.value("MIHINTEREST")), interest, 0.001);
  EXPECT_EQ(util::trim(f.text("TIHINTEREST")), util::trim(util::ACTTRANS(interest, "9999999999.99")));
  EXPECT_FALSE(f.TBTOOLBARISACTIVE(rt::Symbol("TBCANCEL")));
  EXPECT_TRUE(f.TBOK());
  // The form goes on with a new calculation; Cancel leaves it.
  EXPECT_EQ(f.number(), 2);
  f.TBCANCEL();
  // Saved and read again.
  auto h = accounting::masters::open_master_table("IHEADER", "IH_SR", true);
  ASSERT_EQ(h->COUNT(), 1);
  h->GOTOP();
  EXPECT_EQ(util::trim(test::text(*h, "IHACISNO")), "PARTY");
  EXPECT_DOUBLE_EQ(test::number(*h, "IHPRODUCT"), product);
  EXPECT_NEAR(test::number(*h, "IHINTEREST"), interest, 0.001);
  h->CLOSE();
  list_->TBMODIFY();
  auto* again = dynamic_cast<INTERESTCALCWINDOW*>(list_->TBWINDOW.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(util::trim(again->text("MIHACNAME")), "ASHA MEDICALS");
  EXPECT_EQ(util::trim(again->text("MPLACE")), "PUNE");
  EXPECT_EQ(again->NDETAILCOUNT, 2);
  EXPECT_FALSE(again->control(rt::Symbol("MIHNO"))->enabled());
  again->TBCANCEL();
}

TEST_F(InterestCompany, ANewCalculationOnAWorkingDateAfterTheYearStartsOnTheYearsLastDay) {
  // No working date is set here, so the form starts from the machine's date,
  // which lies after the fixture's year.
  ASSERT_GT(Date::today(), d(2025, 3, 31));
  open_list();
  list_->TBADD();
  auto* f = dynamic_cast<INTERESTCALCWINDOW*>(list_->TBWINDOW.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->value("MIHDATE").as_date(), d(2025, 3, 31));
  EXPECT_EQ(f->value("MIHDATEUPTO").as_date(), d(2025, 3, 31));
  f->TBCANCEL();
}

TEST_F(InterestCompany, LinesCountInTheOrderOfTheirEffectiveDates) {
  // Posted on 05/05 but due on 25/05: it stands after the posting of 11/05.
  ledger("JV ", "000001", "PARTY", d(2024, 5, 5), 100, d(2024, 5, 25));
  ledger("JV ", "000002", "PARTY", d(2024, 5, 11), 500);
  open_list();
  INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 5, 31), 12);
  f.INTEREST_REFRESH();
  const auto lines = stored(1);
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::pair<Date, long>> got;
  for (const auto& l : lines) got.emplace_back(l.date, l.days);
  // Read back in ID_SR order: 30/04 (11 days), 11/05 (14), 25/05 (6).
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<Date, long>>{{d(2024, 4, 30), 11}, {d(2024, 5, 11), 14}, {d(2024, 5, 25), 6}}));
  EXPECT_DOUBLE_EQ(rt::number_or_zero(f.value("MIHPRODUCT")), 1000 * 11 + 1500 * 14 + 1600 * 6);
  f.TBOK();
}

TEST_F(InterestCompany, TheHeaderIsCheckedBeforeAnyLineIsBuilt) {
  open_list();
  INTERESTCALCWINDOW& f = add("NOSUCH", d(2024, 5, 1), d(2024, 5, 31), 12);
  host_.answer_box(gui::id::OK, "Invalid Account");
  f.INTEREST_REFRESH();
  EXPECT_TRUE(stored(1).empty());
  f.value("MIHACISNO", Usual("PARTY"));
  f.value("MIHRATE", Usual(0.0));
  host_.answer_box(gui::id::OK, "Empty Interest Rate");
  f.INTEREST_REFRESH();
  EXPECT_TRUE(stored(1).empty());
  f.TBCANCEL();
}

TEST_F(InterestCompany, ASecondRefreshKeepsTheLinesAndRecreateAsksFirst) {
  ledger("JV ", "000002", "PARTY", d(2024, 5, 11), 500);
  open_list();
  INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 5, 31), 12, "A", "D");
  f.INTEREST_REFRESH();
  ASSERT_EQ(stored(1).size(), 2u);
  // Credit balances earn nothing under "D": the zeroed rates are stored.
  for (const auto& l : stored(1)) EXPECT_DOUBLE_EQ(l.rate, 0);
  // Another posting and another entry type: the lines stay, rates stay 0.
  ledger("JV ", "000009", "PARTY", d(2024, 5, 20), 100);
  f.value("MIHETYPE", Usual("B"));
  f.INTEREST_REFRESH();
  ASSERT_EQ(stored(1).size(), 2u);
  EXPECT_DOUBLE_EQ(stored(1)[1].rate, 0);
  // No: nothing goes.
  host_.answer_box(gui::id::NO, "Remove every line");
  f.INTEREST_RECREATE();
  EXPECT_EQ(stored(1).size(), 2u);
  host_.answer_box(gui::id::YES, "Remove every line");
  f.INTEREST_RECREATE();
  EXPECT_TRUE(stored(1).empty());
  EXPECT_EQ(f.NDETAILCOUNT, 0);
  // Refresh builds afresh from the ledger as it now stands.
  f.INTEREST_REFRESH();
  const auto lines = stored(1);
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_DOUBLE_EQ(l.rate, 12);
  f.TBOK();
}

TEST_F(InterestCompany, TheDateShiftMovesEachLineOfTheSeriesOnce) {
  ledger("JV ", "000002", "PARTY", d(2024, 5, 11), 500);
  ledger("JV ", "000003", "PARTY", d(2024, 5, 12), 100);
  ledger("SA ", "000004", "PARTY", d(2024, 5, 13), 50);
  open_list();
  INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 5, 31), 12);
  f.INTEREST_REFRESH();
  // The dialog: an empty series is refused, then "jv" by 10 days.
  host_.answer_modal([&](gui::Window& w) {
    auto& dlg = dynamic_cast<INTERESTDATEWINDOW&>(w);
    host_.answer_box(gui::id::OK, "Empty Series");
    EXPECT_FALSE(dlg.PBOK());
    dynamic_cast<ui::TEXTCONTROL*>(dlg.control(rt::Symbol("MIHSERIES")))->VALUE(Usual("jv"));
    dynamic_cast<ui::TEXTCONTROL*>(dlg.control(rt::Symbol("MIHDAYS")))->VALUE(Usual("10"));
    EXPECT_TRUE(dlg.PBOK());
    return Usual(true);
  });
  f.INTEREST_CHANGEDATE();
  const auto lines = stored(1);
  ASSERT_EQ(lines.size(), 4u);
  std::vector<Date> jv, sa;
  for (const auto& l : lines) (l.series == "JV " ? jv : sa).push_back(l.date);
  EXPECT_EQ(jv, (std::vector<Date>{d(2024, 5, 21), d(2024, 5, 22)}));
  EXPECT_EQ(sa, (std::vector<Date>{d(2024, 4, 30), d(2024, 5, 13)}));
  // Exit: nothing moves.
  host_.answer_modal([](gui::Window& w) {
    dynamic_cast<INTERESTDATEWINDOW&>(w).PBEXIT();
    return Usual(false);
  });
  f.INTEREST_CHANGEDATE();
  EXPECT_EQ(stored(1)[3].date, d(2024, 5, 22));
  f.TBOK();
}

TEST_F(InterestCompany, TheBankReconciliationsListWorksOnTheBankLedger) {
  ledger("JV ", "000001", "BANK", d(2024, 5, 5), 2000);
  folder_.rows<BLEDGER>({{{"GLVTSERIES", Usual("WD ")}, {"GLVHNO", Usual("000007")}, {"GLISNO", Usual("01")},
                          {"GLDATE", Usual(d(2024, 5, 9))}, {"GLACISNO", Usual("BANK")},
                          {"GLAMOUNT", Usual(-500.0)}, {"GLPART", Usual("Cheque deposited")}}});
  INTERESTCALCBROWSER& list = open_list(Usual(true));
  EXPECT_TRUE(list.LBANKRECON);
  INTERESTCALCWINDOW& f = add("BANK", d(2024, 5, 1), d(2024, 5, 31), 10);
  EXPECT_TRUE(f.LBANKRECON);
  f.INTEREST_REFRESH();
  const auto lines = stored(1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[1].amount, -500);
  EXPECT_EQ(lines[1].series, "WD ");
  f.TBOK();
}

TEST_F(InterestCompany, TheReconciliationsInterestButtonOpensTheListInBankMode) {
  host_.keep_shown_windows();
  rt::Ref<ui::TBTABLE> bank = ui::TBTABLE::create(rt::Symbol("BANKRECONCILEBROWSER"), shell_);
  auto* reconcile = dynamic_cast<accounting::bank::BANKRECONCILEBROWSER*>(bank.get());
  ASSERT_NE(reconcile, nullptr);
  EXPECT_TRUE(reconcile->PBINTCALC());
  INTERESTCALCBROWSER* opened = nullptr;
  for (const gui::WeakWindow& w : host_.windows_shown())
    if (auto* l = dynamic_cast<INTERESTCALCBROWSER*>(w.lock())) opened = l;
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->LBANKRECON);
  opened->DESTROY();
  bank->DESTROY();
}

TEST_F(InterestCompany, TheFormClosesEveryTableItOpened) {
  open_list();
  INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 5, 31), 12);
  rt::Ref<data::DBFSERVER> lines = f.IDETAIL, ledger = f.GRLEDGER, accounts = f.ACCOUNT, schedules = f.SCHEDULE;
  ASSERT_TRUE(lines && lines->USED());
  f.TBCANCEL();
  list_->DESTROY();
  for (data::DBFSERVER* s : {lines.get(), ledger.get(), accounts.get(), schedules.get()}) EXPECT_FALSE(s->USED());
}

// ------------------------------------------------------------ the prints

class InterestPrints : public InterestCompany {
 protected:
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  std::vector<std::string> statement(long number, long choice) {
    auto r = rt::make_ref<INTRPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->IHNO = number;
    r->PAGECHOICE = choice;
    r->PAGEWIDTH = choice == 1 ? 79 : 132;
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    return lines();
  }
  // A monthly calculation at 1.5% a month saved through the form.
  long monthly_calculation() {
    ledger("JV ", "000002", "PARTY", d(2024, 5, 11), -1700);
    folder_.rows<GRLEDGER>({{{"GLVTSERIES", Usual("SA ")}, {"GLVHNO", Usual("000003")}, {"GLISNO", Usual("01")},
                             {"GLDATE", Usual(d(2024, 5, 20))}, {"GLACISNO", Usual("PARTY")},
                             {"GLAMOUNT", Usual(333.0)}}});
    open_list();
    INTERESTCALCWINDOW& f = add("PARTY", d(2024, 5, 1), d(2024, 6, 30), 1.5, "M");
    f.INTEREST_REFRESH();
    EXPECT_TRUE(f.TBOK());
    return 1;
  }
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

// On the monthly basis a row prints the day product (balance times days,
// not divided by 30) and that product over 30 times the rate, unrounded;
// the stored total interest is the calculation's own.
TEST_F(InterestPrints, AMonthlyStatementPrintsDayProductsAndTheirUnroundedInterest) {
  const long n = monthly_calculation();
  auto h = accounting::masters::open_master_table("IHEADER", "IH_SR", true);
  h->GOTOP();
  const double stored_product = test::number(*h, "IHPRODUCT");
  h->CLOSE();
  const auto out = statement(n, 2);
  ASSERT_GE(line_of(out, "ASHA MEDICALS,PUNE"), 0) << ::testing::PrintToString(out);
  const int opening = line_of(out, "Opening Balance");
  ASSERT_GE(opening, 0);
  EXPECT_NE(out[opening].find("By Opening Balance"), std::string::npos) << out[opening];
  const std::vector<Stored> rows = stored(n);
  ASSERT_EQ(rows.size(), 3u);
  double products = 0, interests = 0;
  for (const Stored& r : rows) {
    const double product = r.balance * static_cast<double>(r.days);
    const double interest = product / 30 * r.rate / 100;
    products += product;
    interests += interest;
    const std::string p = util::trim(util::TRANSFORMZ(product, "9999999999999"));
    const std::string i = util::trim(util::TRANSFORMZ(interest, "9999999999.99"));
    const bool printed = std::any_of(out.begin(), out.end(), [&](const std::string& l) {
      return l.find(" " + p + " ") != std::string::npos && l.find(" " + i) != std::string::npos;
    });
    EXPECT_TRUE(printed) << "product " << p << " interest " << i << "\n" << ::testing::PrintToString(out);
  }
  // The opening 1000.00 Cr stands 11 days: 11000, where the calculation stored 367.
  EXPECT_DOUBLE_EQ(rows[0].balance * rows[0].days, 11000);
  EXPECT_NE(products, stored_product);
  const int total = line_of(out, "Total");
  ASSERT_GT(total, opening) << ::testing::PrintToString(out);
  EXPECT_NE(out[total].find(util::trim(util::TRANSFORMZ(products, "9999999999999"))), std::string::npos)
      << out[total];
  EXPECT_NE(out[total].find(util::trim(util::TRANSFORMZ(interests, "9999999999.99"))), std::string::npos)
      << out[total];
  // The 132-column layout has no closing rate row.
  EXPECT_EQ(line_of(out, "Rate of Interest :"), -1);
}

TEST_F(InterestPrints, TheNarrowLayoutEndsWithTheRateAndTheTotalInterest) {
  const long n = monthly_calculation();
  const auto out = statement(n, 1);
  EXPECT_EQ(line_of(out, "EffDt"), -1);
  EXPECT_EQ(line_of(out, "Eff.Amount"), -1);
  const int rate = line_of(out, "Rate of Interest :");
  ASSERT_GE(rate, 0) << ::testing::PrintToString(out);
  EXPECT_NE(out[rate].find("1.5000%  p.m."), std::string::npos) << out[rate];
  EXPECT_NE(out[rate].find("Total Interest :"), std::string::npos) << out[rate];
}

TEST_F(InterestPrints, TheBalanceChartsTheSameFromItsAmountAsFromItsText) {
  auto r = rt::make_ref<INTRPRINT>();
  r->INIT(nullptr, false, true, false);
  r->PAGECHOICE = 2;
  r->DEFINECOLUMNS();
  const Usual block = r->BALAMTCOL->VALBLOCK;
  ASSERT_TRUE(block.is_block());
  for (double amount : {-1700.0, 333.5}) {
    const std::string shown = util::ACTTRANS(amount, " 9999999999.99");
    const double from_amount = block.eval({Usual(amount)}).as_double();
    EXPECT_DOUBLE_EQ(from_amount, block.eval({Usual(shown)}).as_double()) << shown;
    EXPECT_DOUBLE_EQ(std::abs(from_amount), std::abs(amount)) << shown;
  }
}

TEST_F(InterestPrints, AnUnknownCalculationPrintsNoRows) {
  const auto out = statement(42, 1);
  EXPECT_GE(line_of(out, "Total"), 0);
  EXPECT_EQ(line_of(out, "Opening Balance"), -1);
}

class ScheduleInterest : public InterestPrints {
 protected:
  std::vector<std::string> run(const char* basis, double rate, Date from, Date to, rt::Array chosen) {
    auto r = rt::make_ref<CALCINTEREST>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->parameters(7, "SUNDRY DEBTORS", basis, rate);
    rt::Array shown;
    for (std::size_t i = 1; i <= chosen.size(); ++i) shown.add(Usual(rt::Array{Usual("Account " + std::to_string(i))}));
    r->choose(shown, chosen);
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    return lines();
  }
  static Usual row(const char* code, bool ticked, double opening) {
    return Usual(rt::Array{Usual(code), Usual(ticked), Usual(opening)});
  }
};

TEST_F(ScheduleInterest, AnnualAndMonthlyInterestOfTheTickedAccounts) {
  // 10,000 Cr standing through 365 days at 12% a year: 1,200.00 Cr; the
  // same debit 1,200.00 Dr; an account without anything gets a zero line.
  const auto annual = run("A", 12, d(2024, 4, 2), d(2025, 4, 1),
                          rt::Array{row("PARTY", true, 10000), row("BANK", true, -10000), row("NONE", true, 0),
                                    row("SKIP", false, 5000)});
  EXPECT_NE(annual[line_of(annual, "Account 1")].find("1200.00 Cr"), std::string::npos);
  EXPECT_NE(annual[line_of(annual, "Account 2")].find("1200.00 Dr"), std::string::npos);
  EXPECT_GE(line_of(annual, "Account 3"), 0);
  EXPECT_EQ(line_of(annual, "Account 4"), -1);
  EXPECT_GE(line_of(annual, "Interest Statement for SUNDRY DEBTORS"), 0) << ::testing::PrintToString(annual);
  // Monthly: 10,000.00 over 30 counted days at 1% a month: 100.00.
  const auto monthly = run("M", 1, d(2024, 5, 1), d(2024, 5, 30), rt::Array{row("PARTY", true, 10000)});
  EXPECT_NE(monthly[line_of(monthly, "Account 1")].find("100.00 Cr"), std::string::npos)
      << ::testing::PrintToString(monthly);
}

TEST_F(ScheduleInterest, OkWithoutATickedAccountIsRefused) {
  auto r = rt::make_ref<CALCINTEREST>();
  r->INIT(nullptr, false, true, false);
  r->choose(rt::Array{Usual(rt::Array{Usual("Account 1")})}, rt::Array{row("PARTY", false, 0)});
  // Without a parameter window the schedule field reads empty first.
  host_.answer_box(gui::id::OK, "Empty Schedule Name");
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(nullptr)));
  r->DESTROY(nullptr);
}

}  // namespace

namespace {

TEST_F(ScheduleInterest, AValidatedScheduleOpensTheAccountList) {
  folder_.rows<data::accounting::SCHEDULE>({{{"SCISNO", Usual(7.0)}, {"SCNAME", Usual("SUNDRY DEBTORS")}}});
  auto r = rt::make_ref<CALCINTEREST>();
  r->INIT(shell_.get(), false, false);
  r->EXPOSE();
  const bool enabled_before = r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled();
  auto* f = dynamic_cast<ui::TBTABLESLE*>(r->GETCONTROL(rt::Symbol("MSCNAME")));
  ASSERT_NE(f, nullptr);
  f->VALUE(Usual("SUNDRY DEBTORS"));
  f->PERFORMVALIDATION = true;
  f->SLEVALIDATION();
  const bool enabled_after = r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled();
  const long schedule = r->schedule();
  // OK with the schedule but without a ticked account stays in the window.
  host_.answer_box(gui::id::OK, "Select Account Name From Account List");
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
  EXPECT_FALSE(r->param_window_as_window()->destroyed());
  r->PUSHREPEXITBUTTON(r->PARAMWINDOW());
  EXPECT_FALSE(enabled_before);
  EXPECT_TRUE(enabled_after);
  EXPECT_EQ(schedule, 7);
}

}  // namespace

namespace {

TEST_F(InterestCompany, TheDateDialogOpensByItsNameAndCloses) {
  int runs = 0;
  for (int i = 0; i < 3; ++i)
    host_.answer_modal([&runs](gui::Window& w) {
      ++runs;
      if (!w.destroyed()) w.DESTROY();
      return Usual();
    });
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("INTERESTDATEWINDOW"), shell_);
  ASSERT_TRUE(w);
  w->SHOW();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dynamic_cast<INTERESTDATEWINDOW&>(*w).OKPRESSED);
  if (!w->destroyed()) w->DESTROY();
}

}  // namespace
