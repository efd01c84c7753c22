// The next year's company id, the rule for an id already in the company
// list, and the names, dates and chain the closing gives the two years.
#include "accounting/yearend/newcompany.h"
#include "accounting_yearend/close_support.h"

namespace quim::test {
namespace {

using accounting::yearend::CandidateState;
using accounting::yearend::CandidateVerdict;
using rt::Date;

TEST(ClosingIds, CandidateIdsTakeTheFirstLetterOfTheName) {
  struct Case {
    const char* name;
    const char* old_id;
    int n;
    const char* want;
  };
  const Date closing = Date::from_ymd(2009, 3, 31);
  const Case cases[] = {
      {"ABC AGENCIES", "X01", 1, "A0109"},
      {"  sharma traders", "S01", 2, "S0209"},
      {"123 TRADERS", "X01", 1, "T0109"},
      {"123", "701", 1, "70109"},
      {"", "q12", 12, "Q1209"},
      {"Zeta", "A", 99, "Z9909"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(accounting::yearend::candidate_id(c.name, c.old_id, closing, c.n), c.want)
        << c.name << " " << c.n;
}

TEST(ClosingIds, AnIdInUseIsTakenOnlyForTheNextYearWithAnEmptyFolder) {
  const Date closing = Date::from_ymd(2009, 3, 31);
  const Date next = closing + 1, other = Date::from_ymd(2009, 1, 1);
  struct Case {
    const char* what;
    CandidateState state;
    CandidateVerdict want;
  };
  const Case cases[] = {
      {"free", {false, {}, false, true}, CandidateVerdict::Take},
      {"a folder without a row, empty", {false, {}, true, true}, CandidateVerdict::Next},
      {"a folder without a row, with files", {false, {}, true, false}, CandidateVerdict::Next},
      {"a row whose folder holds files", {true, next, true, false}, CandidateVerdict::Next},
      {"a row of the next year, empty folder", {true, next, true, true}, CandidateVerdict::TakeExistingRow},
      {"a row of the next year, no folder", {true, next, false, true}, CandidateVerdict::TakeExistingRow},
      {"a row of another year, empty folder", {true, other, true, true}, CandidateVerdict::WrongStart},
      {"a row without a start, no folder", {true, {}, false, true}, CandidateVerdict::WrongStart},
  };
  for (const Case& c : cases)
    EXPECT_EQ(accounting::yearend::judge_candidate(c.state, closing), c.want) << c.what;
}

TEST(ClosingIds, NamesDatesAndTheChainOfEarlierYears) {
  EXPECT_EQ(accounting::yearend::closed_company_name(" ABC AGENCIES  ", Date::from_ymd(2008, 4, 1)),
            "ABC AGENCIES 08");
  EXPECT_EQ(accounting::yearend::new_year_end(Date::from_ymd(2009, 3, 31)), Date::from_ymd(2010, 3, 31));
  EXPECT_EQ(accounting::yearend::new_year_end(Date::from_ymd(2028, 2, 29)), Date::from_ymd(2029, 2, 28));
  EXPECT_EQ(accounting::yearend::year_text(Date::from_ymd(2008, 4, 1), Date::from_ymd(2009, 3, 31)),
            "2008-2009");
  const accounting::yearend::YearChain old = {{"A0108", "2007-2008"},
                                              {"A0107", "2006-2007"},
                                              {"A0106", "2005-2006"},
                                              {"A0105", "2004-2005"},
                                              {"A0104", "2003-2004"}};
  const accounting::yearend::YearChain next = accounting::yearend::next_year_chain(
      old, "A0109", Date::from_ymd(2008, 4, 1), Date::from_ymd(2009, 3, 31));
  ASSERT_EQ(next.size(), 5u);
  EXPECT_EQ(next[0], (std::pair<std::string, std::string>{"A0109", "2008-2009"}));
  EXPECT_EQ(next[1], old[0]);
  EXPECT_EQ(next[4], old[3]) << "the oldest year drops out";
}

// A row for the new id put into the sample's company list beforehand.
void add_company_row(const std::string& prog, const std::string& id, Date start) {
  dbf::Table t;
  ASSERT_TRUE(t.open(prog + "/COMPANY.DBF", {.shared = false}));
  t.append();
  t.field_put("COISNO", rt::Usual(id));
  t.field_put("CODIR", rt::Usual(id));
  t.field_put("CONAME", rt::Usual("MADE BY HAND"));
  t.field_put("COSTARTDT", rt::Usual(start));
  t.commit();
  t.close();
}

TEST_F(ClosingTest, ARowOfTheNewIdStartingAnotherDayStopsTheRun) {
  TempDir prog("close_wrong_row");
  write_sample(prog.path());
  add_company_row(prog_, new_id(), Date::from_ymd(2026, 1, 1));
  const auto before = folder_bytes(old_);
  const auto list = file_bytes(prog_ + "/COMPANY.DBF");
  util::BoxRecorder boxes;
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
  EXPECT_FALSE(out.completed);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Company K0126 exists and does not start on 01/04/26");
  EXPECT_EQ(folder_bytes(old_), before);
  EXPECT_EQ(file_bytes(prog_ + "/COMPANY.DBF"), list);
  EXPECT_FALSE(fs::exists(prog_ + "/" + new_id()));
}

TEST_F(ClosingTest, ARowOfTheNewIdForTheNextYearIsUsedAsItStands) {
  TempDir prog("close_hand_row");
  write_sample(prog.path());
  add_company_row(prog_, new_id(), closing_ + 1);
  fs::create_directories(prog_ + "/" + new_id());
  util::BoxRecorder boxes;
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(request());
  ASSERT_TRUE(out.completed) << out.failure.step << ": " << out.failure.reason;
  const auto rows = company_rows(prog_);
  EXPECT_EQ(rows.size(), 2u) << "no second row";
  EXPECT_EQ(rows.at(new_id()).name, "MADE BY HAND");
  EXPECT_EQ(rows.at(sample::kSampleAlias).name, sample::kSampleName) << "the row is used without change";
  EXPECT_TRUE(fs::exists(prog_ + "/" + new_id() + "/ACCOUNT.DBF"));
}

}  // namespace
}  // namespace quim::test
