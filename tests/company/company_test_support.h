// Stand-ins for the global constants object holding an application
// identity with the two values the company table reads: the program folder
// and whether hidden companies are filtered out.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "company/company.h"
#include "data/dbfcreate.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "util/scramble.h"

namespace quim::test {

class FakeIdentity final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FAKEAPPID")
            .ivar("EXECUTABLEDIR", [](rt::Object& o) { return rt::Usual(self(o).dir); },
                  [](rt::Object& o, const rt::Usual& v) { self(o).dir = v.str(); })
            .ivar("FILTERCOMPANY", [](rt::Object& o) { return rt::Usual(self(o).filter); },
                  [](rt::Object& o, const rt::Usual& v) { self(o).filter = v.as_logic(); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static FakeIdentity& self(rt::Object& o) { return static_cast<FakeIdentity&>(o); }
  std::string dir;
  bool filter = true;
};

class FakeGlobal final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FAKEGLOBAL")
            .ivar("APPID", [](rt::Object& o) { return rt::Usual(static_cast<FakeGlobal&>(o).id); },
                  [](rt::Object&, const rt::Usual&) {})
            .access("CURRENTDATE", [](rt::Object& o) { return rt::Usual(static_cast<FakeGlobal&>(o).today); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Ref<FakeIdentity> id = rt::make_ref<FakeIdentity>();
  rt::Date today = rt::Date::from_ymd(2008, 3, 10);
};

// Creates the company table, empty, in the default folder.
inline void create_company_table() {
  data::InitArgs closed;
  closed.open_mode = rt::Usual(false);
  auto t = data::open_table<company::COMPANY>(closed);
  ASSERT_TRUE(data::DBFCREATE(*t));
  ASSERT_TRUE(data::CREATEALLINDEX(*t));
}

// Adds a company of that alias (its folder too) and name, with blank
// passwords; with a start the books run from it to 31 March a year on.
inline void add_company(const char* no, const char* name, std::optional<rt::Date> start = {}) {
  auto t = data::open_table<company::COMPANY>();
  ASSERT_TRUE(t->USED());
  ASSERT_TRUE(t->APPEND());
  t->FIELDPUT(rt::Usual("COISNO"), rt::Usual(no));
  t->FIELDPUT(rt::Usual("CONAME"), rt::Usual(name));
  t->FIELDPUT(rt::Usual("CODIR"), rt::Usual(no));
  if (start) {
    t->FIELDPUT(rt::Usual("COSTARTDT"), rt::Usual(*start));
    t->FIELDPUT(rt::Usual("COENDDT"), rt::Usual(rt::Date::from_ymd(start->year() + 1, 3, 31)));
  }
  t->FIELDPUT(rt::Usual("COPASSWORD"), rt::Usual(company::stored_password("")));
  t->FIELDPUT(rt::Usual("COSUPERPWD"), rt::Usual(company::stored_password("")));
  ASSERT_TRUE(t->COMMITANDUNLOCK());
  t->CLOSE();
}

}  // namespace quim::test
