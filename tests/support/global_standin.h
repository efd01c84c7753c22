// A stand-in for the program's global constants: the few values windows
// read from it (the station's machine id, whether the user is a
// supervisor, the screen the windows are laid out for).
#pragma once

#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::test {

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
