// Vouchers from the daily-expense templates: the voucher dates, the split
// of a typed amount, the item numbers and the refusals as plain rules; then
// whole runs into a small company's books, and two processes writing
// vouchers of one series at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "accounting/masters/masterprotocol.h"
#include "accounting/statutory/dailyvouchers.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/ledger_invariants.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Usual;
using test::ymd;

std::string items_of(const accounting::vouchers::GeneratedVoucher& v) {
  std::string out;
  for (const auto& l : v.lines) {
    if (!out.empty()) out += ",";
    out += std::to_string(static_cast<unsigned char>(l.item[0])) + "/" +
           std::to_string(static_cast<unsigned char>(l.item[1]));
  }
  return out;
}

// ------------------------------------------------------------ dates

TEST(DailyVoucherDates, AMonthsDayMovesBackOffSundaysAndHolidays) {
  struct Case {
    const char* what;
    int day;
    Date last;  // the month's last day
    Date voucher;
  };
  const Case cases[] = {
      {"day 31 of a 30-day month, the 30th a Monday", 31, ymd(2024, 9, 30), ymd(2024, 9, 30)},
      {"day 31 of June, the 30th a Sunday", 31, ymd(2024, 6, 30), ymd(2024, 6, 29)},
      {"day 31 of November", 31, ymd(2024, 11, 30), ymd(2024, 11, 30)},
      {"day 31 of February in a common year", 31, ymd(2025, 2, 28), ymd(2025, 2, 28)},
      {"day 30 of February in a leap year", 30, ymd(2024, 2, 29), ymd(2024, 2, 29)},
      {"26 January on a Friday", 26, ymd(2024, 1, 31), ymd(2024, 1, 25)},
      {"26 January on a Monday, the 25th a Sunday", 26, ymd(2026, 1, 31), ymd(2026, 1, 24)},
      {"15 August on a Monday", 15, ymd(2022, 8, 31), ymd(2022, 8, 13)},
      {"2 October", 2, ymd(2024, 10, 31), ymd(2024, 10, 1)},
      {"day 1 on a Sunday falls in the month before", 1, ymd(2024, 12, 31), ymd(2024, 11, 30)},
      {"27 January on a Sunday, then the holiday", 27, ymd(2019, 1, 31), ymd(2019, 1, 25)},
      {"an ordinary weekday stays", 10, ymd(2024, 7, 31), ymd(2024, 7, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(monthly_voucher_date(c.day, c.last).dtos(), c.voucher.dtos());
  }
}

TEST(DailyVoucherDates, DailyDatesLeaveOutSundaysAndHolidays) {
  struct Case {
    const char* what;
    Date from, upto;
    std::vector<Date> dates;
  };
  const Case cases[] = {
      {"a week with a Sunday and 26 January on a Friday", ymd(2024, 1, 22), ymd(2024, 1, 28),
       {ymd(2024, 1, 22), ymd(2024, 1, 23), ymd(2024, 1, 24), ymd(2024, 1, 25), ymd(2024, 1, 27)}},
      {"across a year end", ymd(2024, 12, 28), ymd(2025, 1, 3),
       {ymd(2024, 12, 28), ymd(2024, 12, 30), ymd(2024, 12, 31), ymd(2025, 1, 1), ymd(2025, 1, 2), ymd(2025, 1, 3)}},
      {"one day", ymd(2024, 7, 10), ymd(2024, 7, 10), {ymd(2024, 7, 10)}},
      {"from after upto", ymd(2024, 7, 11), ymd(2024, 7, 10), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(daily_dates(c.from, c.upto), c.dates);
  }
}

TEST(DailyVoucherDates, TheMonthListRunsThroughTheFinancialYearAllTicked) {
  const std::vector<MonthRow> april = financial_year_months(ymd(2024, 4, 1));
  ASSERT_EQ(april.size(), 12u);
  EXPECT_EQ(april.front().label, "APR 2024");
  EXPECT_EQ(april[9].label, "JAN 2025");
  EXPECT_EQ(april.back().label, "MAR 2025");
  EXPECT_EQ(april[10].last, ymd(2025, 2, 28));
  for (const MonthRow& m : april) EXPECT_TRUE(m.ticked) << m.label;
  const std::vector<MonthRow> january = financial_year_months(ymd(2024, 1, 1));
  EXPECT_EQ(january.front().label, "JAN 2024");
  EXPECT_EQ(january.back().label, "DEC 2024");
  // Day 31 over the ticked months of the April year: February its 28th,
  // months unticked left out.
  std::vector<MonthRow> some = april;
  for (std::size_t i = 0; i < some.size(); ++i) some[i].ticked = i == 2 || i == 10;
  EXPECT_EQ(monthly_dates(31, some), (std::vector<Date>{ymd(2024, 6, 29), ymd(2025, 2, 28)}));
}

// ------------------------------------------------------------ amounts and lines

TEST(DailyVoucherAmounts, ATypedAmountIsSpreadInTheTemplatesProportions) {
  struct Case {
    const char* what;
    double amount, total;
    std::vector<double> lines, split;
  };
  const Case cases[] = {
      {"two lines doubled", 1000, 500, {300, 200}, {600, 400}},
      {"three equal lines: the last takes the remainder", 1000, 300, {100, 100, 100}, {333, 333, 334}},
      {"paise go to the last line", 1000.5, 500, {300, 200}, {600, 400.5}},
      {"one line takes everything", 750, 120, {120}, {750}},
      {"a fraction of each share is dropped", 100, 3, {1, 1, 1}, {33, 33, 34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TemplateLine> lines;
    for (double a : c.lines) lines.push_back({"EXP", a, ""});
    std::vector<double> got;
    for (const TemplateLine& l : split_amount(c.amount, c.total, lines)) got.push_back(l.amount);
    EXPECT_EQ(got, c.split);
  }
}

DailyTemplate three_lines(long number = 57, const char* crdr = "C") {
  return {number, "CASH", 600, "Daily expenses", crdr,
          {{"TEA", 100, "Tea"}, {"PHONE", 200, "Phone"}, {"RENT", 300, "Rent"}}};
}

GenerationRequest daily(Date from, Date upto, double amount = 0) {
  GenerationRequest r;
  r.series = "JV ";
  r.basis = "D";
  r.from = from;
  r.upto = upto;
  r.amount = amount;
  return r;
}

TEST(DailyVoucherPlan, SidesItemsAndReferenceOfEachVoucher) {
  const auto planned = plan_vouchers(three_lines(), daily(ymd(2024, 7, 1), ymd(2024, 7, 2)));
  ASSERT_EQ(planned.size(), 2u);
  // The line counter runs on from one voucher to the next.
  EXPECT_EQ(items_of(planned[0]), "128/128,128/129,128/130,128/131");
  EXPECT_EQ(items_of(planned[1]), "128/128,128/132,128/133,128/134");
  const auto& v = planned[0];
  EXPECT_EQ(v.reference, "ACV-000057");
  EXPECT_EQ(v.date, ymd(2024, 7, 1));
  EXPECT_DOUBLE_EQ(v.amount, 600);
  EXPECT_EQ(v.narration, "Daily expenses");
  // "C": the template's account credited, the expenses debited.
  std::vector<std::pair<std::string, double>> got;
  for (const auto& l : v.lines) got.emplace_back(l.account, l.amount);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, double>>{{"CASH", 600}, {"TEA", -100}, {"PHONE", -200}, {"RENT", -300}}));
  EXPECT_EQ(v.lines[2].narration, "Phone");
  // Any other flag the other way round.
  const auto debit = plan_vouchers(three_lines(57, "D"), daily(ymd(2024, 7, 1), ymd(2024, 7, 1)));
  EXPECT_DOUBLE_EQ(debit[0].lines[0].amount, -600);
  EXPECT_DOUBLE_EQ(debit[0].lines[3].amount, 300);
  // A typed amount: the header and the template's line carry it.
  const auto typed = plan_vouchers(three_lines(), daily(ymd(2024, 7, 1), ymd(2024, 7, 1), 1000));
  EXPECT_DOUBLE_EQ(typed[0].amount, 1000);
  EXPECT_DOUBLE_EQ(typed[0].lines[0].amount, 1000);
  EXPECT_DOUBLE_EQ(typed[0].lines[1].amount + typed[0].lines[2].amount + typed[0].lines[3].amount, -1000);
}

TEST(DailyVoucherPlan, AVoucherThatWouldPassItem255StartsAgainAt129) {
  DailyTemplate t{1, "CASH", 0, "", "C", {}};
  for (int i = 0; i < 100; ++i) t.lines.push_back({"TEA", 1, ""});
  t.total = 100;
  const auto planned = plan_vouchers(t, daily(ymd(2024, 7, 1), ymd(2024, 7, 3)));
  ASSERT_EQ(planned.size(), 3u);
  for (const auto& v : planned) {
    std::set<std::string> distinct;
    for (const auto& l : v.lines) distinct.insert(l.item);
    EXPECT_EQ(distinct.size(), v.lines.size());
    EXPECT_EQ(static_cast<unsigned char>(v.lines[1].item[1]), 129);
    EXPECT_EQ(static_cast<unsigned char>(v.lines.back().item[1]), 228);
  }
}

TEST(DailyVoucherChecks, EachRefusalAndTheFieldItPointsAt) {
  GenerationRequest monthly;
  monthly.series = "JV ";
  monthly.basis = "M";
  monthly.day = 15;
  struct Case {
    const char* what;
    GenerationRequest r;
    std::string message, field;
  };
  auto with = [](GenerationRequest r, auto change) {
    change(r);
    return r;
  };
  const Case cases[] = {
      {"day 0", with(monthly, [](auto& r) { r.day = 0; }), "Days Should Be 1 to 31", "MDAY"},
      {"day 32", with(monthly, [](auto& r) { r.day = 32; }), "Days Should Be 1 to 31", "MDAY"},
      {"a negative day", with(monthly, [](auto& r) { r.day = -3; }), "Days Should Be 1 to 31", "MDAY"},
      {"no voucher type", with(monthly, [](auto& r) { r.series = "   "; }), "Select Voucher Type", "MVHVTNAME"},
      {"daily from after upto", daily(ymd(2024, 7, 2), ymd(2024, 7, 1)), "Invalid Date Range", "MDATEFROM"},
      {"daily without upto", daily(ymd(2024, 7, 2), Date()), "Invalid Date Range", "MDATEFROM"},
      {"the day does not count on basis daily", with(daily(ymd(2024, 7, 1), ymd(2024, 7, 1)), [](auto& r) { r.day = 0; }),
       "", ""},
      {"monthly", monthly, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Refusal got = check_request(c.r);
    EXPECT_EQ(got.message, c.message);
    EXPECT_EQ(got.field, c.field);
  }
  const GenerationRequest typed = daily(ymd(2024, 7, 1), ymd(2024, 7, 1), 500);
  DailyTemplate zero{3, "CASH", 0, "", "C", {{"TEA", 50, ""}, {"PHONE", -50, ""}}};
  DailyTemplate many{4, "CASH", 128, "", "C", std::vector<TemplateLine>(128, TemplateLine{"TEA", 1, ""})};
  DailyTemplate most = many;
  most.lines.pop_back();
  most.total = 127;
  DailyTemplate damaged = three_lines();
  damaged.total = 550;
  EXPECT_EQ(check_template(std::nullopt, 9, typed).message, "Template No. 9 Not Found");
  EXPECT_EQ(check_template(DailyTemplate{5, "CASH", 0, "", "C", {}}, 5, typed).message, "Template Has No Lines");
  EXPECT_EQ(check_template(many, 4, typed).message, "Template Has More Than 127 Lines");
  EXPECT_FALSE(check_template(most, 4, typed));
  EXPECT_EQ(check_template(zero, 3, typed).message, "Template Total is 0");
  EXPECT_EQ(check_template(zero, 3, typed).field, "MAMOUNT");
  // Its own amounts balance whatever the total.
  EXPECT_FALSE(check_template(zero, 3, daily(ymd(2024, 7, 1), ymd(2024, 7, 1))));
  EXPECT_NE(check_template(damaged, 57, daily(ymd(2024, 7, 1), ymd(2024, 7, 1))).message.find("Does Not Match"),
            std::string::npos);
  // A typed amount is spread by the stated total and always balances.
  EXPECT_FALSE(check_template(damaged, 57, typed));
}

// ------------------------------------------------------------ runs into the books

class DailyBooks : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "VHEADER", "LINK", "GLLINK", "DLYEXHDR", "DLYEXDTL"});
    saved_ = util::working_dates();
    util::working_dates().STARTFY = ymd(2024, 4, 1);
    util::working_dates().ENDFY = ymd(2025, 3, 31);
    auto a = open<data::accounting::ACCOUNT>();
    for (auto [code, opening] : std::vector<std::pair<const char*, double>>{
             {"CASH", 5000}, {"TEA", 0}, {"PHONE", 0}, {"RENT", 100}}) {
      test::add(*a, {{"ACISNO", Usual(code)},
                     {"ACNAME", Usual(std::string("ACCOUNT ") + code)},
                     {"ACSCISNO", Usual(9L)},
                     {"ACOPBAL", Usual(opening)},
                     {"ACCURBAL", Usual(opening)}});
    }
    a->CLOSE();
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    util::working_dates() = saved_;
    AccountingTables::TearDown();
  }
  void store(const DailyTemplate& t) {
    auto h = accounting::masters::open_master_table("DLYEXHDR", "DLY_NO");
    test::add(*h, {{"DLYENTRYNO", Usual(static_cast<double>(t.number))},
                   {"DLYENTRYDT", Usual(ymd(2024, 4, 1))},
                   {"DLYACISNO", Usual(t.account)},
                   {"DLYTOTAMT", Usual(t.total)},
                   {"DLYREMARK", Usual(t.remark)},
                   {"DLYCRDR", Usual(t.crdr)}});
    h->CLOSE();
    auto l = accounting::masters::open_master_table("DLYEXDTL", "DEX_NO");
    for (const TemplateLine& x : t.lines)
      test::add(*l, {{"EXENTRYNO", Usual(static_cast<double>(t.number))},
                     {"EXACISNO", Usual(x.account)},
                     {"EXAMOUNT", Usual(x.amount)},
                     {"EXREMARK", Usual(x.remark)}});
    l->CLOSE();
  }
  // Series, number, date and reference of every voucher header.
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    data::OpenedTable<data::accounting::VHEADER> h;
    for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
      if (!h->DELETED())
        out.push_back(test::text(*h, "VHVTSERIES") + test::text(*h, "VHNO") + " " +
                      h->FIELDGET(Usual("VHDATE")).as_date().dtos() + " " + util::trim(test::text(*h, "VHREFVNO")));
    return out;
  }
  std::size_t ledger_lines() {
    data::OpenedTable<data::accounting::GRLEDGER> g;
    std::size_t n = 0;
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) n += g->DELETED() ? 0 : 1;
    return n;
  }
  double balance(const char* code) {
    data::OpenedTable<data::accounting::ACCOUNT> a({.order = Usual("AC_SR")});
    return a->SEEK(Usual(data::accounting::padded(code, 7))) ? test::number(*a, "ACCURBAL") : -1e9;
  }
  util::WorkingDates saved_;
};

TEST_F(DailyBooks, MonthlyVouchersNumberOnInTheSeriesAndMoveTheBalances) {
  store(three_lines());
  // The series' last voucher is 000041.
  {
    data::OpenedTable<data::accounting::VHEADER> h;
    test::add(*h, {{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000041")}, {"VHDATE", Usual(ymd(2024, 4, 2))}});
  }
  GenerationRequest r;
  r.series = "JV ";
  r.basis = "M";
  r.day = 31;
  r.months = financial_year_months(ymd(2024, 4, 1));
  for (std::size_t i = 3; i < r.months.size(); ++i) r.months[i].ticked = false;  // April to June
  const GenerationResult done = generate_vouchers(57, r);
  ASSERT_FALSE(done.refused) << done.refused.message;
  EXPECT_EQ(done.failure, "");
  EXPECT_EQ(done.written, (std::vector<std::string>{"JV -000042", "JV -000043", "JV -000044"}));
  EXPECT_EQ(headers(), (std::vector<std::string>{"JV 000041 20240402 ", "JV 000042 20240430 ACV-000057",
                                                 "JV 000043 20240531 ACV-000057", "JV 000044 20240629 ACV-000057"}));
  EXPECT_DOUBLE_EQ(balance("CASH"), 5000 + 3 * 600);
  EXPECT_DOUBLE_EQ(balance("TEA"), -300);
  EXPECT_DOUBLE_EQ(balance("RENT"), 100 - 900);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // A second press writes a second set under the next numbers.
  ASSERT_TRUE(generate_vouchers(57, r).failure.empty());
  EXPECT_EQ(headers().size(), 7u);
  EXPECT_EQ(headers().back().substr(0, 9), "JV 000047");
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(DailyBooks, ATypedAmountOverADailyRangeBalancesEveryVoucher) {
  store(three_lines(8));
  const GenerationResult done = generate_vouchers(8, daily(ymd(2024, 8, 12), ymd(2024, 8, 18), 1000));
  ASSERT_FALSE(done.refused) << done.refused.message;
  // 15/08 and the Sunday are left out.
  EXPECT_EQ(done.written.size(), 5u);
  EXPECT_EQ(ledger_lines(), 20u);
  EXPECT_DOUBLE_EQ(balance("CASH"), 5000 + 5 * 1000);
  EXPECT_DOUBLE_EQ(balance("TEA"), -5 * 166);
  EXPECT_DOUBLE_EQ(balance("PHONE"), -5 * 333);
  EXPECT_DOUBLE_EQ(balance("RENT"), 100 - 5 * 501);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(DailyBooks, ARefusedRunOrAnUnknownAccountWritesNothing) {
  store(three_lines(1));
  DailyTemplate unknown = three_lines(2);
  unknown.lines[1].account = "NOSUCH";
  store(unknown);
  store(DailyTemplate{3, "CASH", 0, "", "C", {}});
  struct Case {
    const char* what;
    long number;
    GenerationRequest r;
    std::string message;
  };
  GenerationRequest no_type = daily(ymd(2024, 7, 1), ymd(2024, 7, 5));
  no_type.series = "";
  const Case cases[] = {
      {"no voucher type", 1, no_type, "Select Voucher Type"},
      {"a reversed range", 1, daily(ymd(2024, 7, 5), ymd(2024, 7, 1)), "Invalid Date Range"},
      {"no such template", 99, daily(ymd(2024, 7, 1), ymd(2024, 7, 5)), "Template No. 99 Not Found"},
      {"a template without lines", 3, daily(ymd(2024, 7, 1), ymd(2024, 7, 5)), "Template Has No Lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GenerationResult done = generate_vouchers(c.number, c.r);
    EXPECT_EQ(done.refused.message, c.message);
    EXPECT_TRUE(done.written.empty());
  }
  const GenerationResult bad = generate_vouchers(2, daily(ymd(2024, 7, 1), ymd(2024, 7, 5)));
  EXPECT_TRUE(bad.written.empty());
  EXPECT_NE(bad.failure.find("NOSUCH Not Found in Account Master"), std::string::npos) << bad.failure;
  EXPECT_TRUE(headers().empty());
  EXPECT_EQ(ledger_lines(), 0u);
  EXPECT_DOUBLE_EQ(balance("CASH"), 5000);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(DailyBooks, AnAccountInUseElsewhereWritesNoneOfTheRunsVouchers) {
  store(three_lines(4));
  {
    // Another station holds the PHONE account (record 3) all along.
    test::OtherStation other(folder_.path("ACCOUNT.DBF"), 3);
    ASSERT_TRUE(other.holding());
    const GenerationResult done = generate_vouchers(4, daily(ymd(2024, 7, 1), ymd(2024, 7, 3)));
    EXPECT_TRUE(done.written.empty());
    EXPECT_NE(done.failure.find("01/07/24"), std::string::npos) << done.failure;
  }
  EXPECT_TRUE(headers().empty());
  EXPECT_EQ(ledger_lines(), 0u);
  EXPECT_DOUBLE_EQ(balance("CASH"), 5000);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // Free again: the same run goes through.
  EXPECT_EQ(generate_vouchers(4, daily(ymd(2024, 7, 1), ymd(2024, 7, 3))).written.size(), 3u);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(DailyBooks, ATemplateOf127LinesMakesVouchersOf128Lines) {
  DailyTemplate t{5, "CASH", 127, "", "D", std::vector<TemplateLine>(127, TemplateLine{"TEA", 1, "Tea"})};
  store(t);
  const GenerationResult done = generate_vouchers(5, daily(ymd(2024, 7, 1), ymd(2024, 7, 2)));
  ASSERT_TRUE(done.failure.empty()) << done.failure;
  EXPECT_EQ(done.written.size(), 2u);
  EXPECT_EQ(ledger_lines(), 256u);
  EXPECT_DOUBLE_EQ(balance("CASH"), 5000 - 254);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// Two stations write vouchers of one series from one template at once.
TEST_F(DailyBooks, TwoProcessesGeneratingOneSeriesGetDistinctNumbers) {
  store(three_lines(6));
  data::GLOBALCLOSE();
  auto worker = [](int first_day) {
    int rc = 0;
    // A station waits between tries of a lock as the program does.
    data::server_services().lock_pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    try {
      if (!data::GLOBALOPEN()) rc = 2;
      const GenerationResult done =
          generate_vouchers(6, daily(ymd(2024, 7, first_day), ymd(2024, 7, first_day + 12)));
      if (done.refused || !done.failure.empty() || done.written.size() != 12) {
        std::fprintf(stderr, "station %d: %s%s (%zu written)\n", first_day, done.refused.message.c_str(),
                     done.failure.c_str(), done.written.size());
        rc = 3;
      }
      data::GLOBALCLOSE();
    } catch (...) {
      rc = 4;
    }
    ::_exit(rc);
  };
  const pid_t a = ::fork();
  if (a == 0) worker(1);
  const pid_t b = ::fork();
  if (b == 0) worker(15);
  int status_a = 0, status_b = 0;
  ::waitpid(a, &status_a, 0);
  ::waitpid(b, &status_b, 0);
  ASSERT_TRUE(data::GLOBALOPEN());
  EXPECT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0) << status_a;
  EXPECT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0) << status_b;
  const std::vector<std::string> h = headers();
  std::set<std::string> numbers;
  for (const std::string& x : h) numbers.insert(x.substr(0, 9));
  EXPECT_EQ(h.size(), 24u);
  EXPECT_EQ(numbers.size(), h.size());
  EXPECT_EQ(ledger_lines(), 96u);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
