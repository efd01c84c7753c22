// What format documents ask of the program: the company objects the format
// reads (CCOMPANY, CPCOMPANY). Installed at start (app/hooks.cpp); each is
// optional, and a missing one leaves the format's variable nil.
#pragma once

#include <functional>

#include "platform/runtime/object.h"

namespace quim::report::fmtdoc {

struct FmtDocServices {
  std::function<rt::Ref<rt::Object>()> company;            // the current company
  std::function<rt::Ref<rt::Object>()> principal_company;  // the current principal company
};
FmtDocServices& fmtdoc_services();

}  // namespace quim::report::fmtdoc
