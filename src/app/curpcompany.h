// The current principal company: the manufacturer whose goods the program
// works with now, as the principal list "PCOMPANY.DBF" names it.
//
// The principal list fills it (UPDATE) and makes it current (SETASCURRENT):
// the company constants take the principal's file names, the company's
// constants are restored for it, the company's start-up preparation runs,
// and the shell's heading names the principal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "util/tablestate.h"

namespace quim::app {

// The marker the principal list's exit leaves in OLDPCCODE while it makes
// the previous company current again.
inline constexpr std::string_view kDontOpenPCBrowser = "DontOpenPCBrowser";

class CURPCOMPANYCLASS : public rt::Object {
 public:
  CURPCOMPANYCLASS() { INIT(); }
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::string NAME, PCCODE, ADDR1, ADDR2, DIR, REMARKS, ALIAS, DCFLAG, OLDPCCODE, OLDCOISNO;

  void INIT();
  // Loads the principal of that code (upper-cased) from the open list; the
  // object is reset when the code is not there. The list's order is put back.
  bool UPDATE(std::string_view code, util::TableServer& list);
  // Makes the principal current for the owner window (the shell).
  bool SETASCURRENT(const rt::Usual& owner);
};

CURPCOMPANYCLASS& current_principal();
void set_current_principal(rt::Ref<CURPCOMPANYCLASS> p);

// The heading of a principal: the maker, the alias, "-" and the company (or
// the agent firm of a C&F agent) centred in 45, the working date and the
// financial year.
std::string principal_heading();

// The company's start-up preparation after its constants were restored
// Unset: the shell's own CHECKVXDATASECURITY.
std::function<void()>& vx_data_security();

}  // namespace quim::app
