#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "call_support.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;

namespace {

using quim::rt::testing::call;

}  // namespace

TEST(StdDate, TextsFollowTheRunWideSettings) {
  Date d = Date::from_ymd(2014, 3, 5);
  EXPECT_EQ(call("DTOS", {d}).str(), "20140305");
  EXPECT_EQ(call("DTOS", {Date()}).str(), "        ");  // sorts before every date
  EXPECT_EQ(call("STOD", {"20140305"}).as_date(), d);
  EXPECT_EQ(call("STOD", {"20140231"}).as_date(), Date());
  EXPECT_EQ(call("STOD", {}).as_date(), Date());
  EXPECT_EQ(call("DTOC", {d}).str(), "05/03/14");
  EXPECT_EQ(call("CTOD", {"05/03/14"}).as_date(), d);
  EXPECT_EQ(call("CTOD", {"05/03/49"}).as_date(), Date::from_ymd(2049, 3, 5));  // epoch 1950
  EXPECT_EQ(call("CTOD", {"05/03/50"}).as_date(), Date::from_ymd(1950, 3, 5));
  for (auto* bad : {"31/02/14", "32/01/14", "00/00/00", "ab/cd/ef", ""})
    EXPECT_EQ(call("CTOD", {bad}).as_date(), Date()) << bad;
  {
    SettingGuard g(&RunSettings::century, true);
    EXPECT_EQ(call("DTOC", {d}).str(), "05/03/2014");
    EXPECT_EQ(call("CTOD", {"05/03/2014"}).as_date(), d);
  }
  EXPECT_EQ(call("DTOC", {d}).str(), "05/03/14");
}

TEST(StdDate, PartsAndNames) {
  Date d = Date::from_ymd(2014, 3, 5);  // a Wednesday
  EXPECT_EQ(call("DAY", {d}).as_long(), 5);
  EXPECT_EQ(call("MONTH", {d}).as_long(), 3);
  EXPECT_EQ(call("YEAR", {d}).as_long(), 2014);
  EXPECT_EQ(call("DOW", {d}).as_long(), 4);
  EXPECT_EQ(call("CDOW", {d}).str(), "Wednesday");
  EXPECT_EQ(call("CMONTH", {d}).str(), "March");
  // MONTH keeps a small width so that PADL(MONTH(d),2,"0") gives "03".
  EXPECT_EQ(call("PADL", {call("MONTH", {d}), 2, "0"}).str(), "03");
  for (auto* fn : {"DAY", "MONTH", "YEAR", "DOW"}) EXPECT_EQ(call(fn, {Date()}).as_long(), 0) << fn;
  EXPECT_EQ(call("CDOW", {Date()}).str(), "");
  EXPECT_EQ(call("CMONTH", {Date()}).str(), "");
}

TEST(StdDate, ClockFunctions) {
  Date before = Date::today();
  Date got = call("DATE", {}).as_date();
  EXPECT_TRUE(got == before || got == Date::today());
  std::string t = call("TIME", {}).str();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  double s = call("SECONDS", {}).as_double();
  EXPECT_GE(s, 0);
  EXPECT_LT(s, 86400);
  EXPECT_EQ(call("ELAPTIME", {"10:00:00", "11:30:15"}).str(), "01:30:15");
  EXPECT_EQ(call("ELAPTIME", {"23:00:00", "01:00:00"}).str(), "02:00:00");  // past midnight
  EXPECT_THROW(call("ELAPTIME", {"25:00:00", "01:00:00"}), RuntimeError);
}

TEST(StdDate, WrongArgumentTypesRaise) {
  struct {
    const char* fn;
    std::vector<Usual> args;
  } bad[] = {{"DTOS", {"20140101"}}, {"DTOC", {5}},        {"CTOD", {Date()}},
             {"YEAR", {2014}},       {"STOD", {20140101}}, {"CDOW", {Usual()}}};
  for (auto& c : bad) {
    std::vector<Usual> args = c.args;
    try {
      call(c.fn, args);
      ADD_FAILURE() << c.fn;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, EG_ARG) << c.fn;
      EXPECT_EQ(e.info().OPERATION, c.fn);
    }
  }
}
