// The global constants object: the run's working dates, environment, user
// rights, printer, accounting and inventory settings and window colours.
//
// One instance lives for the whole run (installed with
// settings::set_globalconst); every subsystem reads and writes its fields by
// name. The fields are typed: assigning a value of another kind is the run
// time's data-type error (numbers of either kind are numbers). The settings
// owners overwrite the defaults: the date check at start, making a company
// current, the constants restores and the login.
#pragma once

#include <string>
#include <vector>

#include "app/appid.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// A colour as red, green and blue (the platform's colour object).
class COLOR final : public rt::Object {
 public:
  COLOR(int r = 0, int g = 0, int b = 0) : RED(r), GREEN(g), BLUE(b) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  int RED;
  int GREEN;
  int BLUE;
};

class GLOBALCONSTCLASS final : public rt::Object {
 public:
  // INIT: every field its default; an identity is made when none is given.
  explicit GLOBALCONSTCLASS(rt::Ref<APPLICATIONID> identity = {});

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SUPERUSER() { return get(rt::Symbol("SUPERPWD")).as_logic(); }
  APPLICATIONID& APPID();

  // Typed convenience for C++ callers.
  rt::Date date(const char* field) { return get(rt::Symbol(field)).as_date(); }
  void date(const char* field, rt::Date d) { set(rt::Symbol(field), rt::Usual(d)); }

  // The field table behind the accesses: its values by position.
  std::vector<rt::Usual>& values() { return values_; }

  // Hands LSETRESOLUTION, SCREENWIDTH and SCREENHEIGHT to the sizing
  // helpers (util::screen_scaling). Done when the object is created, the
  // screen's size read then, and again whenever the program-wide instance
  // changes one of them.
  void share_screen_scaling();

 private:
  std::vector<rt::Usual> values_;
};

// The program-wide instance; null while none is installed or the installed
// object is of another class.
GLOBALCONSTCLASS* global_constants();

// A new global constants object with every field its default, its identity
// naming `program_folder` as the program folder (what the sample writer is
// given to store the settings' defaults).
rt::Ref<rt::Object> globals_for_folder(const std::string& program_folder);

// The machine id: "W" and the network name, 15 characters.
std::string default_machine_id();

}  // namespace quim::app
