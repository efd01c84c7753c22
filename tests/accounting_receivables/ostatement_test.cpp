// The outstanding statement: the chosen series, the due date and the days
// overdue, the page length after a statement, and the printed statements
// of a small ledger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounting/receivables/ostatement.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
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

// ---- the rules -----------------------------------------------------------------------------

TEST(StatementRules, SeriesDueDatesOverdueDaysAndPageLengths) {
  struct Series {
    const char* series;
    const char* selection;
    bool chosen;
  };
  const Series series[] = {
      {"SS ", "SS/RC/", true},   {"RC ", "SS/RC/", true},  {"JV ", "SS/JV/", true},  {"JV ", "SS/", false},
      {"S  ", "SS/", false},     {"SSS", "SS/", false},    {"SS ", "SSS/", false},   {"SS ", "", false},
      {"   ", "SS/", false},     {"SS ", "SS", true},
  };
  for (const Series& s : series)
    EXPECT_EQ(statement_series_chosen(s.series, s.selection), s.chosen) << "[" << s.series << "] in " << s.selection;

  EXPECT_EQ(statement_due_date({}, d(2024, 3, 15)), d(2024, 3, 15)) << "no due date: its own date";
  EXPECT_EQ(statement_due_date(d(2024, 4, 1), d(2024, 3, 15)), d(2024, 4, 1));
  EXPECT_EQ(statement_overdue_text(d(2024, 3, 31), d(2024, 3, 2)), "  29 days");
  EXPECT_EQ(statement_overdue_text(d(2024, 3, 31), d(2024, 3, 31)), "") << "due on the as-on date";
  EXPECT_EQ(statement_overdue_text(d(2024, 3, 31), d(2024, 4, 30)), "");

  for (auto [line, length] : std::vector<std::pair<long, long>>{{0, 36}, {20, 36}, {35, 36}, {36, 72}, {40, 72}})
    EXPECT_EQ(statement_page_length(line), length) << "ended on line " << line;
}

// ---- the statements of a small ledger ---------------------------------------------------------

// Sundry debtors (schedule 2): ASHA STORES owes one bill; RAMESH MEDICAL
// has a bill settled before the as-on date, one settled only after it, one
// without a due date, an unadjusted receipt, a bill dated before the period,
// one not yet due and a journal line; an account without a name.
class SmallStatement : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "SCHEDULE", "LINK", "VNTYPE"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["CURRENTDATE"] = Usual(d(2024, 3, 31));
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("CASH & BANK")}, {"SCCODE", Usual("B")}},
    });
    auto account = [](const char* code, const char* name, long schedule) {
      return test::Values{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(schedule)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("RMS", "RAMESH MEDICAL", 2),
        account("ASHA", "ASHA STORES", 2),
        account("NONAME", "", 2),
        account("BANK", "STATE BANK", 3),
    });
    line("SS ", "000001", "RMS", d(2024, 1, 10), -1000, 0, 1000, d(2024, 2, 9), "BILL ONE");
    line("SS ", "000002", "RMS", d(2024, 2, 1), -2000, 0, 2000, d(2024, 3, 2), "BILL TWO");
    line("SS ", "000003", "RMS", d(2024, 3, 15), -500, 0, 0, {}, "BILL THREE");
    line("SS ", "000004", "RMS", d(2023, 12, 20), -700, 0, 0, {}, "BILL OF LAST YEAR");
    line("SS ", "000005", "RMS", d(2024, 3, 31), -100, 0, 0, d(2024, 4, 30), "BILL FIVE");
    line("JV ", "000021", "RMS", d(2024, 3, 5), -50, 0, 0, {}, "JOURNAL");
    line("RC ", "000011", "RMS", d(2024, 2, 20), 1000, -1000, 0, {}, "RECEIPT ONE");
    line("RC ", "000013", "RMS", d(2024, 3, 20), 300, 0, 0, {}, "ON ACCOUNT");
    line("RC ", "000012", "RMS", d(2024, 4, 10), 2000, -2000, 0, {}, "RECEIPT AFTER");
    line("SS ", "000006", "ASHA", d(2024, 2, 10), -400, 0, 0, {}, "ASHA BILL");
    line("SS ", "000007", "NONAME", d(2024, 2, 11), -60, 0, 0, {}, "NAMELESS BILL");
    link("RC ", "000011", "SS ", "000001", -1000);
    link("RC ", "000012", "SS ", "000002", -2000);
  }
  void line(const char* series, const char* no, const char* account, Date date, double amount, double link,
            double linked, Date due, const char* narration) {
    auto gl = open<data::accounting::GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, "\x80\x81", date, account, amount, narration, "", due));
    gl->SEEK(Usual(std::string(series) + no + "\x80\x81"));
    gl->FIELDPUT(Usual("GLLINK"), Usual(link));
    gl->FIELDPUT(Usual("GLLINKED"), Usual(linked));
    ASSERT_TRUE(gl->COMMITANDUNLOCK());
    gl->CLOSE();
  }
  void link(const char* series, const char* no, const char* bill_series, const char* bill, double amount) {
    folder_.rows<data::accounting::LINK>({{{"LINKGLSR", Usual(series)},
                                           {"LINKGLVN", Usual(no)},
                                           {"LINKGLIS", Usual("\x80\x81")},
                                           {"LINKEDGLSR", Usual(bill_series)},
                                           {"LINKEDGLVN", Usual(bill)},
                                           {"LINKEDGLIS", Usual("\x80\x81")},
                                           {"LINKAMOUNT", Usual(amount)}}});
  }
  std::vector<std::string> run(const std::function<void(REMINDER&)>& options = {}) {
    auto r = rt::make_ref<REMINDER>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    EXPECT_EQ(r->FDATE, d(2024, 3, 31)) << "the working date";
    r->DATEFROM = d(2024, 1, 1);
    r->DATEUPTO = d(2024, 3, 31);
    r->MVTSERIES = "SS/RC/";
    r->MSCISNO = 2;
    if (options) options(*r);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_ = r;
    r->DESTROY(nullptr);
    pages_.clear();
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages()) {
      pages_.emplace_back();
      for (const std::string& l : report::CaptureDevice::lines(page)) {
        out.push_back(util::rtrim(l));
        pages_.back().push_back(util::rtrim(l));
      }
    }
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
  test::InstalledGlobals globals_{{{"FLAGG", Usual(true)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  std::vector<std::vector<std::string>> pages_;
  rt::Ref<REMINDER> last_;
};

TEST_F(SmallStatement, AnAccountListsWhatIsOpenOnTheAsOnDate) {
  const auto lines = run([](REMINDER& r) { r.MACISNO = "RMS    "; });
  const std::string all = dump(lines);
  EXPECT_FALSE(find(lines, "BILL ONE")) << "settled before the as-on date: " << all;
  const std::string* two = find(lines, "BILL TWO");
  ASSERT_TRUE(two) << "settled only after the as-on date: " << all;
  for (const char* part : {"Feb  1", "Mar  2", "29 days", "2000.00 Dr"})
    EXPECT_NE(two->find(part), std::string::npos) << part << " in " << *two;
  const std::string* three = find(lines, "BILL THREE");
  ASSERT_TRUE(three) << all;
  EXPECT_NE(three->find("Mar 15    16 days"), std::string::npos) << "no due date: its own date: " << *three;
  const std::string* receipt = find(lines, "ON ACCOUNT");
  ASSERT_TRUE(receipt) << all;
  EXPECT_NE(receipt->find("300.00 Cr"), std::string::npos) << *receipt;
  const std::string* five = find(lines, "BILL FIVE");
  ASSERT_TRUE(five) << all;
  EXPECT_EQ(five->find("days"), std::string::npos) << "not yet due: " << *five;
  EXPECT_FALSE(find(lines, "BILL OF LAST YEAR")) << "dated before the period: " << all;
  EXPECT_FALSE(find(lines, "JOURNAL")) << "a series not chosen: " << all;
  EXPECT_FALSE(find(lines, "RECEIPT AFTER")) << "dated after the period: " << all;
  const std::string* total = find(lines, "Total");
  ASSERT_TRUE(total) << all;
  EXPECT_NE(total->find("2300.00 Dr"), std::string::npos) << "2000 + 500 + 100 less 300: " << *total;
  EXPECT_FALSE(find(lines, "ASHA BILL")) << all;
  EXPECT_EQ(util::trim(last_->MACNAME), "RAMESH MEDICAL");
}

TEST_F(SmallStatement, TwoLetterSeriesAreMatchedLikeThreeLetterOnes) {
  const auto lines = run([](REMINDER& r) {
    r.MACISNO = "RMS    ";
    r.MVTSERIES = "JV/";
  });
  EXPECT_TRUE(find(lines, "JOURNAL")) << dump(lines);
  EXPECT_FALSE(find(lines, "BILL TWO")) << dump(lines);
}

TEST_F(SmallStatement, AScheduleRunNumbersOnAcrossTheAccountsInNameOrder) {
  const auto lines = run();
  const std::string all = dump(lines);
  const std::string* nameless = find(lines, "NAMELESS BILL");
  const std::string* asha = find(lines, "ASHA BILL");
  const std::string* two = find(lines, "BILL TWO");
  ASSERT_TRUE(nameless && asha && two) << all;
  EXPECT_EQ(util::trim(nameless->substr(0, 3)), "1") << *nameless;
  EXPECT_EQ(util::trim(asha->substr(0, 3)), "2") << *asha;
  EXPECT_EQ(util::trim(two->substr(0, 3)), "3") << "numbering goes on: " << *two;
  EXPECT_FALSE(find(lines, "STATE BANK")) << all;
  ASSERT_GE(pages_.size(), 3u) << "a page break after each statement: " << all;
  // The capture's lines leave out the piece before the page's first line break.
  EXPECT_EQ(pages_[0].size() + 1, 36u) << "a short statement ends a page of 36 lines";
  EXPECT_EQ(last_->PAGELENGTH, 36);
}

TEST_F(SmallStatement, AnAccountWithoutANameIsStillAOneAccountRun) {
  const auto lines = run([](REMINDER& r) { r.MACISNO = "NONAME "; });
  const std::string all = dump(lines);
  EXPECT_TRUE(find(lines, "NAMELESS BILL")) << all;
  EXPECT_FALSE(find(lines, "ASHA BILL")) << "the run stops after the account chosen: " << all;
  EXPECT_FALSE(find(lines, "BILL TWO")) << all;
}

TEST_F(SmallStatement, ALongStatementEndsAPageOf72Lines) {
  for (int i = 0; i < 40; ++i) {
    char no[8];
    std::snprintf(no, sizeof no, "%06d", 100 + i);
    line("SS ", no, "ASHA", d(2024, 2, 12), -10, 0, 0, {}, "SMALL BILL");
  }
  const auto lines = run([](REMINDER& r) { r.MACISNO = "ASHA   "; });
  ASSERT_FALSE(pages_.empty()) << dump(lines);
  EXPECT_EQ(last_->PAGELENGTH, 72);
  EXPECT_EQ(pages_[0].size() + 1, 72u) << dump(lines);
}

TEST_F(SmallStatement, NoSeriesOrNoAccountKeepsTheWindowOpen) {
  auto r = rt::make_ref<REMINDER>();
  r->INIT(nullptr, false, true, false);
  ASSERT_TRUE(r->EXPOSE());
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(nullptr)));
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().text, "Select Series");
  r->SERIESLIST = rt::Array{Usual(rt::Array{Usual("SS "), Usual(true), Usual(0L), Usual("SALES")})};
  EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(nullptr)));
  EXPECT_EQ(boxes_.boxes().back().text, "Empty Account Name");
  r->DESTROY(nullptr);
}

}  // namespace
