#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "call_support.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;

namespace {

using quim::rt::testing::call;

Array nums(std::initializer_list<long long> v) {
  Array a;
  for (long long x : v) a.add(Usual(x));
  return a;
}

std::string show(const Array& a) {
  std::string s;
  for (std::size_t i = 1; i <= a.size(); ++i) s += (i > 1 ? "," : "") + a[i].to_text();
  return s;
}

}  // namespace

TEST(StdArray, GrowShrinkInsertDelete) {
  Array a = nums({1, 2, 3});
  EXPECT_EQ(call("AADD", {a, 4}).as_long(), 4);
  EXPECT_EQ(show(a), "1,2,3,4");
  call("ADEL", {a, 2});
  EXPECT_EQ(show(a), "1,3,4,NIL");  // same length, nil at the end
  call("AINS", {a, 1});
  EXPECT_EQ(show(a), "NIL,1,3,4");  // the last element drops off
  call("ADEL", {a, 9});             // out of range: nothing happens
  call("AINS", {a, 0});
  EXPECT_EQ(show(a), "NIL,1,3,4");
  call("ASIZE", {a, 2});
  EXPECT_EQ(show(a), "NIL,1");
  call("ASIZE", {a, 3});
  EXPECT_EQ(show(a), "NIL,1,NIL");
  EXPECT_TRUE(call("ATAIL", {a}).is_nil());
  EXPECT_EQ(call("ATAIL", {nums({5, 6})}).as_long(), 6);
  EXPECT_TRUE(call("ATAIL", {Array()}).is_nil());
  EXPECT_THROW(call("ASIZE", {a, -1}), RuntimeError);
  EXPECT_THROW(call("ASIZE", {a, 1e12}), RuntimeError);
}

TEST(StdArray, ArrayFillCopyClone) {
  Array g = call("ARRAY", {2, 3}).as_array();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[2].as_array().size(), 3u);
  EXPECT_FALSE(g[1].as_array().same(g[2].as_array()));  // each row its own array
  EXPECT_EQ(call("ARRAY", {0}).as_array().size(), 0u);
  EXPECT_THROW(call("ARRAY", {-1}), RuntimeError);
  EXPECT_THROW(call("ARRAY", {100000, 100000}), RuntimeError);

  Array f(5);
  call("AFILL", {f, 0});
  EXPECT_EQ(show(f), "0,0,0,0,0");
  call("AFILL", {f, 7, 2, 2});
  EXPECT_EQ(show(f), "0,7,7,0,0");
  call("AFILL", {f, 9, 4});
  EXPECT_EQ(show(f), "0,7,7,9,9");

  Array dst = nums({0, 0, 0, 0});
  call("ACOPY", {nums({1, 2, 3}), dst, 2, 5, 3});  // copies what fits
  EXPECT_EQ(show(dst), "0,0,2,3");
  call("ACOPY", {nums({1, 2, 3, 4, 5, 6}), dst});
  EXPECT_EQ(show(dst), "1,2,3,4");

  Array inner = nums({1});
  Array outer{Usual(inner)};
  Array c = call("ACLONE", {outer}).as_array();
  c[1].as_array()[1] = Usual(99);
  EXPECT_EQ(inner[1].as_long(), 1);  // nested arrays are copied too
}

TEST(StdArray, ScanAndEval) {
  Array a{Usual("abc"), Usual(5), Usual(Date::from_ymd(2014, 4, 1)), Usual("ab"), Usual(5.0)};
  EXPECT_EQ(call("ASCAN", {a, 5}).as_long(), 2);
  EXPECT_EQ(call("ASCAN", {a, 5, 3}).as_long(), 5);
  EXPECT_EQ(call("ASCAN", {a, 5, 3, 2}).as_long(), 0);
  EXPECT_EQ(call("ASCAN", {a, Date::from_ymd(2014, 4, 1)}).as_long(), 3);
  EXPECT_EQ(call("ASCAN", {a, "ab"}).as_long(), 4);  // exact on: whole texts
  EXPECT_EQ(call("ASCAN", {a, "ab  "}).as_long(), 4);
  {
    SettingGuard g(&RunSettings::exact, false);
    EXPECT_EQ(call("ASCAN", {a, "ab"}).as_long(), 1);  // exact off: a prefix matches
  }
  EXPECT_EQ(call("ASCAN", {a, "zz"}).as_long(), 0);
  auto is_date = make_block([](std::span<const Usual> x) { return Usual(x[0].is_date()); });
  EXPECT_EQ(call("ASCAN", {a, Usual(is_date)}).as_long(), 3);

  long long sum = 0;
  auto add = make_block([&](std::span<const Usual> x) {
    sum += x[0].as_long() * 100 + x[1].as_long();
    return Usual();
  });
  call("AEVAL", {nums({1, 2, 3}), Usual(add), 2});
  EXPECT_EQ(sum, 200 + 2 + 300 + 3);

  // A block that empties the array ends the walk without reading past it.
  Array shrink = nums({1, 2, 3, 4});
  int calls = 0;
  auto cut = make_block([&](std::span<const Usual>) {
    ++calls;
    shrink.resize(1);
    return Usual(false);
  });
  call("AEVAL", {shrink, Usual(cut)});
  EXPECT_EQ(calls, 1);
  shrink = nums({1, 2, 3, 4});
  calls = 0;
  EXPECT_EQ(call("ASCAN", {shrink, Usual(cut)}).as_long(), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(call("AEVAL", {nums({1}), 5}), RuntimeError);
}

TEST(StdArray, Sort) {
  Array a = nums({5, 3, 9, 1, 3});
  call("ASORT", {a});
  EXPECT_EQ(show(a), "1,3,3,5,9");
  Array part = nums({5, 3, 9, 1, 0});
  call("ASORT", {part, 2, 3});
  EXPECT_EQ(show(part), "5,1,3,9,0");
  auto desc = make_block([](std::span<const Usual> x) { return Usual(x[0].as_long() > x[1].as_long()); });
  call("ASORT", {a, Usual(), Usual(), Usual(desc)});
  EXPECT_EQ(show(a), "9,5,3,3,1");
  Array s{Usual("b"), Usual("a "), Usual("a")};
  call("ASORT", {s});
  EXPECT_EQ(s[1].str(), "a");
  EXPECT_EQ(s[3].str(), "b");
  Array mixed{Usual(2), Usual("x"), Usual(), Usual(Date::from_ymd(2014, 1, 1)), Usual(true)};
  call("ASORT", {mixed});
  EXPECT_EQ(show(mixed), "x,.T.,01/01/14,2,NIL");
  // A block that answers at random neither crashes nor loses elements.
  Array many;
  for (int i = 0; i < 200; ++i) many.add(Usual(i));
  unsigned seed = 7;
  auto chaos = make_block([&](std::span<const Usual>) {
    seed = seed * 1103515245u + 12345u;
    return Usual((seed >> 16) & 1u ? true : false);
  });
  call("ASORT", {many, Usual(), Usual(), Usual(chaos)});
  long long total = 0;
  for (std::size_t i = 1; i <= many.size(); ++i) total += many[i].as_long();
  EXPECT_EQ(total, 199 * 200 / 2);
  EXPECT_THROW(call("ASORT", {a, 1, 2, 3}), RuntimeError);
}

TEST(StdArray, NonArraysRaise) {
  for (auto* fn : {"AADD", "ASIZE", "ADEL", "AINS", "ASCAN", "AFILL"}) {
    try {
      call(fn, {"abc", 1});
      ADD_FAILURE() << fn;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, EG_ARG) << fn;
      EXPECT_EQ(e.info().OPERATION, fn);
    }
  }
  for (auto* fn : {"ACLONE", "ATAIL", "ASORT"}) EXPECT_THROW(call(fn, {5}), RuntimeError) << fn;
}
