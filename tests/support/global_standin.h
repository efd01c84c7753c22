// Stand-ins for the program's global constants.
//
// `GlobalConstants` has the fields a test gives it, each readable and
// writable by name, under the class name the shell's object has; a field
// the test did not give is missing, as it is on an object that lacks it.
// `InstalledGlobals` puts one in place as the global constants for a scope
// and takes it away again at the end.
//
//   test::InstalledGlobals g({{"SUPERUSER", Usual(true)}, {"MACHINEID", Usual("WDESK07")}});
//   g->set("SUPERUSER", Usual(false));
//
// `StandInGlobals` is the fixed set most windows read (the station's
// machine id, whether the user is a supervisor, the screen the windows are
// laid out for).
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "settings/constants.h"

namespace quim::test {

class GlobalConstants final : public rt::Object {
 public:
  using Fields = std::initializer_list<std::pair<std::string_view, rt::Usual>>;

  explicit GlobalConstants(Fields fields, std::string_view class_name = "GLOBALCONSTCLASS")
      : info_(build(class_name, fields)) {
    for (const auto& [name, value] : fields) values_[rt::Symbol(name)] = value;
  }
  const rt::ClassInfo& class_info() const override { return info_; }

  // The field's value; a field the stand-in lacks is a fault of the test.
  rt::Usual& operator[](std::string_view field) { return values_.at(rt::Symbol(field)); }

 private:
  static rt::ClassInfo build(std::string_view class_name, Fields fields) {
    rt::ClassInfo c(class_name);
    for (const auto& f : fields) {
      const rt::Symbol s(f.first);
      std::move(c).ivar(
          f.first, [s](rt::Object& o) { return static_cast<GlobalConstants&>(o).values_[s]; },
          [s](rt::Object& o, const rt::Usual& v) { static_cast<GlobalConstants&>(o).values_[s] = v; });
    }
    return c;
  }

  rt::ClassInfo info_;
  std::map<rt::Symbol, rt::Usual> values_;
};

// Installs a GlobalConstants for the scope; the one installed before comes
// back at the end.
class InstalledGlobals {
 public:
  explicit InstalledGlobals(GlobalConstants::Fields fields, std::string_view class_name = "GLOBALCONSTCLASS")
      : g_(rt::make_ref<GlobalConstants>(fields, class_name)),
        before_(settings::has_globalconst() ? rt::Ref<rt::Object>(&settings::globalconst()) : rt::Ref<rt::Object>()) {
    settings::set_globalconst(g_);
  }
  ~InstalledGlobals() { settings::set_globalconst(before_); }
  InstalledGlobals(const InstalledGlobals&) = delete;
  InstalledGlobals& operator=(const InstalledGlobals&) = delete;

  GlobalConstants& operator*() const { return *g_; }
  GlobalConstants* operator->() const { return g_.get(); }

 private:
  rt::Ref<GlobalConstants> g_;
  rt::Ref<rt::Object> before_;
};

class StandInGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("STANDINGLOBALS")
            .access("MACHINEID", [](rt::Object& o) { return rt::Usual(self(o).machine); })
            .access("SUPERUSER", [](rt::Object& o) { return rt::Usual(self(o).super); })
            .access("USERSUPER", [](rt::Object&) { return rt::Usual(true); })
            .access("SCREENWIDTH", [](rt::Object&) { return rt::Usual(1024L); })
            .access("SCREENHEIGHT", [](rt::Object&) { return rt::Usual(768L); })
            .access("LSETRESOLUTION", [](rt::Object&) { return rt::Usual(false); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::string machine = "WDESK07        ";
  bool super = true;

 private:
  static StandInGlobals& self(rt::Object& o) { return static_cast<StandInGlobals&>(o); }
};

}  // namespace quim::test
