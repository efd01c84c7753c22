// The trial balance on a small company: the balances of its own date, the
// rows of the four listings, the printed pages and the difference check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/trialbal/balances.h"
#include "accounting/trialbal/trialbalance.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "platform/dbf/table.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::trialbal;
using data::accounting::GRLEDGER;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// Capital 10000 Cr against the bank, cash, a debtor and rent; a closing
// stock of 5000 that the listings never show. Three vouchers move the
// bank, the cash, the debtor and the rent in May, June and July 2024.
class SmallTrial : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "VNTYPE"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["CLSTKSNO"] = Usual(9L);
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
    report_settings_["STMTDATE"] = Usual(d(2024, 6, 30));
    auto schedule = [](long n, const char* name, bool gl, bool detail) {
      return test::Values{{"SCISNO", Usual(n)}, {"SCNAME", Usual(name)}, {"SCGLFLAG", Usual(gl)},
                                        {"SCSDFLAG", Usual(detail)}, {"SCCODE", Usual("B")}};
    };
    folder_.rows<data::accounting::SCHEDULE>({
        schedule(1, "CAPITAL ACCOUNT", false, false),
        schedule(2, "SUNDRY DEBTORS", false, true),
        schedule(3, "CASH & BANK", true, false),
        schedule(4, "EXPENSES", false, false),
        schedule(9, "CLOSING STOCK", false, false),
    });
    auto account = [](const char* code, const char* name, long schedule, double opening, double current) {
      return test::Values{{"ACISNO", Usual(code)},     {"ACNAME", Usual(name)},
                                        {"ACPNAME", Usual(name)},    {"ACSTATION", Usual("PUNE")},
                                        {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)},
                                        {"ACCURBAL", Usual(current)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("CAP", "CAPITAL", 1, 10000, 10000),
        account("BANK", "STATE BANK", 3, -6000, -7300),
        account("CASH", "CASH", 3, -1000, -500),
        account("RMS", "RAMESH MEDICAL", 2, -2000, -500),
        account("ASHA", "ASHA STORES", 2, 0, 0),
        account("RENT", "RENT", 4, -1000, -1700),
        account("STK", "CLOSING STOCK", 9, -5000, -5000),
    });
    line("JV ", "000001", "\x80\x81", "RENT", d(2024, 5, 10), -500);
    line("JV ", "000001", "\x80\x82", "CASH", d(2024, 5, 10), 500);
    line("RC ", "000002", "\x80\x81", "RMS", d(2024, 6, 1), 1500);
    line("RC ", "000002", "\x80\x82", "BANK", d(2024, 6, 1), -1500);
    line("JV ", "000003", "\x80\x81", "RENT", d(2024, 7, 15), -200);
    line("JV ", "000003", "\x80\x82", "BANK", d(2024, 7, 15), 200);
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount) {
    auto gl = open<GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, item, date, account, amount, "", "", {}));
    gl->CLOSE();
  }
  BalanceSnapshot snapshot(Date date) {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    auto gl = open<GRLEDGER>("GL_DV");
    auto sc = open<data::accounting::SCHEDULE>("SC_SR");
    BalanceSnapshot s = balances_as_on(date, *a, *gl, sc.get(), 9);
    a->CLOSE();
    gl->CLOSE();
    sc->CLOSE();
    return s;
  }
  // A run without a parameter window into the capture device.
  std::vector<std::string> run(long type, Date date, std::function<void(STTRIALBALANCE&)> options = {}) {
    auto r = rt::make_ref<STTRIALBALANCE>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    r->FDATE = date;
    r->MSELECT = type;
    if (options) options(*r);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_ = r;
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static int line_of(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  test::ReportSettings report_settings_;
  test::InstalledGlobals globals_{{{"STMTDATE", Usual(d(2024, 6, 30))}, {"FLAGG", Usual(true)}, {"CFLAGG", Usual(false)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<STTRIALBALANCE> last_;
};

Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

double amount_of(const BalanceSnapshot& s, const char* code) {
  const AccountBalance* a = s.find(code);
  return a ? a->amount : 1e9;
}

TEST_F(SmallTrial, BalancesAreTheOpeningPlusTheLinesUpToTheDateOrTheCurrentOnesAfterTheLastLine) {
  struct Case {
    Date date;
    bool current;
    double bank, cash, debtor, rent;
  };
  const Case cases[] = {
      {d(2024, 5, 9), false, -6000, -1000, -2000, -1000},   // before every line
      {d(2024, 6, 1), false, -7500, -500, -500, -1500},     // a line dated the day itself counts
      {d(2024, 7, 14), false, -7500, -500, -500, -1500},    // a line the day after does not
      {d(2024, 7, 15), true, -7300, -500, -500, -1700},     // nothing later: the current balances
      {d(2025, 3, 31), true, -7300, -500, -500, -1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.dtos());
    const BalanceSnapshot s = snapshot(c.date);
    EXPECT_EQ(s.date, c.date);
    EXPECT_EQ(s.current, c.current);
    EXPECT_DOUBLE_EQ(amount_of(s, "BANK"), c.bank);
    EXPECT_DOUBLE_EQ(amount_of(s, "CASH"), c.cash);
    EXPECT_DOUBLE_EQ(amount_of(s, "RMS"), c.debtor);
    EXPECT_DOUBLE_EQ(amount_of(s, "RENT"), c.rent);
    EXPECT_DOUBLE_EQ(amount_of(s, "CAP"), 10000);
    EXPECT_DOUBLE_EQ(amount_of(s, "STK"), -5000) << "the stock keeps its own balance";
    const Totals t = totals_of(detailed_rows(s, false, 9));
    EXPECT_DOUBLE_EQ(t.debit, t.credit);
  }
}

TEST_F(SmallTrial, TheSharedColumnsAreWrittenFromTheSnapshot) {
  const BalanceSnapshot s = snapshot(d(2024, 6, 30));
  {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    auto sc = open<data::accounting::SCHEDULE>("SC_SR");
    EXPECT_EQ(store_report_balances(s, *a, *sc, 9), 0);
    a->CLOSE();
    sc->CLOSE();
  }
  dbf::Table t;
  ASSERT_TRUE(t.open(folder_.path("ACCOUNT.DBF"), {.shared = true, .read_only = true}));
  std::map<std::string, double> stored;
  for (t.go_top(); !t.eof(); t.skip()) stored[util::trim(t.field_get("ACISNO").str())] = t.field_get("ACREPBAL").as_double();
  t.close();
  EXPECT_DOUBLE_EQ(stored["BANK"], -7500);
  EXPECT_DOUBLE_EQ(stored["RENT"], -1500);
  EXPECT_DOUBLE_EQ(stored["STK"], 0) << "the stock accounts are left as they were";
  ASSERT_TRUE(t.open(folder_.path("SCHEDULE.DBF"), {.shared = true, .read_only = true}));
  std::map<long, double> own;
  for (t.go_top(); !t.eof(); t.skip()) own[t.field_get("SCISNO").as_long()] = t.field_get("SCREPBAL").as_double();
  t.close();
  EXPECT_DOUBLE_EQ(own[3], -8000);
  EXPECT_DOUBLE_EQ(own[2], -500);
}

// ---- the listings, on balances given directly -----------------------------------

BalanceSnapshot given(std::vector<AccountBalance> accounts, std::vector<ScheduleInfo> schedules) {
  BalanceSnapshot s;
  s.date = d(2024, 6, 30);
  s.accounts = std::move(accounts);
  for (ScheduleInfo& i : schedules) s.schedules.emplace(i.number, std::move(i));
  return s;
}
AccountBalance acc(const char* code, const char* name, long schedule, double amount) {
  return AccountBalance{data::accounting::padded(code, 7), name, name, "PUNE", schedule, amount};
}
ScheduleInfo sch(long n, const char* name, bool gl = false, bool detail = false) {
  ScheduleInfo i;
  i.number = n;
  i.name = name;
  i.general_ledger = gl;
  i.detail = detail;
  i.code = "B";
  return i;
}

// "name Dr|Cr amount" of each row, for compact expectations.
std::vector<std::string> shown(const std::vector<TrialRow>& rows) {
  std::vector<std::string> v;
  for (const TrialRow& r : rows) {
    std::string s = r.kind == TrialRow::Kind::Blank ? std::string("-") : util::trim(r.name);
    if (r.kind == TrialRow::Kind::ScheduleHead) s = "[" + s + "]";
    if (r.debit) s += " Dr " + util::trim(util::TRANS(Usual(*r.debit), "9999999999.99"));
    if (r.credit) s += " Cr " + util::trim(util::TRANS(Usual(*r.credit), "9999999999.99"));
    v.push_back(s);
  }
  return v;
}

TEST(TrialListings, DetailedLeavesOutTheClosingStockAndZeroAccountsUnlessAsked) {
  const BalanceSnapshot s = given({acc("B", "BETA", 1, -40), acc("A", "ALPHA", 1, 0), acc("S", "STOCK", 9, -99),
                                   acc("C", "alpha two", 2, 40)},
                                  {sch(1, "ONE"), sch(2, "TWO"), sch(9, "STOCK")});
  EXPECT_EQ(shown(detailed_rows(s, false, 9)), (std::vector<std::string>{"alpha two Cr 40.00", "BETA Dr 40.00"}));
  EXPECT_EQ(shown(detailed_rows(s, true, 9)),
            (std::vector<std::string>{"ALPHA Cr 0.00", "alpha two Cr 40.00", "BETA Dr 40.00"}));
}

TEST(TrialListings, GeneralLedgerListsItsSchedulesAccountsThenOneTotalPerOtherSchedule) {
  const BalanceSnapshot s = given(
      {acc("BK", "BANK", 3, -300), acc("CS", "CASH", 3, 0), acc("X1", "DEBTOR ONE", 2, -100), acc("X2", "DEBTOR TWO", 2, 100),
       acc("E1", "RENT", 4, -50), acc("Z1", "ZERO ONE", 5, 0), acc("C", "CAPITAL", 1, 350), acc("S", "STOCK", 9, -99)},
      {sch(1, "CAPITAL"), sch(2, "DEBTORS"), sch(3, "CASH & BANK", true), sch(4, "EXPENSES"), sch(5, "UNUSED"),
       sch(6, "NO ACCOUNTS"), sch(9, "STOCK")});
  // The debtors net to zero but move: a zero credit; the schedule whose
  // accounts are all zero prints nothing, even with nil balances asked.
  for (bool nil : {false, true}) {
    SCOPED_TRACE(nil);
    std::vector<std::string> want = {"BANK Dr 300.00"};
    if (nil) want.push_back("CASH Cr 0.00");
    for (const char* t : {"CAPITAL Cr 350.00", "DEBTORS Cr 0.00", "EXPENSES Dr 50.00"}) want.push_back(t);
    EXPECT_EQ(shown(general_ledger_rows(s, nil, 9)), want);
  }
  const auto rows = general_ledger_rows(s, false, 9);
  EXPECT_EQ(rows[1].schedule, 1);
  EXPECT_TRUE(rows[1].code.empty());
  EXPECT_EQ(rows[0].code, "BK     ");
}

TEST(TrialListings, SubLedgerIsBalancedByItsControlRow) {
  struct Case {
    double a, b;
    const char* control;
  };
  const Case cases[] = {
      {-500, 200, "General Ledger Control A/c Cr 300.00"},
      {-200, 500, "General Ledger Control A/c Dr 300.00"},
      {-200, 200, "General Ledger Control A/c Cr 0.00"},
  };
  for (const Case& c : cases) {
    const BalanceSnapshot s =
        given({acc("A", "ALPHA", 7, c.a), acc("B", "BETA", 7, c.b), acc("O", "OTHER", 8, -1000)}, {sch(7, "PARTIES")});
    const auto rows = sub_ledger_rows(s, false, 7);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(shown(rows).back(), c.control);
    const Totals t = totals_of(rows);
    EXPECT_DOUBLE_EQ(t.debit, t.credit);
  }
}

TEST(TrialListings, SummaryShowsDetailSchedulesWithTheirMovingAccountsAndOthersAsTotals) {
  const BalanceSnapshot s =
      given({acc("X1", "DEBTOR ONE", 2, -100), acc("X0", "DEBTOR NIL", 2, 0), acc("C", "CAPITAL", 1, 100),
             acc("Q", "SUSPENSE", 4, 0), acc("D0", "NIL PARTY", 5, 0), acc("S", "STOCK", 9, -99)},
            {sch(1, "CAPITAL"), sch(2, "DEBTORS", false, true), sch(4, "SUSPENSE"), sch(5, "NIL DETAIL", false, true),
             sch(9, "STOCK")});
  EXPECT_EQ(shown(summary_rows(s, false, 9)),
            (std::vector<std::string>{"CAPITAL Cr 100.00", "-", "[DEBTORS]", "DEBTOR ONE Dr 100.00", "-"}));
  // Nil balances add the zero total of a plain schedule, never a zero
  // account of a detail schedule.
  EXPECT_EQ(shown(summary_rows(s, true, 9)), (std::vector<std::string>{"CAPITAL Cr 100.00", "-", "[DEBTORS]",
                                                                       "DEBTOR ONE Dr 100.00", "-", "SUSPENSE Cr 0.00"}));
}

TEST(TrialListings, TheDifferenceCheckPassesOneCentAndAsksFromTwo) {
  struct Case {
    double debit, credit;
    bool asks;
  };
  const Case cases[] = {{100, 100, false}, {100.01, 100, false}, {100, 100.01, false}, {100.02, 100, true},
                        {0.3, 0.1 + 0.2, false}, {100, 100.02, true}};
  for (const Case& c : cases) EXPECT_EQ(totals_disagree(Totals{c.debit, c.credit}, 0.01), c.asks) << c.debit << " " << c.credit;
}

// ---- runs ------------------------------------------------------------------------------

TEST_F(SmallTrial, TheDetailedRunPrintsItsAccountsAndAgreeingTotals) {
  util::BoxRecorder boxes;
  const auto out = run(2, d(2024, 6, 30));
  SCOPED_TRACE(dump(out));
  EXPECT_GE(line_of(out, "Trial Balance as on 30/06/24"), 0);
  EXPECT_GE(line_of(out, "(Detailed)"), 0);
  const int capital = line_of(out, "CAPITAL");
  ASSERT_GE(capital, 0);
  EXPECT_EQ(line_of(out, "ASHA STORES"), -1) << "a zero account";
  EXPECT_EQ(line_of(out, "CLOSING STOCK"), -1);
  const int bank = line_of(out, "STATE BANK");
  ASSERT_GT(bank, capital);
  EXPECT_NE(out[bank].find("7500.00"), std::string::npos);
  const int total = line_of(out, "Total");
  ASSERT_GT(total, bank);
  EXPECT_NE(out[total].find("10000.00      10000.00"), std::string::npos) << out[total];
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_DOUBLE_EQ(last_->run_totals().debit, 10000);
  EXPECT_DOUBLE_EQ(last_->run_totals().credit, 10000);
  EXPECT_FALSE(rt::is_true(globals_->operator[]("FLAGG")));
}

TEST_F(SmallTrial, TwoRunsForDifferentDatesEachShowTheirOwnBalances) {
  const auto june = run(2, d(2024, 6, 30));
  const auto may = run(2, d(2024, 5, 31));
  SCOPED_TRACE(dump(june) + dump(may));
  const int bank_june = line_of(june, "STATE BANK"), bank_may = line_of(may, "STATE BANK");
  ASSERT_GE(bank_june, 0);
  ASSERT_GE(bank_may, 0);
  EXPECT_NE(june[bank_june].find("7500.00"), std::string::npos);
  EXPECT_NE(may[bank_may].find("6000.00"), std::string::npos);
}

TEST_F(SmallTrial, TheSummaryInTextModePrintsItsRowsAndTotals) {
  util::BoxRecorder boxes;
  const auto out = run(1, d(2024, 6, 30));
  SCOPED_TRACE(dump(out));
  const int head = line_of(out, " No.Schedule Name");
  ASSERT_GE(head, 0);
  const std::vector<std::string> expected = {
      "  1.CAPITAL ACCOUNT                                                  10000.00",
      "",
      "  2.SUNDRY DEBTORS",
      "    RAMESH MEDICAL                 PUNE                   500.00",
      "",
      "  3.CASH & BANK                                          8000.00",
      "  4.EXPENSES                                             1500.00",
  };
  const int first = line_of(out, "  1.CAPITAL", head);
  ASSERT_GT(first, head);
  ASSERT_GE(out.size(), first + expected.size());
  EXPECT_EQ(std::vector<std::string>(out.begin() + first, out.begin() + first + static_cast<int>(expected.size())),
            expected);
  const int total = line_of(out, "    Total", first);
  ASSERT_GT(total, first);
  EXPECT_EQ(out[total], "    Total                                               10000.00     10000.00");
  EXPECT_EQ(line_of(out, "CLOSING STOCK"), -1);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SmallTrial, ALongPrintNameIsCondensedInTheTextSummary) {
  {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("RMS    ")));
    ASSERT_TRUE(a->RLOCK());
    a->FIELDPUT(Usual("ACPNAME"), Usual("RAMESH MEDICAL AND GENERAL STORE"));  // 32 characters
    a->COMMIT();
    a->UNLOCK();
    a->CLOSE();
  }
  // The screen's pages carry no printer codes: the long name keeps the
  // condensed width of 51 (a short one 30, as the other rows show).
  const auto out = run(1, d(2024, 6, 30));
  SCOPED_TRACE(dump(out));
  const int row = line_of(out, "RAMESH MEDICAL AND GENERAL STORE");
  ASSERT_GE(row, 0);
  EXPECT_EQ(out[row], "    RAMESH MEDICAL AND GENERAL STORE                    PUNE                   500.00");
  const int capital = line_of(out, "CAPITAL ACCOUNT");
  ASSERT_GE(capital, 0);
  EXPECT_EQ(out[capital].find("<C>"), std::string::npos);
}

TEST_F(SmallTrial, EachTypeFillsAGridAndAgrees) {
  for (long type : {1L, 2L, 3L, 4L}) {
    SCOPED_TRACE(type);
    util::BoxRecorder boxes;
    run(type, d(2024, 6, 30), [](STTRIALBALANCE& r) {
      r.PRINTOPT = report::kGrid;
      r.MSCISNO = 2;
      r.MSCNAME = "SUNDRY DEBTORS";
    });
    ASSERT_TRUE(last_->GRIDDATALIST);
    EXPECT_GT(last_->GRIDDATALIST->COUNT(), 2);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_DOUBLE_EQ(last_->run_totals().debit, last_->run_totals().credit);
    // The columns of the type: a schedule number only where a row can open a schedule.
    EXPECT_EQ(static_cast<bool>(last_->SCHNOCOL), type == 1 || type == 3);
    EXPECT_EQ(static_cast<bool>(last_->ACNAMECOL), type != 1);
  }
}

TEST_F(SmallTrial, UnequalTotalsAskForTheBalanceValidationInSummaryAndDetailedOnly) {
  // An opening balance that nothing balances.
  {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("CAP    ")));
    ASSERT_TRUE(a->RLOCK());
    a->FIELDPUT(Usual("ACOPBAL"), Usual(10000.02));
    a->COMMIT();
    a->UNLOCK();
    a->CLOSE();
  }
  for (long type : {1L, 2L, 3L}) {
    SCOPED_TRACE(type);
    util::BoxRecorder boxes({false});
    run(type, d(2024, 6, 30), [](STTRIALBALANCE& r) { r.MSCISNO = 2; r.MSCNAME = "SUNDRY DEBTORS"; });
    if (type == 3) {
      EXPECT_TRUE(boxes.boxes().empty());
    } else {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].caption, "Difference");
      EXPECT_EQ(boxes.boxes()[0].text, "There is difference in trial balance. Do You Want to run Balance Validation?");
    }
  }
  util::BoxRecorder yes({true});
  run(2, d(2024, 6, 30));
  ASSERT_EQ(yes.boxes().size(), 2u);
  EXPECT_NE(yes.boxes()[1].text.find("not available in this version"), std::string::npos);
}

TEST_F(SmallTrial, TheParametersTakeTheStatementDateOnlyOnceTheyPass) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  owner->set_geometry({0, 0}, {1000, 700});
  auto r = rt::make_ref<STTRIALBALANCE>();
  r->INIT(owner.get(), false, false);
  r->use_device(capture_);
  r->EXPOSE(Usual(), Usual(0L), Usual(), Usual("Trial Balance"), Usual("Trial Balance"));  // a data window: shown, not waited for
  ASSERT_NE(r->PARAMWINDOW(), nullptr);
  const rt::Symbol name("MSCNAME"), type("MSELECT"), sub("MSUBLEDGER"), detailed("MDETAILED");
  EXPECT_EQ(date_of(r->GETPARAMVALUE(rt::Symbol("FDATE"))), d(2024, 6, 30)) << "the statement date is offered";
  EXPECT_EQ(r->GETPARAMVALUE(type).as_long(), 2);
  ASSERT_NE(r->GETCONTROL(name), nullptr);
  EXPECT_FALSE(r->GETCONTROL(name)->enabled());
  r->GETCONTROL(detailed)->set_value(Usual(false));
  r->GETCONTROL(sub)->set_value(Usual(true));
  r->BUTTONCLICK(r->GETCONTROL(sub), r->PARAMWINDOW());
  EXPECT_TRUE(r->GETCONTROL(name)->enabled());

  // Sub Ledger without a name: refused, and nothing of the new date is kept.
  r->GETCONTROL(rt::Symbol("FDATE"))->set_value(Usual(d(2024, 5, 31)));
  globals_->operator[]("FLAGG") = Usual(false);
  util::BoxRecorder boxes;
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Empty Sub Ledger Name");
  EXPECT_EQ(date_of(globals_->operator[]("STMTDATE")), d(2024, 6, 30));
  EXPECT_FALSE(rt::is_true(globals_->operator[]("FLAGG")));
  EXPECT_FALSE(rt::is_true(globals_->operator[]("CFLAGG")));
  EXPECT_TRUE(capture_->pages().empty());

  // Detailed on the new date: it runs, and the date becomes the statement date.
  r->GETCONTROL(sub)->set_value(Usual(false));
  r->GETCONTROL(detailed)->set_value(Usual(true));
  r->BUTTONCLICK(r->GETCONTROL(detailed), r->PARAMWINDOW());
  EXPECT_FALSE(r->GETCONTROL(name)->enabled());
  r->UPDATEPARAM(r->PARAMWINDOW());
  EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
  EXPECT_EQ(date_of(globals_->operator[]("STMTDATE")), d(2024, 5, 31));
  EXPECT_TRUE(rt::is_true(globals_->operator[]("CFLAGG")));
  EXPECT_FALSE(rt::is_true(globals_->operator[]("FLAGG"))) << "the run has computed its balances";
  EXPECT_EQ(r->TRIALDATE, d(2024, 5, 31));
  EXPECT_EQ(r->snapshot().date, d(2024, 5, 31));
  EXPECT_FALSE(capture_->pages().empty());
  if (ui::ParamWindowBase* w = r->PARAMWINDOW()) w->PUSHEXITBUTTON();
}

TEST(TrialListings, TheLeftOutWarningCountsTheRowsAndIsEmptyWhenNoneWereLeftOut) {
  EXPECT_EQ(left_out_balances_warning(0), "");
  EXPECT_EQ(left_out_balances_warning(-1), "");
  EXPECT_EQ(left_out_balances_warning(3),
            "3 rows of the account or schedule table were in use by another user; their report balances were left "
            "as they were.");
}

}  // namespace
