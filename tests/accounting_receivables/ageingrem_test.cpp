// The reminder letters: the five periods and their captions, how a debit
// balance is laid on the newest open bills with the opening line for what
// no bill covers, the overdue sentence, and the letters printed for a
// small company into the capture device.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounting/receivables/ageingrem.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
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

TEST(ReminderPeriods, AreTheAgeingLimitsFilledToFive) {
  struct Case {
    const char* text;
    std::vector<long> periods;
  };
  const Case cases[] = {
      {"121,91,61,31,0,30", {121, 91, 61, 31, 0}},  // the sixth has no effect
      {"60,30,0", {60, 30, 0, 0, 0}},
      {"90,30", {90, 30, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(reminder_periods(c.text), c.periods);
  }
  EXPECT_EQ(reminder_captions({121, 91, 61, 31, 0}),
            (std::vector<std::string>{"121  or More ", " 91-120 Days ", "  61-90 Days ", "  31-60 Days ", "   0-30 Days "}));
  EXPECT_EQ(reminder_captions({60, 30, 0, 0, 0})[3], "   0--1 Days ");
}

TEST(ReminderPeriods, AnAgeFallsIntoTheFirstPeriodItReaches) {
  const std::vector<long> usual{121, 91, 61, 31, 0}, short_ones{60, 30, 0, 0, 0}, no_zero{90, 30};
  struct Case {
    const std::vector<long>* periods;
    long days;
    std::optional<std::size_t> period;
  };
  const Case cases[] = {
      {&usual, 121, 0}, {&usual, 120, 1}, {&usual, 0, 4},       {&usual, 500, 0},
      {&short_ones, 29, 2}, {&short_ones, 0, 2},  // the empty periods stay empty
      {&no_zero, 10, std::nullopt}, {&usual, -3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(reminder_period(*c.periods, c.days), c.period);
  }
}

// Postings handed out newest first.
std::function<std::optional<ReminderPosting>()> postings(std::vector<ReminderPosting> all) {
  auto at = std::make_shared<std::size_t>(0);
  return [all, at]() -> std::optional<ReminderPosting> {
    if (*at >= all.size()) return std::nullopt;
    return all[(*at)++];
  };
}

ReminderPosting bill(Date date, const char* number, double open, double amount = 0) {
  return {date, number, {}, amount == 0 ? open : amount, open};
}

// One row as "number bill part period days interest".
std::string row_text(const ReminderRow& r) {
  return util::trim(r.number) + " " + util::trim(util::TRAN(Usual(r.bill), "99999.99")) + " " +
         util::trim(util::TRAN(Usual(r.part), "99999.99")) +
         " p" + (r.period ? std::to_string(*r.period + 1) : std::string("-")) + " " + std::to_string(r.days) + "d " +
         util::trim(util::TRAN(Usual(r.interest), "9999.99"));
}

TEST(ReminderLetter, TheBalanceIsLaidOnTheNewestOpenBills) {
  const std::vector<long> usual{121, 91, 61, 31, 0};
  const Date on = d(2025, 6, 30), start = d(2025, 4, 1);
  struct Case {
    const char* what;
    double balance;
    std::vector<ReminderPosting> newest_first;
    std::vector<std::string> rows;
    double overdue;
    bool printed;
  };
  const Case cases[] = {
      {"three bills, the oldest covered in part", -1000,
       {bill(d(2025, 6, 20), "S3", -400), bill(d(2025, 5, 21), "S2", -500), bill(d(2025, 4, 10), "S1", -300)},
       {"S1 300.00 100.00 p3 81d 22.19", "S2 500.00 500.00 p4 40d 54.79", "S3 400.00 400.00 p5 10d 10.96"}, 0, true},
      {"one bill of 600: the rest is the opening line", -1000, {bill(d(2025, 6, 20), "S3", -600)},
       {"Op. Bal. 400.00 400.00 p3 90d 98.63", "S3 600.00 600.00 p5 10d 16.44"}, 0, true},
      {"credits, settled bills and a part-paid bill passed over", -700,
       {bill(d(2025, 6, 25), "RC", 300), bill(d(2025, 6, 20), "S9", 0, -800), bill(d(2025, 6, 1), "S8", -250, -900),
        bill(d(2025, 5, 1), "S7", -450)},
       {"S7 450.00 450.00 p4 60d 73.97", "S8 900.00 250.00 p5 29d 19.86"}, 0, true},
      {"a credit balance gets no letter", 500, {bill(d(2025, 6, 20), "S3", -600)}, {}, 0, false},
      {"a zero balance gets no letter", 0, {bill(d(2025, 6, 20), "S3", -600)}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReminderLetter l = reminder_letter(c.balance, usual, on, start, postings(c.newest_first));
    std::vector<std::string> rows;
    for (const ReminderRow& r : l.rows) rows.push_back(row_text(r));
    EXPECT_EQ(rows, c.rows);
    EXPECT_DOUBLE_EQ(l.overdue, c.overdue);
    EXPECT_EQ(l.printed, c.printed);
  }
}

TEST(ReminderLetter, OverdueSumsAndInterest) {
  const std::vector<long> usual{121, 91, 61, 31, 0};
  const Date on = d(2025, 12, 31), start = d(2025, 4, 1);
  // Aged 121 days: the first period and overdue; aged 120: the second.
  ReminderLetter l = reminder_letter(-300, usual, on, start,
                                     postings({bill(on - 120, "B", -100), bill(on - 121, "A", -200)}));
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_EQ(l.rows[0].period, std::optional<std::size_t>(0));
  EXPECT_EQ(l.rows[1].period, std::optional<std::size_t>(1));
  EXPECT_DOUBLE_EQ(l.overdue, 200);
  // What no bill covers is as old as the books, and overdue when that is
  // past the first period.
  l = reminder_letter(-500, usual, on, start, postings({bill(on - 5, "C", -100)}));
  ASSERT_EQ(l.rows.size(), 2u);
  EXPECT_TRUE(l.rows[0].opening);
  EXPECT_EQ(l.rows[0].days, 274);
  EXPECT_DOUBLE_EQ(l.overdue, 400);
  // Outstanding 3,650.00 for 10 days: interest 100.00.
  l = reminder_letter(-3650, usual, on, start, postings({bill(on - 10, "D", -3650)}));
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(l.rows[0].interest, 100.0);
  // Before the books start, with no bill, there is nothing to show.
  l = reminder_letter(-500, usual, d(2025, 3, 1), start, postings({}));
  EXPECT_FALSE(l.printed);
  EXPECT_TRUE(l.rows.empty());
  // A stop ends the walk; what is left shows as the opening line.
  l = reminder_letter(-500, usual, on, start, postings({bill(on - 5, "C", -100), bill(on - 6, "E", -400)}), 0.01,
                      [] { return true; });
  ASSERT_EQ(l.rows.size(), 1u);
  EXPECT_TRUE(l.rows[0].opening);
  EXPECT_DOUBLE_EQ(l.rows[0].part, 500);
}

TEST(ReminderLetter, TheOverdueSentenceNamesTheFirstPeriod) {
  EXPECT_EQ(overdue_sentence(1234.5, 121), "Please note that a sum of Rs. 1234.50 is outstanding for more than  121 days.");
  EXPECT_EQ(overdue_sentence(50, 0), "Please note that a sum of Rs. 50.00 is outstanding.");
  EXPECT_EQ(overdue_sentence(0, 121), "");
}

// ---- the letters of a small company ----------------------------------------------------

// Sundry debtors (schedule 2): one debtor owing over three bills less a
// part receipt, one in credit, and one whose debit no bill explains dated
// after the books start; a bank in another schedule.
class SmallReminders : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "LINK", "ACADDRES", "VNTYPE"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["SDATE"] = Usual(d(2025, 4, 1));
    report_settings_["CURRENTDATE"] = Usual(d(2025, 8, 31));
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("CASH & BANK")}, {"SCCODE", Usual("B")}},
    });
    auto account = [](const char* code, const char* name, long schedule, double opening) {
      return test::Values{{"ACISNO", Usual(code)},       {"ACNAME", Usual(name)},       {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("RMS", "RAMESH MEDICAL", 2, 0),
        account("ASHA", "ASHA STORES", 2, 0),
        account("OLD", "OLD PHARMA", 2, -500),
        account("BANK", "STATE BANK", 3, 0),
    });
    folder_.rows<data::accounting::ACADDRES>({
        {{"ACISNO", Usual("RMS")}, {"ACADDRESS1", Usual("12 MAIN ROAD")}, {"ACADDRESS2", Usual("CAMP")}},
    });
    line("SS ", "000001", "RMS", d(2025, 4, 10), -300);
    line("SS ", "000002", "RMS", d(2025, 5, 21), -500);
    line("SS ", "000003", "RMS", d(2025, 6, 20), -400);
    line("RC ", "000004", "RMS", d(2025, 6, 25), 200);
    line("SS ", "000005", "ASHA", d(2025, 6, 20), -100);
    line("RC ", "000006", "ASHA", d(2025, 6, 21), 300);
  }
  void line(const char* series, const char* no, const char* account, Date date, double amount) {
    auto gl = open<data::accounting::GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, "\x80\x81", date, account, amount, "", "", {}));
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, "\x80\x82", date, "BANK", -amount, "", "", {}));
    gl->CLOSE();
  }
  std::vector<std::string> run(std::function<void(AGEINGREM&)> options) {
    auto r = rt::make_ref<AGEINGREM>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    r->MDATE = d(2025, 8, 31);
    options(*r);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    letters_ = r->letters();
    r->DESTROY(nullptr);
    EXPECT_FALSE(r->tables_open()) << "the tables close with the report";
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

  test::ReportSettings report_settings_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  long letters_ = 0;
};

TEST_F(SmallReminders, EachDebtorOfTheScheduleGetsOneLetter) {
  const auto lines = run([](AGEINGREM& r) { r.MSCISNO = 2; });
  const std::string all = dump(lines);
  EXPECT_EQ(letters_, 2) << all;
  const std::string* ramesh = find(lines, "M/s RAMESH MEDICAL");
  ASSERT_TRUE(ramesh) << all;
  EXPECT_TRUE(find(lines, "    12 MAIN ROAD")) << all;
  EXPECT_TRUE(find(lines, "    CAMP")) << all;
  EXPECT_TRUE(find(lines, "Sub: Outstanding bills as on 31/08/25")) << all;
  EXPECT_TRUE(find(lines, "Dear sir,"));
  // The receipt of 200 leaves the oldest bill 100 of its 300.
  const std::string* first = find(lines, "SS -000001");
  ASSERT_TRUE(first) << all;
  EXPECT_NE(first->find("300.00"), std::string::npos) << *first;
  EXPECT_NE(first->find("100.00"), std::string::npos) << *first;
  EXPECT_TRUE(find(lines, "SS -000003")) << all;
  int balances = 0;
  for (const auto& l : lines)
    if (l.find("A/C BALANCE ") != std::string::npos)
      balances += (l.find("1000.00 Dr") != std::string::npos ? 10 : 0) + (l.find("500.00 Dr") != std::string::npos);
  EXPECT_EQ(balances, 11) << "one balance line for each letter: " << all;
  EXPECT_TRUE(find(lines, "Please note that a sum of Rs. 100.00 is outstanding for more than  121 days.")) << all;
  EXPECT_TRUE(find(lines, "Authorised Signatory"));
  // OLD owes an opening balance no bill explains: its opening line.
  EXPECT_TRUE(find(lines, "M/s OLD PHARMA")) << all;
  EXPECT_TRUE(find(lines, "Op. Bal.")) << all;
  EXPECT_FALSE(find(lines, "ASHA STORES")) << "a credit balance gets no letter: " << all;
  EXPECT_FALSE(find(lines, "STATE BANK")) << "another schedule's account";
  // The letters in name order: OLD PHARMA before RAMESH MEDICAL.
  EXPECT_LT(find(lines, "M/s OLD PHARMA"), ramesh);
}

TEST_F(SmallReminders, OneAccountGetsItsLetterAloneAndNoLetterStartsWithoutABody) {
  auto lines = run([](AGEINGREM& r) { r.MACISNO = "RMS    "; });
  EXPECT_EQ(letters_, 1);
  EXPECT_TRUE(find(lines, "M/s RAMESH MEDICAL")) << dump(lines);
  EXPECT_FALSE(find(lines, "M/s OLD PHARMA"));
  // On a date before the books start OLD's debit has no period: no letter,
  // not even its head.
  lines = run([](AGEINGREM& r) {
    r.MACISNO = "OLD    ";
    r.MDATE = d(2025, 3, 31);
  });
  EXPECT_EQ(letters_, 0);
  EXPECT_FALSE(find(lines, "M/s OLD PHARMA")) << dump(lines);
  EXPECT_FALSE(find(lines, "Sub: Outstanding bills")) << dump(lines);
  // An account code that is not there prints nothing.
  lines = run([](AGEINGREM& r) { r.MACISNO = "NONE   "; });
  EXPECT_EQ(letters_, 0);
  EXPECT_FALSE(find(lines, "M/s ")) << dump(lines);
}

}  // namespace
