#include "util/dates.h"

#include <gtest/gtest.h>

#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

namespace {

using quim::rt::Date;
using quim::rt::SettingGuard;
using quim::rt::RunSettings;
using quim::rt::Usual;
using namespace quim::util;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// Working dates of a company whose year starts on 1 April 2013.
class Dates : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = working_dates();
    working_dates() = WorkingDates{d(2013, 4, 1), d(2014, 3, 31), d(2013, 4, 1), d(2013, 10, 7), Date()};
  }
  void TearDown() override { working_dates() = saved_; }
  WorkingDates saved_;
};

TEST_F(Dates, SESSION) {
  struct Case { Date date; const char* want; } cases[] = {
      {d(2014, 1, 15), "13-14"}, {d(2009, 4, 1), "09-10"}, {d(2014, 3, 31), "13-14"},
      {d(2013, 4, 1), "13-14"},  {d(2099, 5, 1), "99-00"}, {d(2000, 1, 1), "99-00"},
      {d(2013, 3, 31), "12-13"},
  };
  for (const auto& c : cases) EXPECT_EQ(SESSION(c.date), c.want) << c.date.dtos();
  // Missing or empty: the working date.
  EXPECT_EQ(SESSION(), "13-14");
  EXPECT_EQ(SESSION(Date()), "13-14");
  working_dates().CURRENTDATE = d(2015, 2, 1);
  EXPECT_EQ(SESSION(), "14-15");
}

TEST_F(Dates, NOOFDAYS) {
  EXPECT_EQ(NOOFDAYS(2, Usual("2012")), 29);
  EXPECT_EQ(NOOFDAYS(2, Usual(" 2013")), 28);
  EXPECT_EQ(NOOFDAYS(2, Usual(2000)), 29);
  EXPECT_EQ(NOOFDAYS(2, Usual(2100)), 29);  // divisibility by 4 alone
  EXPECT_EQ(NOOFDAYS(2, Usual(2012.0)), 29);
  EXPECT_EQ(NOOFDAYS(11, 2013), 30);
  EXPECT_EQ(NOOFDAYS(0, 2013), 30);
  EXPECT_EQ(NOOFDAYS(13, 2013), 30);
  EXPECT_EQ(NOOFDAYS(-1, 2013), 30);
  for (int m : {1, 3, 5, 7, 8, 10, 12}) EXPECT_EQ(NOOFDAYS(m, 2013), 31) << m;
  for (int m : {4, 6, 9, 11}) EXPECT_EQ(NOOFDAYS(m, 2013), 30) << m;
}

TEST_F(Dates, DTOC2AlwaysTwoDigitYear) {
  EXPECT_EQ(DTOC2(Date()), "  /  /  ");
  {
    SettingGuard g(&RunSettings::date_format, std::string("DD/MM/YYYY"));
    SettingGuard c(&RunSettings::century, true);
    EXPECT_EQ(DTOC2(d(2013, 10, 7)), "07/10/13");
    EXPECT_EQ(DTOC2(Date()), "  /  /  ");
  }
  {
    SettingGuard g(&RunSettings::date_format, std::string("DD/MM/YY"));
    SettingGuard c(&RunSettings::century, false);
    EXPECT_EQ(DTOC2(d(2013, 10, 7)), "07/10/13");
    EXPECT_EQ(DTOC2(d(2001, 1, 2)), "02/01/01");
  }
  {
    SettingGuard g(&RunSettings::date_format, std::string("MM-DD-YYYY"));
    SettingGuard c(&RunSettings::century, true);
    EXPECT_EQ(DTOC2(d(2013, 10, 7)), "10-07-13");
  }
}

TEST_F(Dates, VALIDDATE) {
  BoxRecorder boxes;
  EXPECT_TRUE(VALIDDATE(d(2013, 4, 1)));
  EXPECT_TRUE(VALIDDATE(d(2014, 3, 31)));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(VALIDDATE(Date()));
  EXPECT_FALSE(VALIDDATE(d(2013, 3, 31)));
  EXPECT_FALSE(VALIDDATE(d(2014, 4, 1)));
  ASSERT_EQ(boxes.boxes().size(), 3u);
  for (const Box& b : boxes.boxes()) {
    EXPECT_EQ(b.kind, BoxKind::Error);
    EXPECT_EQ(b.text, "Invalid Date. Date out of financial year.");
  }
}

TEST_F(Dates, ADayIsMovedIntoTheFinancialYearSilently) {
  BoxRecorder boxes;
  const std::pair<Date, Date> cases[] = {{d(2013, 4, 1), d(2013, 4, 1)},   {d(2013, 10, 7), d(2013, 10, 7)},
                                         {d(2014, 3, 31), d(2014, 3, 31)}, {d(2014, 4, 1), d(2014, 3, 31)},
                                         {d(2016, 12, 19), d(2014, 3, 31)}, {d(2013, 3, 31), d(2013, 4, 1)},
                                         {Date(), Date()}};
  for (const auto& [day, moved] : cases) EXPECT_EQ(day_in_financial_year(day), moved) << day.dtoc();
  working_dates().STARTFY = Date();
  working_dates().ENDFY = Date();
  EXPECT_EQ(day_in_financial_year(d(2016, 12, 19)), d(2016, 12, 19));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Dates, VALIDREPDATEUsesSDATE) {
  working_dates().SDATE = d(2013, 6, 1);
  BoxRecorder boxes;
  EXPECT_TRUE(VALIDREPDATE(d(2013, 6, 1)));
  EXPECT_TRUE(VALIDREPDATE(d(2014, 3, 31)));
  EXPECT_FALSE(VALIDREPDATE(d(2013, 5, 31)));
  EXPECT_FALSE(VALIDREPDATE(d(2014, 4, 1)));
  EXPECT_FALSE(VALIDREPDATE(Date()));
  EXPECT_EQ(boxes.boxes().size(), 3u);
  EXPECT_TRUE(VALIDDATE(d(2013, 5, 31)));  // the entry check keeps STARTFY
}

TEST_F(Dates, DTWORDS) {
  EXPECT_EQ(DTWORDS(Date()), std::string(11, ' '));
  EXPECT_EQ(DTWORDS(d(2013, 10, 7)), "Oct  7,2013");
  EXPECT_EQ(DTWORDS(d(2013, 12, 25)), "Dec 25,2013");
  EXPECT_EQ(DTWORDS(d(2014, 5, 31)).size(), 11u);
  EXPECT_EQ(DTWORDS(d(2014, 5, 31)), "May 31,2014");
}

TEST_F(Dates, LASTDAYOFMONTH) {
  EXPECT_EQ(LASTDAYOFMONTH(d(2012, 2, 10)), d(2012, 2, 29));
  EXPECT_EQ(LASTDAYOFMONTH(d(2013, 2, 10)), d(2013, 2, 28));
  EXPECT_EQ(LASTDAYOFMONTH(d(2013, 12, 5)), d(2013, 12, 31));
  EXPECT_EQ(LASTDAYOFMONTH(d(2013, 4, 30)), d(2013, 4, 30));
  EXPECT_TRUE(LASTDAYOFMONTH(Date()).empty());
}

TEST_F(Dates, CMONTHABBRIV) {
  const char* want[] = {"Jan.", "Feb.", "March", "April", "May", "June",
                        "July", "Aug.", "Sep.", "Oct.",  "Nov.", "Dec."};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(CMONTHABBRIV(d(2013, m, 1)), want[m - 1]);
  EXPECT_EQ(CMONTHABBRIV(Date()), "");
}

TEST_F(Dates, GETMONTHARRAY) {
  working_dates().SDATE = d(2011, 4, 1);
  working_dates().CURRENTDATE = d(2011, 10, 7);
  quim::rt::Array months{Usual("stale")};
  EXPECT_EQ(GETMONTHARRAY(months), "OCT 2011");
  ASSERT_EQ(months.size(), 12u);
  const char* labels[] = {"APR 2011", "MAY 2011", "JUN 2011", "JUL 2011", "AUG 2011", "SEP 2011",
                          "OCT 2011", "NOV 2011", "DEC 2011", "JAN 2012", "FEB 2012", "MAR 2012"};
  Date ends[] = {d(2011, 4, 30), d(2011, 5, 31),  d(2011, 6, 30),  d(2011, 7, 31),
                 d(2011, 8, 31), d(2011, 9, 30),  d(2011, 10, 31), d(2011, 11, 30),
                 d(2011, 12, 31), d(2012, 1, 31), d(2012, 2, 29),  d(2012, 3, 31)};
  for (std::size_t i = 1; i <= 12; ++i) {
    quim::rt::Array row = months[i].as_array();
    EXPECT_EQ(row[1].str(), labels[i - 1]);
    EXPECT_EQ(row[2].as_date(), ends[i - 1]) << labels[i - 1];
  }
  // A lock date names the month after it.
  working_dates().LOCKDATE = d(2011, 12, 31);
  EXPECT_EQ(GETMONTHARRAY(months), "JAN 2012");
  working_dates().LOCKDATE = d(2011, 6, 15);
  EXPECT_EQ(GETMONTHARRAY(months), "JUN 2011");
  // February of a year not divisible by 4.
  working_dates().SDATE = d(2013, 4, 1);
  GETMONTHARRAY(months);
  EXPECT_EQ(months[11].as_array()[2].as_date(), d(2014, 2, 28));
}

TEST_F(Dates, RTNDAYS) {
  EXPECT_EQ(RTNDAYS(d(2013, 5, 15), 2), 61);   // April + March
  EXPECT_EQ(RTNDAYS(d(2013, 2, 15), 2), 62);   // January + December 2012
  EXPECT_EQ(RTNDAYS(d(2013, 3, 15), 1), 28);   // February 2013
  EXPECT_EQ(RTNDAYS(d(2012, 3, 15), 1), 29);   // February 2012
  EXPECT_EQ(RTNDAYS(d(2013, 5, 15), 0), 0);
  EXPECT_EQ(RTNDAYS(d(2013, 5, 15), 12), 365);
}

TEST_F(Dates, GETNEWSSR) {
  EXPECT_EQ(GETNEWSSR("A"), std::string(1, static_cast<char>(196)));
  EXPECT_EQ(GETNEWSSR("AB"), std::string(1, static_cast<char>(196)));  // one character
  EXPECT_EQ(GETNEWSSR(std::string(1, static_cast<char>(200))), std::string(1, static_cast<char>(200)));
  EXPECT_EQ(GETNEWSSR(""), std::string(1, static_cast<char>(131)));
  working_dates().STARTFY = d(2019, 4, 1);
  EXPECT_EQ(GETNEWSSR("s"), std::string(1, static_cast<char>(115 + 128 + 9)));
}

TEST_F(Dates, RegisteredForStoredText) {
  register_dates_functions();
  for (const char* name : {"DTOC2", "VALIDDATE", "SESSION", "DTWORDS", "NOOFDAYS"})
    EXPECT_NE(quim::rt::find_function(quim::rt::Symbol(name)), nullptr) << name;
  const auto* session = quim::rt::find_function(quim::rt::Symbol("SESSION"));
  std::vector<Usual> none;
  EXPECT_EQ(session->fn(none).str(), "13-14");
  std::vector<Usual> one{Usual(d(2009, 4, 1))};
  EXPECT_EQ(session->fn(one).str(), "09-10");
  const auto* days = quim::rt::find_function(quim::rt::Symbol("NOOFDAYS"));
  std::vector<Usual> feb{Usual(2), Usual("2012")};
  EXPECT_EQ(days->fn(feb).as_long(), 29);
}

}  // namespace
