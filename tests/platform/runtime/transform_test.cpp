#include "platform/runtime/transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;

namespace {

struct Case {
  Usual value;
  const char* picture;
  const char* want;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(transform(c.value, c.picture), c.want) << c.value.to_text() << " with \"" << c.picture << "\"";
}

}  // namespace

TEST(Transform, NumberTemplates) {
  check({
      {1234.5, "999999.99", "  1234.50"},
      {1234.5, "999999999.99", "     1234.50"},
      {-1234.5, "999999.99", " -1234.50"},
      {2.675, "99.99", " 2.68"},  // half away from zero
      {-2.675, "99.99", "-2.68"},
      {0, "99.99", " 0.00"},
      {-0.001, "99.99", " 0.00"},  // no negative zero
      {12.5, "99999", "   13"},
      {12, "999", " 12"},
      {12.5, "99.99%", "12.50%"},
      {7, "99%", " 7%"},
      {12, " 999. ", "  12. "},  // serial number: literal blanks and the point
      {1234.5, "9999999.99 ", "   1234.50 "},
      {1234.5, "##############.##", "          1234.50"},
      {1234567.891, "9,999,999.99", "1,234,567.89"},
      {1234.5, "9,999,999.99", "    1,234.50"},
      {-1234.5, "9,999,999.99", "   -1,234.50"},
      {-123, "99,999", "  -123"},
      {1234567, "999,999,999", "  1,234,567"},
      {123456, "999999,", "123456,"},  // a comma with no digit after it stands as it is
      {1234.5, "|9999999.99", "|   1234.50"},
      {905, "@R 99:99", " 9:05"},
      {5, "$$$9.99", "$$$5.00"},
      {5, "***9.99", "***5.00"},
      {0.5, ".99", ".50"},
      {0.5, "9.99", "0.50"},
      {-0.5, "9.99", "-.50"},   // the zero gives way to the sign
      {12, "@Z @99%", "@12%"},  // the second "@" is a literal of the template
  });
}

TEST(Transform, NumbersThatDoNotFitShowAsterisks) {
  check({
      {12345678, "9999999", "*******"},
      {1000, "999", "***"},
      {-100, "999", "***"},  // no room left for the sign
      {99.995, "99.99", "**.**"},
      {1234567.5, "9,999.99", "*****.**"},
      {1e300, "9999", "****"},
      {1e300, "9.999999999999999", "*.***************"},
  });
}

TEST(Transform, NumberFunctions) {
  check({
      {0, "@Z 999999.99", "         "},
      {0.0, "@z 99999.99", "        "},  // function letters in either case
      {0, "@Z 999,999.99", "          "},
      {0, "@Z @99%", "    "},
      {0.001, "@Z 999.99", "  0.00"},  // only a true zero is blanked
      {12.5, "@Z 999,999.99", "     12.50"},
      {12.5, "@B 9999.99", "12.50  "},
      {12.5, "@C 999.99", " 12.50 CR"},
      {-12.5, "@C 999.99", "-12.50"},
      {-12.5, "@X 999.99", " 12.50 DB"},
      {12.5, "@X 999.99", " 12.50"},
      {-1234.5, "@CX ########.##", "    1234.50 DB"},
      {-12.5, "@( 9999.99", "( 12.50)"},
      {12.5, "@( 9999.99", "  12.50 "},
      {-12.5, "@) 9999.99", " (12.50)"},
      {1234567.891, "@E 9,999,999.99", "1.234.567,89"},
      {-5, "@E 99.99", "-5,00"},
  });
}

TEST(Transform, NumbersWithoutTemplate) {
  check({
      {5, "", "         5"},
      {Usual::number(12.5, 8, 2), "", "   12.50"},
      {Usual::number(12.5, 8, 2), "@B", "12.50   "},
      {Usual::number(12.5, 8, 2), "@E", "   12,50"},
      {0, "@Z", "          "},
      {Usual::number(-12.5, 8, 2), "@X", "   12.50 DB"},
  });
}

TEST(Transform, Texts) {
  check({
      {"abc", "", "abc"},
      {"abc x", "@!", "ABC X"},
      {"abc\xE9", "@!", "ABC\xE9"},
      {"abcdefghij", "!!!!!!!", "ABCDEFG"},  // cut to the template
      {"ab", "!!!!", "AB  "},
      {"ab12", "@! XXXX", "AB12"},
      {"01042014", "@R 99/99/9999", "01/04/2014"},
      {"0905", "@R 99:99", "09:05"},
      {"12", "@R 99/99/9999", "12/  /    "},
      {"abcd", "XX-XX", "ab-d "},  // without R a literal stands in place
      {"AB123456", "XX999999", "AB123456"},
      {"042014", "99/9999", "04/014 "},
      {"abcdef", "@S3", "abc"},
      {"", "@Z XXX", "   "},
  });
}

TEST(Transform, DatesAndLogicals) {
  Date d = Date::from_ymd(2014, 4, 1);
  check({
      {d, "", "01/04/14"},
      {d, "@D", "01/04/14"},
      {d, "@E", "01/04/14"},
      {Date(), "", "  /  /  "},
      {Date(), "@Z", "        "},
      {true, "", "T"},
      {false, "L", "F"},
      {true, "Y", "Y"},
      {false, "@Y", "N"},
      {Usual(), "999", ""},
  });
  SettingGuard g(&RunSettings::century, true);
  EXPECT_EQ(transform(d, ""), "01/04/2014");
  EXPECT_EQ(transform(d, "@E"), "01/04/2014");
}

TEST(Transform, RegisteredForStoredText) {
  const FunctionInfo* f = find_function(Symbol("TRANSFORM"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->min_args, 2);
  std::vector<Usual> args{Usual(1234.5), Usual("@Z 999,999.99")};
  EXPECT_EQ(f->fn(args).str(), "  1,234.50");
  std::vector<Usual> bad_pic{Usual(1), Usual(5)};
  EXPECT_THROW(f->fn(bad_pic), RuntimeError);
  std::vector<Usual> bad_value{Usual(Array()), Usual("999")};
  try {
    f->fn(bad_value);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, EG_ARG);
    EXPECT_EQ(e.info().OPERATION, "TRANSFORM");
  }
}
