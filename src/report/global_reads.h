// Typed reads of the program's global settings by field name, for the
// report bases: a missing or mistyped setting reads as the default.
#pragma once

#include <string>

#include "data/fieldspecs.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::report::global_reads {

inline rt::Usual g(const char* field) { return data::global_setting(rt::Symbol(field)); }
inline std::string gstr(const char* f) {
  const rt::Usual u = g(f);
  return u.is_string() ? u.str() : std::string();
}
inline bool glog(const char* f, bool dflt = false) {
  const rt::Usual u = g(f);
  return u.is_logic() ? u.as_logic() : dflt;
}
inline long glong(const char* f, long dflt = 0) {
  const rt::Usual u = g(f);
  return u.is_number() ? static_cast<long>(u.as_long()) : dflt;
}
inline rt::Date gdate(const char* f) {
  const rt::Usual u = g(f);
  return u.is_date() ? u.as_date() : rt::Date();
}

}  // namespace quim::report::global_reads
