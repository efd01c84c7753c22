#include <gtest/gtest.h>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/usual.h"

using namespace quim::rt;

TEST(Usual, KindsAndEmptiness) {
  EXPECT_TRUE(Usual().is_nil());
  EXPECT_EQ(Usual(5).letter(), 'N');
  EXPECT_EQ(Usual(1.5).letter(), 'N');
  EXPECT_EQ(Usual("x").letter(), 'C');
  EXPECT_EQ(Usual(Date::from_ymd(2014, 1, 15)).letter(), 'D');
  EXPECT_EQ(Usual(true).letter(), 'L');
  EXPECT_EQ(Usual(Array()).letter(), 'A');
  EXPECT_EQ(Usual(Symbol("a")).letter(), 'S');
  for (const Usual& u : {Usual(), Usual(0), Usual(0.0), Usual("  "), Usual(Date()), Usual(false), Usual(Array())})
    EXPECT_TRUE(u.empty()) << u.to_text();
  for (const Usual& u : {Usual(1), Usual("a"), Usual(true), Usual(Array{Usual()})})
    EXPECT_FALSE(u.empty()) << u.to_text();
}

TEST(Usual, ArraysShareAndIndexFromOne) {
  Array a{Usual(1), Usual("b")};
  Usual held(a);
  Usual copy = held;
  copy.as_array()[1] = Usual(10);
  EXPECT_EQ(a[1].as_long(), 10);  // one array, two references
  EXPECT_EQ(a[2].as_string(), "b");
  EXPECT_THROW(a[3], RuntimeError);
  EXPECT_THROW(a[0], RuntimeError);
  Array c = a.clone();
  c[1] = Usual(2);
  EXPECT_EQ(a[1].as_long(), 10);
}

TEST(Usual, CheckedReadsRaiseArgumentErrors) {
  try {
    Usual("x").as_double();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, EG_ARG);
    EXPECT_EQ(e.info().ARGTYPE, Type::String);
  }
}

TEST(Usual, ErrorBlockAnswersAndGuardRestores) {
  int calls = 0;
  {
    ErrorBlockGuard g([&](ErrorInfo& e) {
      ++calls;
      return Usual(e.TRIES < 2);
    });
    ErrorInfo e;
    e.GENCODE = EG_OPEN;
    e.CANRETRY = true;
    while (raise(e).as_logic()) ++e.TRIES;
    EXPECT_EQ(e.TRIES, 2);
  }
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(error_block());
  EXPECT_THROW(raise(ErrorInfo{}), RuntimeError);
}

TEST(Usual, StrNumber) {
  struct Case {
    double v;
    int w, d;
    const char* want;
  } cases[] = {
      {12.345, 8, 2, "   12.35"}, {-2.5, 5, 0, "   -3"}, {2.675, 6, 2, "  2.68"},
      {123456, 4, 0, "****"},      {0.0, 3, 1, "0.0"},   {-0.001, 6, 2, "  0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(str_number(c.v, c.w, c.d), c.want) << c.v;
  EXPECT_EQ(str_number(Usual(42)), "        42");
  EXPECT_EQ(round_half_away(1e300, 15), 1e300);
  EXPECT_EQ(round_half_away(-1e20, 2), -1e20);
  EXPECT_EQ(str_number(Usual::number(3.5, 8, 2)), "    3.50");
}

TEST(Usual, NativeBlocksTakeAnyArgumentCount) {
  Usual b(make_block([](std::span<const Usual> a) { return Usual(static_cast<long long>(a.size())); }));
  EXPECT_EQ(b.eval({}).as_long(), 0);
  EXPECT_EQ(b.eval({Usual(1), Usual(2)}).as_long(), 2);
}
