// The statement schedule lines: one schedule's block and the walk down its
// sub-schedules on a small company, read back from the line server.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounting/finals/schedlines.h"
#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace quim::accounting::finals {
namespace {

using data::accounting::ACCOUNT;
using data::accounting::SCHEDULE;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// A run's figures by hand: account amounts by code, own and rolled totals
// by schedule.
struct HandFigures {
  std::map<std::string, double> accounts;
  std::map<long, double> own, rolled;

  RunFigures figures() const {
    RunFigures f;
    f.account = [this](ACCOUNT& a) {
      auto it = accounts.find(util::trim(data::accounting::text_at(a, "ACISNO")));
      return it == accounts.end() ? 0.0 : it->second;
    };
    f.own = [this](long n) {
      auto it = own.find(n);
      return it == own.end() ? 0.0 : it->second;
    };
    f.rolled = [this](long n) {
      auto it = rolled.find(n);
      return it == rolled.end() ? 0.0 : it->second;
    };
    return f;
  }
};

// One line as the readers see it: texts trimmed, the numbers behind the
// amounts.
struct Seen {
  std::string schedule, text, amount, total, account;
  int sign = 0;
  std::optional<double> amount_value, total_value;
};

// An amount column's text; a column left unwritten reads as blanks.
std::string shown(const std::string& text) { return util::trim(text).empty() ? std::string() : util::rtrim(text); }

std::vector<Seen> read(SCACARRAYSERVER& s) {
  std::vector<Seen> out;
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    const StatementLine l = s.line();
    out.push_back({util::trim(l.schedule), util::rtrim(l.text), shown(l.amount.text), shown(l.total.text), util::trim(l.account),
                   l.sign, l.amount.value, l.total.value});
  }
  return out;
}

std::string dump(const std::vector<Seen>& lines) {
  std::string s;
  for (const Seen& l : lines)
    s += "[" + l.schedule + "|" + l.text + "|" + l.amount + "|" + l.total + "|" + l.account + "|" +
         std::to_string(l.sign) + "]\n";
  return s;
}

class ScheduleLines : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "CLDTL"});
    settings_.set("CLSTKSNO", Usual(15L));
    settings_.set("OPSTKSNO", Usual(16L));
    settings_.set("STARTFY", Usual(d(2024, 4, 1)));
  }

  void schedule(long number, const char* name, long master, bool detail) {
    // The shared columns hold figures of some other run: the walk must not
    // read them.
    folder_.rows<SCHEDULE>({{{"SCISNO", Usual(number)}, {"SCNAME", Usual(name)}, {"SCMISNO", Usual(master)},
                             {"SCSDFLAG", Usual(detail)}, {"SCREPBAL", Usual(12345.0)},
                             {"SCCURBAL", Usual(-54321.0)}}});
  }
  void account(const char* code, const char* name, long schedule, const char* station = "", double opening = 0) {
    folder_.rows<ACCOUNT>({{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)},
                           {"ACSTATION", Usual(station)}, {"ACSCISNO", Usual(schedule)},
                           {"ACOPBAL", Usual(opening)}}});
  }
  void stock_row(Date date, const char* code, double value) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CLDTL"), data::unopened()), {});
    ASSERT_TRUE(t);
    test::add(*t, {{"ACDATE", Usual(date)}, {"ACISNO", Usual(code)}, {"ACBAL", Usual(value)}});
  }

  std::vector<Seen> walk(long number, const char* code, const char* output, Date stock_date = {},
                         double stock_value = 0, Date opening_from = {}) {
    auto sc = open<SCHEDULE>("SC_SC");
    EXPECT_TRUE(sc && sc->USED());
    SCACARRAYSERVER lines;
    const RunFigures f = figures_.figures();
    EXPECT_TRUE(SCRTPRINTWIN(*sc, number, code, f, lines, stock_date, stock_value, output, opening_from));
    EXPECT_EQ(util::trim(sc->INDEXKEY()), "SCMISNO");
    return read(lines);
  }

  HandFigures figures_;
};

// The worked case: a detailed top-level schedule without sub-schedules and
// accounts of 500, 300 and -50.
class WorkedSchedule : public ScheduleLines {
 protected:
  void SetUp() override {
    ScheduleLines::SetUp();
    schedule(2, "SALES", 0, true);
    account("A", "ALPHA TRADERS", 2, "PUNE");
    account("B", "BETA STORES", 2);
    account("C", "CITY RETURNS", 2);
    account("Z", "ZERO PARTY", 2);
    figures_.accounts = {{"A", 500}, {"B", 300}, {"C", -50}, {"Z", 0}};
    figures_.own = {{2, 750}};
    figures_.rolled = {{2, 750}};
  }
};

TEST_F(WorkedSchedule, OnPaperTheLessGroupFollowsAndTheRuleAndTotalClose) {
  const auto l = walk(2, "P", "G");
  ASSERT_EQ(l.size(), 9u) << dump(l);
  EXPECT_EQ(l[0].schedule, "2");
  EXPECT_EQ(l[0].text, "  SALES");
  EXPECT_EQ(l[0].amount, "");
  EXPECT_EQ(l[0].total, "");
  EXPECT_EQ(l[1].text, "    ALPHA TRADERS, PUNE");
  EXPECT_EQ(l[1].amount, "500.00");
  EXPECT_EQ(l[1].account, "A");
  EXPECT_EQ(l[1].sign, 1);
  EXPECT_EQ(l[2].text, "    BETA STORES");
  EXPECT_EQ(l[2].amount, "300.00");
  EXPECT_EQ(l[2].sign, 1);
  EXPECT_EQ(l[3].text + l[3].amount + l[3].total, "");
  EXPECT_EQ(l[3].sign, 0);
  EXPECT_EQ(l[4].text, "Less:");
  EXPECT_EQ(l[5].text, "    CITY RETURNS");
  EXPECT_EQ(l[5].amount, "           50.00");
  EXPECT_EQ(l[5].sign, -1);
  EXPECT_EQ(l[5].amount_value, 50.0);
  EXPECT_EQ(l[6].amount, kRule);
  EXPECT_EQ(l[7].total, "       750.00");
  EXPECT_EQ(l[7].total_value, 750.0);
  EXPECT_EQ(l[7].amount, "");
  EXPECT_EQ(l[8].text + l[8].amount + l[8].total, "");
  for (std::size_t i = 1; i < l.size(); ++i) EXPECT_EQ(l[i].schedule, "") << i;
  for (const Seen& s : l) EXPECT_NE(s.account, "Z");  // a zero amount never gets a line
}

TEST_F(WorkedSchedule, OnScreenTheHeaderCarriesTheTotalAndNoRuleIsWritten) {
  const auto l = walk(2, "P", "D");
  ASSERT_EQ(l.size(), 7u) << dump(l);
  EXPECT_EQ(l[0].total, "       750.00");
  EXPECT_EQ(l[4].text, "Less:");
  EXPECT_EQ(l[5].account, "C");
  for (const Seen& s : l) EXPECT_NE(s.amount, kRule);
  EXPECT_EQ(l[6].text + l[6].amount + l[6].total, "");
}

TEST_F(ScheduleLines, TheGroupsFollowTheLargerSideAndEqualSidesPutTheDebitsFirst) {
  struct Case {
    const char* what;
    std::map<std::string, double> amounts;
    std::vector<std::string> main, less;
  } cases[] = {
      {"all debits", {{"A", -10}, {"B", -20}}, {"A", "B"}, {}},
      {"credits larger", {{"A", 30}, {"B", -20}}, {"A"}, {"B"}},
      {"debits larger", {{"A", 10}, {"B", -20}, {"C", 5}}, {"B"}, {"A", "C"}},
      {"equal sides", {{"A", 20}, {"B", -20}}, {"B"}, {"A"}},
  };
  schedule(3, "MIXED", 0, true);
  account("A", "ALPHA", 3);
  account("B", "BETA", 3);
  account("C", "GAMMA", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    figures_.accounts = c.amounts;
    figures_.own = {{3, 1}};
    const auto l = walk(3, "P", "G");
    std::vector<std::string> main, less;
    for (const Seen& s : l)
      if (s.sign == 1) main.push_back(s.account);
      else if (s.sign == -1) less.push_back(s.account);
    EXPECT_EQ(main, c.main) << dump(l);
    EXPECT_EQ(less, c.less) << dump(l);
    bool has_less = false;
    for (const Seen& s : l) has_less = has_less || s.text == "Less:";
    EXPECT_EQ(has_less, !c.less.empty());
  }
}

TEST_F(ScheduleLines, ANonDetailedTopScheduleIsOneLineWhateverTheOutput) {
  schedule(4, "CAPITAL", 0, false);
  schedule(5, "RESERVES", 4, true);
  account("K", "OWNER", 4);
  figures_.accounts = {{"K", -100}};
  figures_.own = {{4, -100}, {5, -50}};
  figures_.rolled = {{4, -150}, {5, -50}};
  for (const char* output : {"D", "P", "G"}) {
    SCOPED_TRACE(output);
    const auto l = walk(4, "B", output);
    ASSERT_EQ(l.size(), 1u) << dump(l);
    EXPECT_EQ(l[0].schedule, "4");
    EXPECT_EQ(l[0].total, "       150.00");
    EXPECT_EQ(l[0].amount, "");
  }
  // Schedule number 1 carries no indent.
  schedule(1, "INCOME", 0, false);
  figures_.rolled[1] = 10;
  EXPECT_EQ(walk(1, "P", "G").at(0).text, "INCOME");
}

// A top schedule with a detailed sub-schedule, a plain one, one whose
// rolled-up balance is zero (left out with what is under it).
class ScheduleTree : public ScheduleLines {
 protected:
  void SetUp() override {
    ScheduleLines::SetUp();
    schedule(10, "ASSETS", 0, true);
    schedule(11, "DEBTORS", 10, true);
    schedule(12, "CASH", 10, false);
    schedule(13, "IDLE", 10, true);
    schedule(14, "UNDER IDLE", 13, false);
    account("M", "MACHINE", 10);
    account("D1", "DEBTOR ONE", 11);
    account("D2", "DEBTOR TWO", 11);
    account("H", "HAND CASH", 12);
    account("U", "UNDER", 14);
    figures_.accounts = {{"M", -1000}, {"D1", -200}, {"D2", -100}, {"H", -40}, {"U", -5}};
    figures_.own = {{10, -1000}, {11, -300}, {12, -40}, {13, 0}, {14, -5}};
    figures_.rolled = {{10, -1340}, {11, -300}, {12, -40}, {13, 0}, {14, -5}};
  }
};

TEST_F(ScheduleTree, TheWalkGoesDepthFirstAndClosesWithTheWholeBalance) {
  const auto l = walk(10, "B", "G");
  std::vector<std::string> heads;
  for (const Seen& s : l)
    if (!s.schedule.empty()) heads.push_back(s.schedule);
  EXPECT_EQ(heads, (std::vector<std::string>{"10", "11", "12"})) << dump(l);
  // The plain sub-schedule is one line with its balance in AMT.
  for (const Seen& s : l)
    if (s.schedule == "12") {
      EXPECT_EQ(s.amount, "        40.00");
      EXPECT_EQ(s.total, "");
    }
  for (const Seen& s : l) EXPECT_NE(s.account, "H");
  for (const Seen& s : l) EXPECT_NE(s.account, "U");
  // The own total of the top schedule in AMT, then at the end its total
  // with every schedule below it in TOTAMT, then an empty line.
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[l.size() - 2].total, "      1340.00");
  EXPECT_EQ(l.back().text + l.back().amount + l.back().total, "");
  int own_total = -1;
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i].amount == "      1000.00") own_total = static_cast<int>(i);
  EXPECT_GT(own_total, 0);
  EXPECT_EQ(l[static_cast<std::size_t>(own_total) - 1].amount, kRule);
}

TEST_F(ScheduleTree, OnScreenADetailedSubScheduleShowsItsSignAgainstItsMaster) {
  struct Case {
    double master, sub;
    const char* shown;
  } cases[] = {
      {-1340, -300, "       300.00"},  // both 0 or less
      {1340, 300, "       300.00"},    // both above 0
      {1340, -300, "      -300.00"},   // other sides
      {-1340, 300, "      -300.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    figures_.rolled[10] = c.master;
    figures_.rolled[11] = c.sub;
    const auto l = walk(10, "B", "D");
    bool seen = false;
    for (const Seen& s : l)
      if (s.schedule == "11") {
        seen = true;
        EXPECT_EQ(s.amount, c.shown);
        EXPECT_EQ(s.total, "");
      }
    EXPECT_TRUE(seen) << dump(l);
    // The closing line of the walk is written with TOTAMT empty on screen.
    for (const Seen& s : l) EXPECT_NE(s.amount, kRule);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2].total, "");
  }
}

TEST_F(ScheduleLines, AMasterChainThatComesBackOnItselfEnds) {
  // 21 and 22 are each other's master.
  schedule(21, "LOOP ONE", 22, true);
  schedule(22, "LOOP TWO", 21, true);
  account("L", "LOOPED", 22);
  figures_.accounts = {{"L", 10}};
  figures_.own = {{22, 10}};
  figures_.rolled = {{21, 10}, {22, 10}};
  const auto l = walk(21, "B", "G");
  int heads21 = 0, heads22 = 0;
  for (const Seen& s : l) {
    heads21 += s.schedule == "21";
    heads22 += s.schedule == "22";
  }
  EXPECT_EQ(heads21, 1) << dump(l);
  EXPECT_EQ(heads22, 1) << dump(l);
  // A schedule that is not there yields nothing.
  EXPECT_TRUE(walk(99, "B", "G").empty());
}

TEST_F(ScheduleLines, UnderTheClosingStockOnABalanceSheetTheAmountsTurnOver) {
  schedule(15, "CLOSING STOCK", 0, true);
  schedule(17, "STOCK IN TRANSIT", 15, true);
  account("X", "GOODS AT SEA", 17);
  account("Y", "GOODS ON ROAD", 17);
  // Sides of one size: the side at or below zero leads, so turning the
  // amounts over moves the accounts between the groups.
  figures_.accounts = {{"X", 40}, {"Y", -40}};
  figures_.own = {{17, 0.01}};
  figures_.rolled = {{17, 0.01}};
  auto signs = [&](const char* code) {
    std::map<std::string, int> s;
    for (const Seen& l : walk(17, code, "G"))
      if (!l.account.empty()) s[l.account] = l.sign;
    return s;
  };
  EXPECT_EQ(signs("P"), (std::map<std::string, int>{{"Y", 1}, {"X", -1}}));
  EXPECT_EQ(signs("B"), (std::map<std::string, int>{{"X", 1}, {"Y", -1}}));
  EXPECT_EQ(signs(""), signs("B"));  // no code is a balance sheet's
}

// The two stock schedules list the stock accounts (those of the opening
// stock schedule) with their CLDTL values; their totals are the values the
// caller gives.
class StockSchedules : public ScheduleLines {
 protected:
  void SetUp() override {
    ScheduleLines::SetUp();
    schedule(15, "CLOSING STOCK", 0, true);
    schedule(16, "OPENING STOCK", 0, true);
    account("S1", "RAW MATERIAL", 16, "", -400);
    account("S2", "FINISHED GOODS", 16, "", -100);
    account("S3", "PACKING", 16, "", 0);
    stock_row(d(2025, 3, 31), "S1", -700);
    stock_row(d(2025, 3, 31), "S3", -30);
    stock_row(d(2024, 3, 31), "S1", -999);  // the day before the year: the opening balance counts
    stock_row(d(2024, 5, 31), "S2", -120);
    stock_row(d(2024, 6, 30), "S1", -450);
    // Its own balance and the ledger play no part.
    figures_.accounts = {{"S1", 5}, {"S2", 5}};
  }
  std::map<std::string, std::string> stock_lines(const std::vector<Seen>& l) {
    std::map<std::string, std::string> s;
    for (const Seen& x : l)
      if (!x.account.empty()) s[x.account] = x.amount;
    return s;
  }
};

TEST_F(StockSchedules, TheClosingStockShowsTheRowsOfTheStockDate) {
  const auto l = walk(15, "B", "G", d(2025, 3, 31), 730);
  EXPECT_EQ(stock_lines(l),
            (std::map<std::string, std::string>{{"S1", "       700.00"}, {"S3", "        30.00"}}))
      << dump(l);
  // Name order: PACKING before RAW MATERIAL.
  std::vector<std::string> order;
  for (const Seen& x : l)
    if (!x.account.empty()) order.push_back(x.account);
  EXPECT_EQ(order, (std::vector<std::string>{"S3", "S1"}));
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[l.size() - 3].amount, kRule);
  EXPECT_EQ(l[l.size() - 2].total, "       730.00");  // a top leaf: the stock value as its total
  // On screen the header carries the stock value.
  EXPECT_EQ(walk(15, "B", "D", d(2025, 3, 31), 730).at(0).total, "       730.00");
}

TEST_F(StockSchedules, TheOpeningStockLinesAddUpToTheOpeningStock) {
  struct Case {
    const char* what;
    Date from;
    std::map<std::string, std::string> lines;
    double total;
  } cases[] = {
      // From the year's start: each account's opening balance.
      {"year start", d(2024, 4, 1), {{"S1", "       400.00"}, {"S2", "       100.00"}}, 500},
      // Later: the row of the day before, else the latest earlier row.
      {"later", d(2024, 7, 1), {{"S1", "       450.00"}, {"S2", "       120.00"}}, 570},
      // Between: S1's row of the day before the year, S2's opening balance.
      {"between", d(2024, 5, 1), {{"S1", "       999.00"}, {"S2", "       100.00"}}, 1099},
  };
  auto stock_rows = [] {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CLDTL"), data::unopened()), {});
    return t ? t->LASTREC() : std::int64_t{-1};
  };
  const auto rows_before = stock_rows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto l = walk(16, "T", "G", d(2025, 3, 31), c.total, c.from);
    EXPECT_EQ(stock_rows(), rows_before);  // looking back writes no row
    EXPECT_EQ(stock_lines(l), c.lines) << dump(l);
    double sum = 0;
    for (const Seen& x : l)
      if (!x.account.empty()) sum += x.amount_value.value_or(0);
    EXPECT_DOUBLE_EQ(sum, c.total);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2].total_value, c.total);
  }
}

TEST_F(ScheduleLines, AmountsTooWideShowStarsAndKeepTheirNumber) {
  schedule(6, "HUGE", 0, true);
  account("G", "GIANT", 6);
  figures_.accounts = {{"G", 12345678901.5}};
  figures_.own = {{6, 12345678901.5}};
  const auto l = walk(6, "P", "G");
  ASSERT_EQ(l.size(), 5u) << dump(l);
  EXPECT_EQ(l[1].amount, "12345678901.50");  // the plain form fits its column
  EXPECT_EQ(l[3].total, std::string(13, '*'));
  EXPECT_EQ(l[3].total_value, 12345678901.5);
}

}  // namespace
}  // namespace quim::accounting::finals

namespace quim::accounting::finals {
namespace {

// Every top schedule of the sample company walked from its balances at
// the year end: the account lines of each detailed block come to the
// schedule's own total (the main group less the "Less:" group), and the
// walk's closing line to its whole balance.
TEST(SampleScheduleLines, EachBlockComesToItsOwnTotal) {
  test::TempDir prog("schedlines_sample");
  const sample::Summary written = test::write_program_sample(prog.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string folder = prog.path() + "/" + sample::kSampleAlias + "/";
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder};
  data::accounting::register_accounting_tables();
  test::ReportSettings settings;
  settings["CLSTKSNO"] = Usual(15L);
  settings["OPSTKSNO"] = Usual(14L);
  settings["STARTFY"] = Usual(d(2025, 4, 1));
  data::OpenedTable<ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.access = data::Access::ReadOnly, .order = Usual("GL_DV")});
  data::OpenedTable<SCHEDULE> schedules({.access = data::Access::ReadOnly, .order = Usual("SC_SC")});
  ASSERT_TRUE(accounts && ledger && schedules);
  const trialbal::BalanceSnapshot snap =
      trialbal::balances_as_on(d(2026, 3, 31), *accounts, *ledger, schedules.get(), 15, 14);
  const RunFigures f = figures_of(snap);
  int walked = 0, blocks = 0;
  for (const auto& [number, info] : snap.schedules) {
    if (info.master != 0 || number == 14 || number == 15 || snap.rolled_total(number) == 0) continue;
    SCOPED_TRACE(number);
    SCACARRAYSERVER lines;
    ASSERT_TRUE(SCRTPRINTWIN(*schedules, number, info.code, f, lines, d(2026, 3, 31), 0, "G"));
    ++walked;
    const auto l = read(lines);
    ASSERT_FALSE(l.empty());
    std::set<std::string> heads;
    long block = 0;
    double sum = 0;
    bool listed = false;
    auto close = [&] {
      if (block != 0 && listed) {
        ++blocks;
        EXPECT_NEAR(sum, std::fabs(snap.schedule_total(block)), 0.005) << "schedule " << block;
      }
    };
    for (const Seen& s : l) {
      if (!s.schedule.empty()) {
        close();
        EXPECT_TRUE(heads.insert(s.schedule).second) << "schedule " << s.schedule << " twice";
        block = std::stol(s.schedule);
        sum = 0;
        listed = false;
      } else if (s.sign != 0) {
        sum += s.sign * s.amount_value.value_or(0);
        listed = true;
      }
    }
    close();
    // A detailed schedule with walked sub-schedules closes with its whole
    // balance; a plain one carries it on its header line.
    const double whole = std::fabs(snap.rolled_total(number));
    const bool on_header = l.size() == 1;
    const Seen& last = on_header ? l.front() : l[l.size() - 2];
    if (on_header || !last.total.empty()) {
      EXPECT_NEAR(last.total_value.value_or(-1), whole, 0.005) << dump(l);
    }
  }
  EXPECT_GT(walked, 3);
  EXPECT_GT(blocks, 3);
}

}  // namespace
}  // namespace quim::accounting::finals
