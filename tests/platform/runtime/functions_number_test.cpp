#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "call_support.h"

using namespace quim::rt;

namespace {

using quim::rt::testing::call;

}  // namespace

TEST(StdNumber, StrAndStrZero) {
  struct {
    const char* fn;
    std::vector<Usual> args;
    const char* want;
  } cases[] = {
      {"STR", {5}, "         5"},
      {"STR", {-5}, "        -5"},
      {"STR", {5, 3}, "  5"},
      {"STR", {1234, 3}, "***"},
      {"STR", {2.675, 6, 2}, "  2.68"},
      {"STR", {-2.675, 6, 2}, " -2.68"},
      {"STR", {2.5, 3}, "  3"},  // a width alone shows no decimals, rounded half away
      {"STR", {-2.5, 3}, " -3"},
      {"STR", {-0.001, 6, 2}, "  0.00"},                       // no negative zero
      {"STR", {1.5}, "         1.50"},                         // a plain float: 10 places, point, 2 decimals
      {"STR", {Usual::number(12.5, 13, 2)}, "        12.50"},  // a field's own width
      {"STR", {Usual::number(12.5, 13, 2), 6}, "    13"},
      {"STR", {12, 8, 2}, "   12.00"},
      {"STR", {123456, 6}, "123456"},
      {"STR", {7, 6, 3}, " 7.000"},
      {"STRZERO", {5, 4}, "0005"},
      {"STRZERO", {-5, 5}, "-0005"},
      {"STRZERO", {12.345, 7, 2}, "0012.35"},
      {"STRZERO", {-1.5, 6, 1}, "-001.5"},
      {"STRZERO", {12345, 3}, "***"},
      {"STRZERO", {7}, "0000000007"},
  };
  for (auto& c : cases) {
    std::vector<Usual> args = c.args;
    EXPECT_EQ(call(c.fn, args).str(), c.want) << c.fn << " " << args[0].to_text();
  }
}

TEST(StdNumber, ValReadsTheLeadingNumber) {
  struct {
    const char* s;
    double v;
    int dec;
  } cases[] = {{"12.50", 12.5, 2}, {"  -3.5x", -3.5, 1}, {"abc", 0, 0},
               {"", 0, 0},         {"12abc", 12, 0},     {"1,234", 1, 0},
               {"+7", 7, 0},       {".5", 0.5, 1},       {"1e3", 1, 0},
               {"- 4", -4, 0},     {"0.125", 0.125, 3},  {"99999999999999999999", 1e20, 0}};
  for (auto& c : cases) {
    Usual v = call("VAL", {c.s});
    EXPECT_TRUE(v.is_number()) << c.s;
    EXPECT_DOUBLE_EQ(v.as_double(), c.v) << c.s;
    EXPECT_EQ(v.decimals(), c.dec) << c.s;
  }
  Usual v = call("VAL", {"12.50"});
  EXPECT_EQ(v.width(), 5);
  EXPECT_EQ(str_number(v), "12.50");
  EXPECT_TRUE(call("VAL", {"42"}).is_long());
}

TEST(StdNumber, RoundIntAbsMod) {
  struct {
    const char* fn;
    std::vector<Usual> args;
    double want;
    int dec;
  } cases[] = {
      {"ROUND", {2.675, 2}, 2.68, 2},
      {"ROUND", {-2.675, 2}, -2.68, 2},
      {"ROUND", {2.5, 0}, 3, 0},
      {"ROUND", {-2.5, 0}, -3, 0},
      {"ROUND", {1.005, 2}, 1.01, 2},
      {"ROUND", {6387.8949999999995, 2}, 6387.90, 2},
      {"ROUND", {-6387.8949999999995, 2}, -6387.90, 2},
      {"ROUND", {1234.5, -2}, 1200, 0},
      {"ROUND", {1250, -2}, 1300, 0},
      {"ROUND", {7, 2}, 7, 0},
      {"ROUND", {-0.001, 2}, 0, 2},
      {"INT", {2.9}, 2, 0},
      {"INT", {-2.9}, -2, 0},
      {"INT", {-0.5}, 0, 0},
      {"INT", {8}, 8, 0},
      {"ABS", {-3}, 3, 0},
      {"ABS", {Usual::number(-2.25, 8, 2)}, 2.25, 2},
      {"MOD", {7, 3}, 1, 0},
      {"MOD", {-7, 3}, 2, 0},
      {"MOD", {7, -3}, -2, 0},
      {"MOD", {7, 0}, 7, 0},
      {"MOD", {7.5, 2}, 1.5, 2},
      {"MOD", {-7.5, 2}, 0.5, 2},
      {"MOD", {6, -3}, 0, 0},
  };
  for (auto& c : cases) {
    std::vector<Usual> args = c.args;
    Usual r = call(c.fn, args);
    EXPECT_DOUBLE_EQ(r.as_double(), c.want) << c.fn << " " << args[0].to_text();
    EXPECT_EQ(r.decimals(), c.dec) << c.fn << " " << args[0].to_text();
    EXPECT_FALSE(std::signbit(r.as_double()) && r.as_double() == 0) << c.fn << " gave -0";
  }
  EXPECT_EQ(str_number(call("ROUND", {2.675, 2})), "         2.68");
  EXPECT_TRUE(call("INT", {2.9}).is_long());
  // Values past the precision of the requested place come back unchanged.
  EXPECT_DOUBLE_EQ(call("ROUND", {1e300, 15}).as_double(), 1e300);
  EXPECT_DOUBLE_EQ(call("ROUND", {123456789012.345, 2}).as_double(), 123456789012.35);
}

TEST(StdNumber, MinMaxOnNumbersDatesAndLogicals) {
  EXPECT_EQ(call("MAX", {3, 5}).as_long(), 5);
  EXPECT_EQ(call("MIN", {3, 5}).as_long(), 3);
  EXPECT_DOUBLE_EQ(call("MAX", {3, 5.5}).as_double(), 5.5);
  Usual kept = call("MAX", {Usual::number(2.5, 9, 3), 1});
  EXPECT_EQ(kept.width(), 9);  // the chosen argument keeps its format
  EXPECT_EQ(kept.decimals(), 3);
  Date a = Date::from_ymd(2014, 3, 31), b = Date::from_ymd(2014, 4, 1);
  EXPECT_EQ(call("MAX", {a, b}).as_date(), b);
  EXPECT_EQ(call("MIN", {a, b}).as_date(), a);
  EXPECT_EQ(call("MIN", {Date(), b}).as_date(), Date());
  EXPECT_TRUE(call("MAX", {false, true}).as_logic());
  EXPECT_FALSE(call("MIN", {false, true}).as_logic());
  for (auto* fn : {"MAX", "MIN"}) {
    EXPECT_THROW(call(fn, {1, Date()}), RuntimeError);
    EXPECT_THROW(call(fn, {"a", "b"}), RuntimeError);
  }
}

TEST(StdNumber, SqrtLogExp) {
  EXPECT_DOUBLE_EQ(call("SQRT", {16}).as_double(), 4);
  EXPECT_DOUBLE_EQ(call("SQRT", {-4}).as_double(), 0);
  EXPECT_NEAR(call("LOG", {std::exp(2.0)}).as_double(), 2, 1e-12);
  EXPECT_NEAR(call("EXP", {1}).as_double(), std::exp(1.0), 1e-12);
  EXPECT_EQ(str_number(call("LOG", {0}), 6, 2), "******");  // no value: asterisks
  EXPECT_EQ(str_number(call("EXP", {1e6}), 6, 2), "******");
}

TEST(StdNumber, WrongArgumentTypesRaise) {
  struct {
    const char* fn;
    std::vector<Usual> args;
  } bad[] = {{"STR", {"5"}}, {"STR", {5, "3"}}, {"VAL", {5}},    {"ROUND", {"1", 2}},  {"INT", {Usual()}},
             {"ABS", {"x"}}, {"MOD", {1, "x"}}, {"SQRT", {"4"}}, {"STRZERO", {Date()}}};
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
