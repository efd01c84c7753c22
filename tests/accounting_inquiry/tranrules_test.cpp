// The transaction inquiry's rules without a window: which lines an inquiry
// lists, where their money went by contra account and schedule, and the
// daily balances and monthly totals of its summary views.
#include "accounting/inquiry/tranrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data_accounting/accounting_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::inquiry;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// ---------------------------------------------------------------- the filter

struct FilterCase {
  const char* what;
  TranConditions c;
  const char* account;  // the inquiry's account
  LineFacts line;
  const char* narration;
  bool passes;
};

TranConditions with(std::function<void(TranConditions&)> f) {
  TranConditions c;
  f(c);
  return c;
}

LineFacts line(const char* account, Date date, const char* series, const char* voucher, double amount,
               const char* ref = "") {
  return LineFacts{account, date, series, voucher, ref, amount};
}

TEST(TransactionFilter, ATableOfConditions) {
  const LineFacts debit500 = line("PARTY  ", d(2024, 5, 10), "JV ", "000012", -500, "inv/42 ");
  const LineFacts credit500 = line("PARTY  ", d(2024, 5, 10), "JV ", "000012", 500);
  const LineFacts debit300 = line("PARTY  ", d(2024, 5, 10), "JV ", "000012", -300);
  const FilterCase cases[] = {
      {"all empty, no account: every line", {}, "", debit500, "", true},
      {"another account fails", {}, "OTHER", debit500, "", false},
      {"the account itself passes", {}, "PARTY", debit500, "", true},
      {"first date only: from that date on", with([](auto& c) { c.date1 = d(2024, 5, 10); }), "", debit500, "", true},
      {"first date only: a later bound fails", with([](auto& c) { c.date1 = d(2024, 5, 11); }), "", debit500, "",
       false},
      {"second date: up to it", with([](auto& c) { c.date2 = d(2024, 5, 9); }), "", debit500, "", false},
      {"reference in lower case with blanks", with([](auto& c) { c.ref1 = "  INV/42 "; c.first = "=="; }), "",
       debit500, "", true},
      {"narration in lower case, contained", with([](auto& c) { c.narration = "rent for"; }), "", debit500,
       "Being RENT FOR May", true},
      {"narration not contained", with([](auto& c) { c.narration = "salary"; }), "", debit500, "Being rent", false},
      {"narration with a quote is plain text", with([](auto& c) { c.narration = "o'neil\" + x"; }), "", debit500,
       "paid to O'NEIL\" + X and co", true},
      {"a debit bound of 0 is empty", with([](auto& c) { c.debit1 = 0; }), "", credit500, "", true},
      {"a debit bound passes only debits", with([](auto& c) { c.debit1 = 100; }), "", credit500, "", false},
      {"a debit range", with([](auto& c) { c.debit1 = 400; c.debit2 = 600; }), "", debit500, "", true},
      {"!= 500 debit lists credits", with([](auto& c) { c.first = "!="; c.debit1 = 500; }), "", credit500, "", true},
      {"!= 500 debit drops that debit", with([](auto& c) { c.first = "!="; c.debit1 = 500; }), "", debit500, "",
       false},
      {"!= 500 debit keeps other debits", with([](auto& c) { c.first = "!="; c.debit1 = 500; }), "", debit300, "",
       true},
      {"a debit and a credit bound list nothing", with([](auto& c) { c.debit1 = 1; c.credit1 = 1; }), "", debit500,
       "", false},
      {"series equal", with([](auto& c) { c.first = "=="; c.series1 = "JV "; }), "", debit500, "", true},
      {"series differs", with([](auto& c) { c.first = "=="; c.series1 = "DP "; }), "", debit500, "", false},
      {"voucher range as stored text", with([](auto& c) { c.vno1 = "000010"; c.vno2 = "000012"; }), "", debit500,
       "", true},
      {"voucher above the range", with([](auto& c) { c.vno2 = "000011"; }), "", debit500, "", false},
      {"!$ on the narration", with([](auto& c) { c.narration_op = "!$"; c.narration = "rent"; }), "", debit500,
       "salary", true},
  };
  for (const FilterCase& f : cases) {
    const std::string text = f.narration;
    EXPECT_EQ(line_passes(f.c, f.account, f.line, [&text] { return text; }), f.passes) << f.what;
  }
}

TEST(TransactionFilter, TheNarrationIsReadOnlyWhenAsked) {
  int asked = 0;
  const LineFacts l = line("PARTY  ", d(2024, 5, 10), "JV ", "000012", -500);
  EXPECT_TRUE(line_passes(TranConditions{}, "", l, [&asked] {
    ++asked;
    return std::string();
  }));
  EXPECT_EQ(asked, 0);
}

TEST(TransactionFilter, OneComparisonByKind) {
  EXPECT_TRUE(text_holds("$ ", "AB", "xxABxx"));
  EXPECT_FALSE(text_holds("!$", "AB", "xxABxx"));
  EXPECT_TRUE(text_holds(">=", "B", "C"));
  EXPECT_FALSE(text_holds("<=", "B", "C"));
  EXPECT_TRUE(text_holds("==", "JV", "JV "));  // trailing blanks do not count
  EXPECT_TRUE(date_holds("$ ", d(2024, 1, 1), d(2024, 1, 1)));
  EXPECT_TRUE(date_holds("!$", d(2024, 1, 1), d(2024, 1, 2)));
  EXPECT_TRUE(number_holds("==", 0, 123));  // empty bound
  EXPECT_TRUE(side_holds("<=", 500, true, 499.99));
  EXPECT_FALSE(side_holds("<=", 500, false, 10));
}

// ---------------------------------------------------------------- walk start

TEST(FlowWalk, StartsAtTheBoundOnlyForGreaterOrEqual) {
  TranConditions c;
  c.date1 = d(2024, 5, 1);
  WalkStart w = classified_walk_start(c, false, "");
  EXPECT_EQ(w.order, "GL_DV");
  EXPECT_EQ(w.key, "20240501");
  EXPECT_FALSE(w.top);
  c.first = "<=";
  w = classified_walk_start(c, false, "");
  EXPECT_TRUE(w.top);
  c.first = "==";
  c.series1 = "JV ";
  c.vno1 = "000007";
  w = classified_walk_start(c, false, "");
  EXPECT_EQ(w.order, "GL_SR");
  EXPECT_EQ(w.key, "JV 000007");
  w = classified_walk_start(c, true, "PARTY");
  EXPECT_EQ(w.order, "GL_AC");
  EXPECT_EQ(w.key, "PARTY  20240501");
  c.first = "!=";
  w = classified_walk_start(c, true, "PARTY");
  EXPECT_EQ(w.key, "PARTY  ");
}

// ---------------------------------------------------------------- flow totals

class FlowTotalsTest : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE"});
    folder_.rows<data::accounting::SCHEDULE>({{{"SCISNO", Usual(10L)}, {"SCNAME", Usual("DEBTORS")}},
                                               {{"SCISNO", Usual(20L)}, {"SCNAME", Usual("EXPENSES")}},
                                               {{"SCISNO", Usual(30L)}, {"SCNAME", Usual("CASH AND BANK")}}});
    auto account = [](const char* code, const char* name, long schedule) {
      return test::Values{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACSCISNO", Usual(schedule)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({account("PARTY", "ASHA MEDICALS", 10), account("OTHER", "zenith", 10),
                                              account("RENT", "RENT", 20), account("POWER", "POWER", 20),
                                              account("CASH", "CASH", 30)});
  }
  void post(const char* series, const char* no, const char* item, const char* account, Date date, double amount) {
    folder_.rows<data::accounting::GRLEDGER>({{{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(no)},
                                                {"GLISNO", Usual(item)}, {"GLDATE", Usual(date)},
                                                {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}}});
  }
  FlowTotals flows(const char* inquired, TranConditions c = {}) {
    auto g = open<data::accounting::GRLEDGER>("GL_DV");
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    auto s = open<data::accounting::SCHEDULE>("SC_SR");
    data::accounting::GRLEDGER* gp = g.get();
    const std::string code = inquired;
    FlowTotals t = classified_totals(*g, *a, s.get(), classified_walk_start(c, false, code),
                                     [gp, c, code] { return line_passes(c, code, *gp); }, "CASH", code);
    g->CLOSE();
    a->CLOSE();
    s->CLOSE();
    return t;
  }
  static std::map<std::string, std::pair<double, double>> by_name(const std::vector<FlowRow>& rows) {
    std::map<std::string, std::pair<double, double>> m;
    for (const FlowRow& r : rows) m[util::rtrim(r.name)] = {r.debit, r.credit};
    return m;
  }
};

TEST_F(FlowTotalsTest, AVoucherSplitsTheInquiredLineOverItsOtherSide) {
  // Debit 100 to the party against credits of 60 and 40.
  post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 5, 1), -100);
  post("JV ", "000001", "\x80\x81", "RENT", d(2024, 5, 1), 60);
  post("JV ", "000001", "\x80\x82", "POWER", d(2024, 5, 1), 40);
  // A credit of 150 against debits of 100 and 50.
  post("JV ", "000002", "\x80\x80", "RENT", d(2024, 5, 2), -100);
  post("JV ", "000002", "\x80\x81", "POWER", d(2024, 5, 2), -50);
  post("JV ", "000002", "\x80\x82", "PARTY", d(2024, 5, 2), 150);
  // The other side covers only 30 of a debit of 80: the rest stays out.
  post("JV ", "000003", "\x80\x80", "PARTY", d(2024, 5, 3), -80);
  post("JV ", "000003", "\x80\x81", "RENT", d(2024, 5, 3), 30);
  // An opening-bill line (voucher number beginning with a blank).
  post("1SA", " 00001", "\x80\x80", "PARTY", d(2024, 4, 1), -999);
  const FlowTotals t = flows("PARTY");
  const auto m = by_name(t.accounts);
  ASSERT_EQ(m.size(), 2u);  // no cash row
  EXPECT_DOUBLE_EQ(m.at("RENT").first, 90);
  EXPECT_DOUBLE_EQ(m.at("RENT").second, 100);
  EXPECT_DOUBLE_EQ(m.at("POWER").first, 40);
  EXPECT_DOUBLE_EQ(m.at("POWER").second, 50);
  EXPECT_DOUBLE_EQ(t.debit, 130);
  EXPECT_DOUBLE_EQ(t.credit, 150);
  // By schedule: both contras are of another schedule, summed under its name.
  ASSERT_EQ(t.schedules.size(), 1u);
  EXPECT_EQ(util::rtrim(t.schedules[0].name), "EXPENSES");
}

TEST_F(FlowTotalsTest, TheCashBookCountsUnderCashAndTheCashLineUnderItsAccount) {
  // A receipt from the party and a payment of rent; each account's line is
  // stored before its cash line, the day's pairs in one voucher.
  post("CB ", "240501", "\x80\x80", "PARTY", d(2024, 5, 1), 700);
  post("CB ", "240501", "\x80\x81", "CASH", d(2024, 5, 1), -700);
  post("CB ", "240501", "\x80\x82", "RENT", d(2024, 5, 1), -200);
  post("CB ", "240501", "\x80\x83", "CASH", d(2024, 5, 1), 200);
  const auto party = by_name(flows("PARTY").accounts);
  ASSERT_EQ(party.size(), 1u);
  EXPECT_DOUBLE_EQ(party.at("CASH").second, 700);  // the party's credit side
  const FlowTotals cash = flows("CASH");
  const auto m = by_name(cash.accounts);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_DOUBLE_EQ(m.at("ASHA MEDICALS").first, 700);  // the cash was debited
  EXPECT_DOUBLE_EQ(m.at("RENT").second, 200);
  // Rows sorted by name without regard to case; in the schedule view the
  // cash account's own schedule is empty of contras here.
  EXPECT_EQ(util::rtrim(cash.accounts[0].name), "ASHA MEDICALS");
}

TEST_F(FlowTotalsTest, OwnScheduleByNameOthersBySchedule) {
  post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 5, 1), -100);
  post("JV ", "000001", "\x80\x81", "OTHER", d(2024, 5, 1), 70);
  post("JV ", "000001", "\x80\x82", "RENT", d(2024, 5, 1), 30);
  const auto m = by_name(flows("PARTY").schedules);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_DOUBLE_EQ(m.at("zenith").first, 70);    // same schedule as the party: by name
  EXPECT_DOUBLE_EQ(m.at("EXPENSES").first, 30);  // another schedule: by its name
}

TEST_F(FlowTotalsTest, AMissingFirstVoucherStartsAtTheNextOne) {
  post("JV ", "000005", "\x80\x80", "PARTY", d(2024, 5, 1), -100);
  post("JV ", "000005", "\x80\x81", "RENT", d(2024, 5, 1), 100);
  TranConditions c;
  c.series1 = "JV ";
  c.vno1 = "000004";  // no such voucher: the walk starts at the next
  const auto m = by_name(flows("PARTY", c).accounts);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_DOUBLE_EQ(m.at("RENT").first, 100);
}

TEST_F(FlowTotalsTest, AnotherFirstComparisonStillFindsEarlierLines) {
  post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 4, 5), -100);
  post("JV ", "000001", "\x80\x81", "RENT", d(2024, 4, 5), 100);
  post("JV ", "000002", "\x80\x80", "PARTY", d(2024, 6, 5), -40);
  post("JV ", "000002", "\x80\x81", "POWER", d(2024, 6, 5), 40);
  TranConditions c;
  c.first = "!=";
  c.date1 = d(2024, 6, 5);
  const auto m = by_name(flows("PARTY", c).accounts);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_DOUBLE_EQ(m.at("RENT").first, 100);
}

// ---------------------------------------------------------------- daily and monthly

class DailyTest : public FlowTotalsTest {};

TEST_F(DailyTest, TheWorkedDayAndTheNextOpenAsThePartSays) {
  post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 5, 1), -1500);
  post("JV ", "000002", "\x80\x80", "PARTY", d(2024, 5, 2), 200);
  post("1SA", " 00001", "\x80\x80", "PARTY", d(2024, 5, 2), -7777);  // changes nothing
  auto g = open<data::accounting::GRLEDGER>("GL_DV");
  const DailyBalances b = daily_balances(*g, "PARTY", 1000, {}, {}, 'A');
  ASSERT_EQ(b.rows.size(), 2u);
  const auto first = daily_row_texts(b.rows[0]);
  EXPECT_EQ(first[0], "May  1,2024");
  EXPECT_EQ(first[1].size(), 21u);  // the mark and the whole balance
  EXPECT_EQ(first[1].substr(0, 5), "  *  ");
  EXPECT_EQ(util::trim(first[1].substr(5)), "1000.00 Cr");
  EXPECT_EQ(util::trim(first[2]), "1500.00");
  EXPECT_EQ(util::trim(first[3]), "0.00");
  EXPECT_EQ(util::trim(first[4]), "500.00 Dr");
  const auto second = daily_row_texts(b.rows[1]);  // opens at 500.00 Dr, stays a debit
  EXPECT_EQ(second[1].substr(0, 5), "     ");
  EXPECT_EQ(util::trim(second[1]), "500.00 Dr");
  EXPECT_DOUBLE_EQ(b.debit, 1500);
  EXPECT_DOUBLE_EQ(b.credit, 200);
  // Days before the first date carry the balance; a kind picks the days.
  const DailyBalances later = daily_balances(*g, "PARTY", 1000, d(2024, 5, 2), {}, 'A');
  ASSERT_EQ(later.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(later.rows[0].opening, -500);
  EXPECT_EQ(daily_balances(*g, "PARTY", 1000, {}, {}, 'D').rows.size(), 2u);
  EXPECT_EQ(daily_balances(*g, "PARTY", 1000, {}, {}, 'C').rows.size(), 0u);
  g->CLOSE();
}

TEST_F(DailyTest, MonthsRunThroughTheYearAndSkipLinesBeforeTheBooks) {
  post("JV ", "000001", "\x80\x80", "PARTY", d(2024, 4, 1), -10);
  post("JV ", "000002", "\x80\x80", "PARTY", d(2025, 3, 31), 20);
  post("JV ", "000003", "\x80\x80", "PARTY", d(2024, 3, 31), -99);  // before the books
  auto g = open<data::accounting::GRLEDGER>("GL_DV");
  const MonthlyTotals t = monthly_totals(*g, d(2024, 4, 1));
  g->CLOSE();
  EXPECT_DOUBLE_EQ(t.total_debit, 10);
  EXPECT_DOUBLE_EQ(t.total_credit, 20);
  const auto rows = monthly_rows(t, 4);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(util::rtrim(rows[0][0]), "April");
  EXPECT_EQ(rows[0][0].size(), 40u);
  EXPECT_EQ(util::trim(rows[0][1]), "10.00");
  EXPECT_EQ(util::rtrim(rows[11][0]), "March");
  EXPECT_EQ(util::trim(rows[11][2]), "20.00");
  // Nothing listed: twelve rows of zeros.
  for (const auto& r : monthly_rows(MonthlyTotals{}, 1)) EXPECT_EQ(util::trim(r[1]), "0.00");
}

}  // namespace
