#include "settings/globalvalues.h"

#include "settings/constants.h"

namespace quim::settings {

namespace {

bool has_field(rt::Symbol field) { return has_globalconst() && globalconst().has_access(field); }

}  // namespace

rt::Usual global_value(std::string_view name, rt::Usual fallback) {
  const rt::Symbol field(name);
  return has_field(field) ? globalconst().get(field) : fallback;
}

bool global_logic(std::string_view name) {
  const rt::Usual v = global_value(name);
  return v.is_logic() && v.as_logic();
}

long global_long(std::string_view name) {
  const rt::Usual v = global_value(name);
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

rt::Date global_date(std::string_view name, rt::Date fallback) {
  const rt::Usual v = global_value(name);
  return v.is_date() ? v.as_date() : fallback;
}

std::string global_text(std::string_view name) {
  const rt::Usual v = global_value(name);
  return v.is_string() ? v.str() : std::string();
}

void set_global(std::string_view name, const rt::Usual& value) {
  if (!has_globalconst()) return;
  const rt::Symbol field(name);
  rt::Object& g = globalconst();
  if (g.has_assign(field)) g.set(field, value);
}

}  // namespace quim::settings
