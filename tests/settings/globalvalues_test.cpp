#include "settings/globalvalues.h"

#include <gtest/gtest.h>

#include "settings/constants.h"

#include "support/global_standin.h"

namespace {

using namespace quim;
using rt::Date;
using rt::Usual;

TEST(GlobalValues, ReadByNameWithTheirKindAndFallback) {
  const Date day = Date::from_ymd(2024, 4, 5);
  const Date other = Date::from_ymd(2023, 1, 1);
  {
    test::InstalledGlobals g({{"SUPERUSER", Usual(true)},
                              {"CASH", Usual(3L)},
                              {"CUSERCODE", Usual("ADMIN")},
                              {"LOCKDATE", Usual(day)},
                              {"EMPTY", Usual()}});
    struct Case {
      const char* name;
      bool logic;
      long whole;
      const char* text;
      Date date;
    };
    const Case cases[] = {
        {"SUPERUSER", true, 0, "", other},
        {"CASH", false, 3, "", other},
        {"CUSERCODE", false, 0, "ADMIN", other},
        {"LOCKDATE", false, 0, "", day},
        {"EMPTY", false, 0, "", other},    // a field holding nothing
        {"NOSUCH", false, 0, "", other},   // a field the object lacks
    };
    for (const Case& c : cases) {
      EXPECT_EQ(settings::global_logic(c.name), c.logic) << c.name;
      EXPECT_EQ(settings::global_long(c.name), c.whole) << c.name;
      EXPECT_EQ(settings::global_text(c.name), c.text) << c.name;
      EXPECT_EQ(settings::global_date(c.name, other), c.date) << c.name;
    }
    EXPECT_EQ(settings::global_value("NOSUCH", Usual(7L)).as_long(), 7);
    EXPECT_TRUE(settings::global_value("EMPTY", Usual(7L)).is_nil());  // there, and nil

    settings::set_global("CASH", Usual(5L));
    settings::set_global("NOSUCH", Usual(5L));  // nothing to write: nothing happens
    EXPECT_EQ(settings::global_long("CASH"), 5);
    EXPECT_EQ(settings::global_long("NOSUCH"), 0);
    (*g)["SUPERUSER"] = Usual(false);
    EXPECT_FALSE(settings::global_logic("SUPERUSER"));
  }
  // No global constants installed: every field is unset.
  ASSERT_FALSE(settings::has_globalconst());
  EXPECT_TRUE(settings::global_value("SUPERUSER").is_nil());
  EXPECT_EQ(settings::global_date("LOCKDATE", other), other);
  settings::set_global("CASH", Usual(1L));
}

}  // namespace
