// The ageing analysis: the age limits and their captions, how a balance is
// laid on its newest open lines, and the printed report on a small company.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounting/receivables/ageing.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// ---- the age limits ---------------------------------------------------------------------

TEST(AgeingLimits, AreCutAtCommasWithTheLastMadeZero) {
  struct Case {
    const char* text;
    std::vector<long> limits;
  };
  const Case cases[] = {
      {"121,91,61,31,0", {121, 91, 61, 31, 0}},
      {"121,91,61", {121, 91, 61, 0}},                       // a 0 appended
      {"180,150,120,90,60,30", {180, 150, 120, 90, 0}},      // the sixth ignored, the fifth made 0
      {"  90,30   ", {90, 30, 0}},
      {"", {0}},                                             // one column from 0 days
      {"abc", {0}},
      {"1200,30", {1200, 30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ageing_limits(c.text), c.limits);
  }
}

TEST(AgeingLimits, MustFallFromLeftToRight) {
  struct Case {
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {"121,91,61,31,0", false}, {"121,91,61,31,0,30", false}, {"121,91,61", false}, {"", false},
      {"30,60,90", true},        {"121,121,61", true},         {"121,,61", true},    {"0,30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string why = ageing_limits_refusal(ageing_limits(c.text));
    EXPECT_EQ(!why.empty(), c.refused);
    if (c.refused) EXPECT_EQ(why, "Ageing Periods Must Be In Descending Order");
  }
}

TEST(AgeingLimits, CaptionsShowEachRangeInDays) {
  EXPECT_EQ(ageing_captions({121, 91, 61, 31, 0}),
            (std::vector<std::string>{"121 Or More", " 91-120 DAYS", "  61-90 DAYS", "  31-60 DAYS", "   0-30 DAYS"}));
  EXPECT_EQ(ageing_captions({180, 150, 120, 90, 0}).back(), "   0-89 DAYS");
  EXPECT_EQ(ageing_captions({1200, 30, 0}).front(), "*** Or More") << "too wide for three positions";
}

TEST(AgeingMonths, RunFromTheMonthAfterTheReportMonth) {
  EXPECT_EQ(ageing_months(3), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}));
  EXPECT_EQ(ageing_months(12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// ---- the columns of a line --------------------------------------------------------------

TEST(AgeingLayout, PutsALineInTheColumnOfItsAgeOrMonth) {
  AgeingLayout age{false, {121, 91, 61, 31, 0}, d(2024, 6, 30), d(2024, 4, 1)};
  struct Case {
    Date t;
    std::size_t column;
  };
  for (const Case& c : {Case{d(2024, 6, 30), 4}, Case{d(2024, 5, 31), 4}, Case{d(2024, 5, 30), 3},
                        Case{d(2024, 3, 1), 0} /* 121 days */, Case{d(2024, 3, 2), 1} /* 120 days */}) {
    SCOPED_TRACE(c.t.dtos());
    EXPECT_EQ(age.column_of(c.t), c.column);
  }
  EXPECT_EQ(age.remainder_column(), 2u) << "the books started 90 days before";

  AgeingLayout march{true, {}, d(2024, 3, 15), d(2023, 4, 1)};
  // Columns: Apr .. Dec, Jan .. Mar.
  for (const Case& c : {Case{d(2024, 3, 1), 11}, Case{d(2024, 1, 9), 9}, Case{d(2023, 4, 2), 0},
                        Case{d(2023, 12, 31), 8}, Case{d(2023, 3, 31), 0} /* the same month last year */,
                        Case{d(2021, 7, 1), 0}}) {
    SCOPED_TRACE(c.t.dtos());
    EXPECT_EQ(march.column_of(c.t), c.column);
  }
  AgeingLayout december{true, {}, d(2024, 12, 31), d(2023, 4, 1)};
  EXPECT_EQ(december.column_of(d(2024, 12, 1)), 11u);
  EXPECT_EQ(december.column_of(d(2024, 1, 1)), 0u);
  EXPECT_EQ(december.column_of(d(2023, 12, 31)), 0u) << "every earlier year falls into January";
}

// ---- laying a balance on its lines ------------------------------------------------------

std::function<std::optional<AgeingLine>()> lines_of(std::vector<AgeingLine> lines) {
  auto at = std::make_shared<std::size_t>(0);
  return [lines, at]() -> std::optional<AgeingLine> {
    if (*at >= lines.size()) return std::nullopt;
    return lines[(*at)++];
  };
}

TEST(AgeBalance, LaysTheBalanceOnTheNewestOpenLinesOfItsSide) {
  const AgeingLayout age{false, {121, 91, 61, 31, 0}, d(2024, 6, 30), d(2024, 1, 1)};
  struct Case {
    const char* what;
    double balance;
    std::vector<AgeingLine> lines;  // newest first
    std::vector<double> amounts;
    double cheques;
    bool printed;
  };
  const Case cases[] = {
      {"the balance used up on the second bill", -1000,
       {{d(2024, 6, 25), 300, 0}, {d(2024, 6, 20), -600, 0}, {d(2024, 5, 21), -700, 0}, {d(2024, 1, 5), -900, 0}},
       {0, 0, 0, 400, 600}, 0, true},
      {"more balance than open bills: the rest at the books' start", -1000,
       {{d(2024, 6, 20), -600, 0}},
       {400, 0, 0, 0, 600}, 0, true},
      {"a bill partly paid by a post-dated cheque counts whole", -500,
       {{d(2024, 6, 20), -300, -200}},
       {0, 0, 0, 0, 500}, -200, true},
      {"a credit balance on the credit lines", 800,
       {{d(2024, 6, 1), -100, 0}, {d(2024, 4, 1), 1000, 0}},
       {0, 0, 800, 0, 0}, 0, true},
      {"a zero balance is left out", 0, {{d(2024, 6, 20), -600, 0}}, {0, 0, 0, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AccountAgeing a = age_balance(c.balance, age, lines_of(c.lines));
    EXPECT_EQ(a.amounts, c.amounts);
    EXPECT_DOUBLE_EQ(a.cheques, c.cheques);
    EXPECT_EQ(a.printed, c.printed);
    if (a.printed) {
      double sum = 0;
      for (double v : a.amounts) sum += v;
      EXPECT_NEAR(sum, std::fabs(c.balance), 0.005) << "the columns add up to the balance";
    }
  }
}

TEST(AgeBalance, MonthlyLinesGoToTheirMonthAndTheRestToTheOldest) {
  const AgeingLayout monthly{true, {}, d(2024, 3, 31), d(2023, 4, 1)};
  const AccountAgeing a =
      age_balance(-1000, monthly, lines_of({{d(2024, 3, 5), -200, 0}, {d(2023, 3, 10), -300, 0}}));
  ASSERT_EQ(a.amounts.size(), 12u);
  EXPECT_DOUBLE_EQ(a.amounts[11], 200);  // March
  EXPECT_DOUBLE_EQ(a.amounts[0], 800) << "last March and the unexplained rest fall into April";
}

TEST(AgeBalance, AStoppedReportEndsTheWalk) {
  const AgeingLayout age{false, {30, 0}, d(2024, 6, 30), d(2024, 1, 1)};
  int asked = 0;
  const AccountAgeing a = age_balance(
      -100, age, [&]() -> std::optional<AgeingLine> { ++asked; return AgeingLine{d(2024, 6, 1), -10, 0}; }, 0.01,
      [&] { return asked >= 2; });
  EXPECT_EQ(asked, 2);
  EXPECT_DOUBLE_EQ(a.amounts[0] + a.amounts[1], 100);
}

// ---- the report on a small company --------------------------------------------------------

// Sundry debtors (schedule 2) with a debtor owing 1000 over two bills and a
// part receipt, a debtor with nothing owing, a debtor owing an opening
// balance no bill explains, and one that is not ticked in the list.
class SmallAgeing : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "LINK", "ACADDRES", "VNTYPE"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["SDATE"] = Usual(d(2024, 4, 1));
    report_settings_["ENDFY"] = Usual(d(2025, 3, 31));
    report_settings_["CLSTKSNO"] = Usual(9L);
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("CASH & BANK")}, {"SCCODE", Usual("B")}},
    });
    auto account = [](const char* code, const char* name, long schedule, double opening, double current) {
      return test::Values{{"ACISNO", Usual(code)},       {"ACNAME", Usual(name)},       {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)},
                          {"ACCURBAL", Usual(current)}, {"ACREPBAL", Usual(12345.0)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("RMS", "RAMESH MEDICAL", 2, 0, -400),
        account("ASHA", "ASHA STORES", 2, 0, 0),
        account("OLD", "OLD PHARMA", 2, -500, -500),
        account("SKIP", "NOT TICKED", 2, -50, -50),
        account("BANK", "STATE BANK", 3, 0, 400),
    });
    folder_.rows<data::accounting::ACADDRES>({
        {{"ACISNO", Usual("RMS")}, {"ACADDRESS1", Usual("12 MAIN ROAD")}, {"ACLOCNAME", Usual("CAMP")}},
    });
    line("SS ", "000001", "\x80\x81", "RMS", d(2024, 5, 21), -700);
    line("SS ", "000001", "\x80\x82", "BANK", d(2024, 5, 21), 700);
    line("SS ", "000002", "\x80\x81", "RMS", d(2024, 6, 20), -600);
    line("SS ", "000002", "\x80\x82", "BANK", d(2024, 6, 20), 600);
    line("RC ", "000003", "\x80\x81", "RMS", d(2024, 6, 25), 300);
    line("RC ", "000003", "\x80\x82", "BANK", d(2024, 6, 25), -300);
    line("RC ", "000004", "\x80\x81", "RMS", d(2024, 7, 10), 600);
    line("RC ", "000004", "\x80\x82", "BANK", d(2024, 7, 10), -600);
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount) {
    auto gl = open<data::accounting::GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, item, date, account, amount, "", "", {}));
    gl->CLOSE();
  }
  static rt::Array ticked(std::initializer_list<const char*> codes) {
    rt::Array rows;
    for (const char* c : codes) rows.add(Usual(rt::Array{Usual(c), Usual(true), Usual(0.0)}));
    rows.add(Usual(rt::Array{Usual("SKIP"), Usual(false), Usual(0.0)}));
    return rows;
  }
  std::vector<std::string> run(const char* layout, Date date, std::function<void(AGEINGBAL&)> options = {}) {
    auto r = rt::make_ref<AGEINGBAL>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE(Usual(layout), Usual("Outstanding-Ageing Analysis")));
    r->MDATE = date;
    r->MSCISNO = 2;
    r->MSCNAME = "SUNDRY DEBTORS";
    r->ACSELLIST = ticked({"RMS", "ASHA", "OLD", "BANK"});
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
  static const std::string* find(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return &l;
    return nullptr;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  std::map<std::string, double> stored_report_balances() {
    dbf::Table t;
    std::map<std::string, double> out;
    if (!t.open(folder_.path("ACCOUNT.DBF"), {.shared = true, .read_only = true})) return out;
    for (t.go_top(); !t.eof(); t.skip()) out[util::trim(t.field_get("ACISNO").str())] = t.field_get("ACREPBAL").as_double();
    t.close();
    return out;
  }

  test::ReportSettings report_settings_;
  test::InstalledGlobals globals_{{{"FLAGG", Usual(true)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<AGEINGBAL> last_;
};

TEST_F(SmallAgeing, AgeWiseRowsSplitEachBalanceAndTheTotalsLineNetsThem) {
  const auto lines = run("A", d(2024, 6, 30), [](AGEINGBAL& r) { r.PRINTCUADDRESS = true; });
  const std::string all = dump(lines);
  EXPECT_NE(all.find("Age Wise Analysis as on"), std::string::npos) << all;
  EXPECT_NE(all.find("121 Or More"), std::string::npos) << all;
  EXPECT_NE(all.find("0-30 DAYS"), std::string::npos) << all;
  const std::string* rms = find(lines, "RAMESH MEDICAL");
  ASSERT_TRUE(rms) << all;
  EXPECT_NE(rms->find("400.00"), std::string::npos) << *rms;
  EXPECT_NE(rms->find("600.00"), std::string::npos) << *rms;
  EXPECT_NE(rms->find("1000.00 Dr"), std::string::npos) << *rms;
  const std::string* old = find(lines, "OLD PHARMA");
  ASSERT_TRUE(old) << all;
  EXPECT_NE(old->find("500.00 Dr"), std::string::npos) << *old;
  EXPECT_EQ(util::trim(old->substr(0, 4)), "1") << "accounts in name order, numbered from 1: " << *old;
  EXPECT_EQ(util::trim(rms->substr(0, 4)), "2") << *rms;
  EXPECT_FALSE(find(lines, "ASHA STORES")) << "a zero balance is not printed";
  EXPECT_FALSE(find(lines, "NOT TICKED"));
  EXPECT_FALSE(find(lines, "STATE BANK")) << "another schedule's account";
  EXPECT_TRUE(find(lines, "12 MAIN ROAD")) << all;
  EXPECT_TRUE(find(lines, "(CAMP)")) << all;
  EXPECT_TRUE(find(lines, "()")) << "an account without an address row: " << all;
  const std::string* total = find(lines, "1500.00 Dr");
  ASSERT_TRUE(total) << all;
  EXPECT_NE(total->find("1500.00 Dr"), std::string::npos) << *total;
  // The run's own balances went into the shared column, the old figure gone.
  const auto stored = stored_report_balances();
  EXPECT_DOUBLE_EQ(stored.at("RMS"), -1000);
  EXPECT_DOUBLE_EQ(stored.at("OLD"), -500);
  EXPECT_EQ(last_->rows_left_out(), 0);
}

TEST_F(SmallAgeing, EachRunAgesTheBalancesOfItsOwnDate) {
  run("A", d(2024, 6, 30));
  EXPECT_DOUBLE_EQ(last_->snapshot().find("RMS")->amount, -1000);
  // The same window's next run for a later date: the later receipt counts.
  const auto lines = run("A", d(2024, 7, 31));
  EXPECT_DOUBLE_EQ(last_->snapshot().find("RMS")->amount, -400);
  const std::string* rms = find(lines, "RAMESH MEDICAL");
  ASSERT_TRUE(rms) << dump(lines);
  EXPECT_NE(rms->find("400.00 Dr"), std::string::npos) << *rms;
  EXPECT_DOUBLE_EQ(stored_report_balances().at("RMS"), -400) << "the current balance written too";
}

TEST_F(SmallAgeing, MonthlyColumnsEndWithTheReportMonth) {
  const auto lines = run("M", d(2024, 6, 30));
  const std::string all = dump(lines);
  const auto jul = all.find("Jul"), jun = all.find("Jun");
  ASSERT_NE(jul, std::string::npos) << all;
  ASSERT_NE(jun, std::string::npos) << all;
  EXPECT_LT(jul, jun) << "July of last year first, June last";
  const std::string* rms = find(lines, "RAMESH MEDICAL");
  ASSERT_TRUE(rms) << all;
  EXPECT_NE(rms->find("1000.00 Dr"), std::string::npos) << *rms;
}

TEST_F(SmallAgeing, ARowHeldByAnotherStationIsCountedAndReported) {
  // ASHA (record 2) is held elsewhere while its report balance must change.
  test::OtherStation other(folder_.path("ACCOUNT.DBF"), 2);
  ASSERT_TRUE(other.holding());
  run("A", d(2024, 6, 30));
  EXPECT_EQ(last_->rows_left_out(), 1);
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_NE(boxes_.boxes().back().text.find("1 rows"), std::string::npos) << boxes_.boxes().back().text;
  EXPECT_DOUBLE_EQ(stored_report_balances().at("RMS"), -1000) << "the other rows are written";
}

}  // namespace
