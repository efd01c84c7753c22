#include "data/fieldvalue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/fieldspecs.h"

namespace {

using namespace quim::data;
using quim::rt::Date;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Usual;

struct Case {
  const char* what;
  Ref<FIELDSPEC> spec;
  Usual in;
  bool written;
  Usual out;  // what is written, or what comes back when refused
};

void expect_case(const Case& c) {
  FitResult r = fit_value(*c.spec, c.in);
  EXPECT_EQ(r.written, c.written) << c.what << ": " << r.reason;
  EXPECT_EQ(r.value.type(), c.out.type()) << c.what << ": " << r.value.to_text();
  EXPECT_TRUE(quim::rt::same_value(r.value, c.out)) << c.what << ": " << r.value.to_text();
  EXPECT_EQ(r.reason.empty(), c.written) << c.what;
  // A refusal never stays on the field spec.
  EXPECT_TRUE(c.spec->STATUS().is_nil()) << c.what;
}

TEST(FitValue, WholeNumbersAreRoundedThenValidated) {
  const Case cases[] = {
      {"12.6 into N3", make_ref<NUMERIC3>(), Usual(12.6), true, Usual(13)},
      {"12.4 into N3", make_ref<NUMERIC3>(), Usual(12.4), true, Usual(12)},
      {"-12.5 rounds away from zero", make_ref<NUMERIC3>(), Usual(-12.5), true, Usual(-13)},
      {"a whole number as it is", make_ref<NUMERIC5>(), Usual(42), true, Usual(42)},
      {"999.4 still fits", make_ref<NUMERIC3>(), Usual(999.4), true, Usual(999)},
      {"999.5 rounds past the width", make_ref<NUMERIC3>(), Usual(999.5), false, Usual(1000)},
      {"-99 fits three places", make_ref<NUMERIC3>(), Usual(-99), true, Usual(-99)},
      {"-100 does not", make_ref<NUMERIC3>(), Usual(-100), false, Usual(-100)},
      {"QTY5 takes 0", make_ref<QTY5>(), Usual(0), true, Usual(0)},
      {"QTY5 -0.4 rounds to 0", make_ref<QTY5>(), Usual(-0.4), true, Usual(0)},
      {"QTY5 refuses -1", make_ref<QTY5>(), Usual(-1), false, Usual(-1)},
      {"QTY5 -0.5 rounds to -1", make_ref<QTY5>(), Usual(-0.5), false, Usual(-1)},
      {"CRDAYS refuses -3", make_ref<CRDAYS>(), Usual(-3.0), false, Usual(-3)},
      {"a text is not a number", make_ref<NUMERIC5>(), Usual("12"), false, Usual("12")},
      {"nil is not a number", make_ref<NUMERIC5>(), Usual(), false, Usual()},
  };
  for (const auto& c : cases) expect_case(c);

  QTY5 qty;
  EXPECT_EQ(fit_value(qty, Usual(-1)).reason, "Negative Quantity Not Allowed");
  EXPECT_TRUE(qty.STATUS().is_nil());
  EXPECT_FALSE(fit_value(qty, Usual(std::nan(""))).written);
  EXPECT_FALSE(fit_value(qty, Usual(std::numeric_limits<double>::infinity())).written);
}

TEST(FitValue, NumbersWithDecimalsAreWrittenAsGivenWhenTheyFit) {
  const Case cases[] = {
      {"amount", make_ref<NUMERIC12_2>(), Usual(12.345), true, Usual(12.345)},
      {"wide whole number left unrounded", make_ref<NUMERIC12>(), Usual(12.6), true, Usual(12.6)},
      {"largest that fits 5,2", make_ref<NUMERIC5_2>(), Usual(99.99), true, Usual(99.99)},
      {"negative that fits 5,2", make_ref<NUMERIC5_2>(), Usual(-9.99), true, Usual(-9.99)},
      {"100 does not fit 5,2", make_ref<NUMERIC5_2>(), Usual(100.0), false, Usual(100.0)},
      {"99.995 rounds to 100.00", make_ref<NUMERIC5_2>(), Usual(99.995), false, Usual(99.995)},
      {"-10 does not fit 5,2", make_ref<NUMERIC5_2>(), Usual(-10.0), false, Usual(-10.0)},
      {"a text into a rate", make_ref<RATEFS>(), Usual("1.5"), false, Usual("1.5")},
  };
  for (const auto& c : cases) expect_case(c);
  EXPECT_EQ(fit_value(*make_ref<NUMERIC5_2>(), Usual(100.0)).reason, "Value too large for the field");
}

TEST(FitValue, TextsDatesAndLogicals) {
  const Date d = Date::from_ymd(2024, 3, 5);
  const std::string marks = "\x80\x80\xFFz";
  const Case cases[] = {
      {"cut to the width", make_ref<CHARACTER5>(), Usual("abcdefg"), true, Usual("abcde")},
      {"padded to the width", make_ref<CHARACTER5>(), Usual("ab"), true, Usual("ab   ")},
      {"high bytes kept", make_ref<CHARACTER4>(), Usual(marks), true, Usual(marks)},
      {"width from the settings, type C", make_ref<BNOWIDTHFS>(), Usual("B1"), true, Usual("B1        ")},
      {"number into text", make_ref<CHARACTER5>(), Usual(5), false, Usual(5)},
      {"memo kept whole", make_ref<MEMOFS>(), Usual(std::string(40, 'm')), true, Usual(std::string(40, 'm'))},
      {"date", make_ref<DATEFSYYYY>(), Usual(d), true, Usual(d)},
      {"empty date", make_ref<CONDITIONFS>("D", 8), Usual(Date()), true, Usual(Date())},
      {"text into a date", make_ref<DATEFSYY>(), Usual("05/03/24"), false, Usual("05/03/24")},
      {"logical", make_ref<LOGICALFS>(), Usual(true), true, Usual(true)},
      {"number into a logical", make_ref<LOGICALFS>(), Usual(1), false, Usual(1)},
      {"unknown type code", make_ref<CONDITIONFS>("X", 4), Usual("x"), false, Usual("x")},
  };
  for (const auto& c : cases) expect_case(c);
}

TEST(FitValue, InvalidValueText) {
  EXPECT_EQ(invalid_value_text("  Version Name  "), "Invalid Value in Version Name Field");
  EXPECT_EQ(invalid_value_text("CRDAYS"), "Invalid Value in CRDAYS Field");
}

}  // namespace
