// The schedule prints on a small company: a top schedule with its own
// accounts, one with sub-schedules, the closing-stock sign, stopping, the
// statement print, and a master cycle.
#include <gtest/gtest.h>

#include "accounting/edition/schedprint.h"
#include "data/accounting/account.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"

#include "data_accounting/accounting_support.h"
#include "support/company.h"

namespace {

using namespace quim;
using accounting::edition::TextReport;
using rt::Usual;

// The lines a report received; the printer codes are empty.
class Capture final : public TextReport {
 public:
  void QOUT(const std::string& t) override {
    lines.push_back(t);
    if (stop_after && lines.size() >= stop_after) on = false;
  }
  void QQOUT(const std::string& t) override {
    if (lines.empty()) lines.emplace_back();
    lines.back() += t;
  }
  std::string UNDERLINE() override { return std::string(79, '-'); }
  void PRINTHEADING() override { ++headings; }
  void PRINTGROUPHEADING(bool, bool) override { ++group_headings; }
  void PAGEBREAK() override { ++pages; }
  void PRINTOFF(std::optional<bool>) override { ++offs; }
  bool CONTINUED() override { return on; }
  void CONTINUED(bool v) override { on = v; }
  void HEADLINE(const std::vector<std::string>& l) override { headline = l; }
  void LINECOUNT(long) override {}
  void PAGECOUNT(long) override {}
  std::string REPONAME() override { return ""; }
  std::string PRINTMODE() override { return "D"; }
  std::string HEAD1() override { return "BALANCE SHEET"; }
  std::string HEAD2() override { return "AS ON 31/03/2026"; }
  std::string font(std::string_view) override { return ""; }

  std::vector<std::string> lines, headline;
  std::size_t stop_after = 0;
  int headings = 0, group_headings = 0, pages = 0, offs = 0;
  bool on = true;
};

double current_balance(data::DBFSERVER& a) { return a.FIELDGET(Usual("ACCURBAL")).as_double(); }

std::string blanks(std::size_t n) { return std::string(n, ' '); }

class SchedulePrints : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"SCHEDULE", "ACCOUNT"});
    auto s = open<data::accounting::SCHEDULE>();
    struct Row { long no; const char* name; const char* code; long master; bool detail; double cur, rep; };
    for (const Row& r : std::vector<Row>{{1, "CAPITAL", "B", 0, true, -3000, -3000},
                                         {2, "CURRENT ASSETS", "B", 0, true, 1200, 0},
                                         {3, "DEBTORS", "B", 2, false, 1200, 1200},
                                         {4, "DEPOSITS", "B", 2, false, 0, 0},
                                         {5, "DUTIES", "P", 0, false, 400, 400},
                                         {15, "CLOSING STOCK", "B", 0, true, 900, 900},
                                         {21, "LOOP A", "T", 22, true, 10, 10},
                                         {22, "LOOP B", "T", 21, true, 10, 10}})
      test::add(*s, {{"SCISNO", Usual(r.no)}, {"SCNAME", Usual(r.name)}, {"SCCODE", Usual(r.code)},
                     {"SCMISNO", Usual(r.master)}, {"SCSDFLAG", Usual(r.detail)}, {"SCCURBAL", Usual(r.cur)},
                     {"SCREPBAL", Usual(r.rep)}});
    s->CLOSE();
    auto a = open<data::accounting::ACCOUNT>();
    struct Acc { const char* code; const char* name; const char* station; long schedule; double bal; };
    for (const Acc& r : std::vector<Acc>{{"P1", "PARTNER A", "PUNE", 1, -3000},
                                         {"P2", "PARTNER B", "", 1, 0},
                                         {"D1", "DEBTOR ONE", "", 3, 1200},
                                         {"T1", "EXCISE DUTY", "", 5, 400},
                                         {"S1", "STOCK IN HAND", "", 15, 900}})
      test::add(*a, {{"ACISNO", Usual(r.code)}, {"ACNAME", Usual(r.name)}, {"ACPNAME", Usual(r.name)},
                     {"ACSTATION", Usual(r.station)}, {"ACSCISNO", Usual(r.schedule)}, {"ACCURBAL", Usual(r.bal)}});
    a->CLOSE();
  }

  // SCRPRINT of one schedule, as stored text calls it.
  std::vector<std::string> print(long number, const char* type = "", std::string* cycle = nullptr) {
    data::OpenAs how;
    how.order = Usual("SC_SC");
    data::OpenedTable<data::accounting::SCHEDULE> s(how);
    data::OpenAs by_schedule;
    by_schedule.order = Usual("AC_SC");
    data::OpenedTable<data::accounting::ACCOUNT> a(by_schedule);
    accounting::edition::SchedulePrint p{report_, current_balance, *a, {}};
    accounting::edition::SCRPRINT(p, *s, number, type);
    if (cycle) *cycle = p.cycle;
    return report_.lines;
  }

  bool detail_flag(long number) {
    data::OpenedTable<data::accounting::SCHEDULE> s(data::OpenAs{.order = Usual("SC_SR")});
    return s->SEEK(Usual(number)) && s->FIELDGET(Usual("SCSDFLAG")).as_logic();
  }

  Capture report_;
};

TEST_F(SchedulePrints, ATopScheduleWithoutSubSchedulesListsItsAccountsAndTotalsWithoutDrCr) {
  const std::vector<std::string> want = {
      " 1. " + std::string("CAPITAL") + blanks(44),
      "    PARTNER A, PUNE" + blanks(36) + "     3000.00 Dr",  // zero PARTNER B is left out
      blanks(55) + std::string(12, '-'),
      blanks(67) + "     3000.00",
      "",
  };
  EXPECT_EQ(print(1), want);
}

TEST_F(SchedulePrints, SubSchedulesWithABalancePrintTheirHeadingWithDrCrAndTheTopClosesWithItsTotal) {
  const std::vector<std::string> want = {
      " 2. CURRENT ASSETS" + blanks(37),
      "",                                                           // its own accounts: none
      "    DEBTORS" + blanks(44) + "     1200.00 Cr",              // detail off: heading only
      blanks(55) + std::string(12, '-') + "     1200.00",          // DEPOSITS (zero) not printed
      "",
  };
  EXPECT_EQ(print(2), want);
}

TEST_F(SchedulePrints, TheClosingStockTurnsItsSignOnlyInTheBalanceSheet) {
  EXPECT_EQ(print(15, "B").at(1), "    STOCK IN HAND" + blanks(38) + "      900.00 Dr");
  report_.lines.clear();
  EXPECT_EQ(print(15, "P").at(1), "    STOCK IN HAND" + blanks(38) + "      900.00 Cr");
}

TEST_F(SchedulePrints, StoppingEndsTheAccountLoopAtOnce) {
  report_.stop_after = 1;  // stopped while the heading prints
  const std::vector<std::string> lines = print(1);
  ASSERT_GE(lines.size(), 1u);
  for (const std::string& l : lines) EXPECT_EQ(l.find("PARTNER"), std::string::npos) << l;
}

TEST_F(SchedulePrints, AMasterCycleIsPrintedOnceAndReported) {
  std::string cycle;
  const std::vector<std::string> lines = print(21, "", &cycle);
  EXPECT_FALSE(cycle.empty());
  int a = 0, b = 0;
  for (const std::string& l : lines) {
    a += l.find("LOOP A") != std::string::npos;
    b += l.find("LOOP B") != std::string::npos;
  }
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(SchedulePrints, OneScheduleIsPrintedInDetailWithoutWritingItsFlag) {
  ASSERT_TRUE(accounting::edition::PRSCHEDULE(report_, 5, current_balance));
  bool listed = false;
  for (const std::string& l : report_.lines) listed |= l.find("EXCISE DUTY") != std::string::npos;
  EXPECT_TRUE(listed);
  EXPECT_FALSE(detail_flag(5));
  EXPECT_EQ(report_.lines.back(), std::string(79, '-'));
  EXPECT_FALSE(report_.on);
  EXPECT_EQ(report_.offs, 1);
}

TEST_F(SchedulePrints, EverySchedulePrintsAllItsAccountsOnePerPage) {
  ASSERT_TRUE(accounting::edition::PRSCHEDULE(report_, 0, current_balance));
  bool zero_listed = false;
  for (const std::string& l : report_.lines) zero_listed |= l.find("PARTNER B") != std::string::npos;
  EXPECT_TRUE(zero_listed);
  EXPECT_EQ(report_.pages, 8);
  EXPECT_EQ(report_.group_headings, 8);
  EXPECT_NE(report_.headline.at(0).find("Schedule No.  22 : LOOP B"), std::string::npos);
}

TEST_F(SchedulePrints, TheStatementPrintTakesTheTopSchedulesItDoesNotItemise) {
  ASSERT_TRUE(accounting::edition::PRSCRPRINT(report_, "P", current_balance));
  EXPECT_EQ(report_.headings, 1);
  ASSERT_EQ(report_.headline.size(), 3u);
  EXPECT_NE(report_.headline[0].find("BALANCE SHEET"), std::string::npos);
  bool listed = false;
  for (const std::string& l : report_.lines) listed |= l.find("EXCISE DUTY") != std::string::npos;
  EXPECT_TRUE(listed);
  EXPECT_FALSE(detail_flag(5));
}

TEST_F(SchedulePrints, AStatementCodeWithNothingToPrintPrintsNoHeading) {
  ASSERT_TRUE(accounting::edition::PRSCRPRINT(report_, "B", current_balance));  // every "B" top is itemised
  EXPECT_EQ(report_.headings, 0);
  EXPECT_TRUE(report_.lines.empty());
  EXPECT_EQ(report_.offs, 1);
}

}  // namespace
