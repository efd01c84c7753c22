#include <gtest/gtest.h>

#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;

TEST(Date, JulianRoundTripAndWeekday) {
  Date d = Date::from_ymd(2014, 1, 15);
  EXPECT_EQ(d.julian(), 2456673);
  EXPECT_EQ(d.year(), 2014);
  EXPECT_EQ(d.month(), 1);
  EXPECT_EQ(d.day(), 15);
  EXPECT_EQ(d.dow(), 4);  // a Wednesday
  EXPECT_EQ((d + 17).dtos(), "20140201");
  EXPECT_TRUE(Date::from_ymd(2013, 2, 29).empty());
  EXPECT_EQ(Date::from_ymd(2012, 2, 29).dtos(), "20120229");
  EXPECT_EQ(Date().dtos(), "        ");
  EXPECT_TRUE((Date() + 5).empty());
}

TEST(Date, BritishTextAndEpoch) {
  Date d = Date::from_ymd(2049, 3, 31);
  EXPECT_EQ(d.dtoc(), "31/03/49");
  EXPECT_EQ(Date::ctod("31/03/49"), d);
  EXPECT_EQ(Date::ctod("01/04/50").year(), 1950);
  EXPECT_TRUE(Date::ctod("31/02/14").empty());
  EXPECT_TRUE(Date::ctod("  /  /  ").empty());
  EXPECT_EQ(Date().dtoc(), "  /  /  ");
  {
    SettingGuard g(&RunSettings::century, true);
    EXPECT_EQ(d.dtoc(), "31/03/2049");
    EXPECT_EQ(Date::ctod("15/01/2014"), Date::from_ymd(2014, 1, 15));
  }
  EXPECT_EQ(d.dtoc(), "31/03/49");
  EXPECT_EQ(Date::stod("20140115"), Date::from_ymd(2014, 1, 15));
  EXPECT_TRUE(Date::stod("2014011").empty());
}

TEST(Date, DayNumbersBeyondWhatADateHoldsGiveTheEmptyDate) {
  const Date d = Date::from_ymd(2025, 4, 1);
  EXPECT_EQ((d + 30).dtos(), "20250501");
  EXPECT_EQ((d - 1).dtos(), "20250331");
  for (std::int64_t days : {INT64_MAX, INT64_MIN, std::int64_t(INT32_MAX), std::int64_t(4e18)}) {
    EXPECT_TRUE((d + days).empty()) << days;
    EXPECT_TRUE((d - days).empty()) << days;
  }
  EXPECT_TRUE((Date() + 5).empty());
}
