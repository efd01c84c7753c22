// Stand-ins for the global constants object holding an application
// identity with the two values the company table reads: the program folder
// and whether hidden companies are filtered out.
#pragma once

#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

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

}  // namespace quim::test
