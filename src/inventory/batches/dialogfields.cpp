#include "inventory/batches/dialogfields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/fieldspec.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

namespace quim::inventory::batches {

double field_number(gui::Control* c) {
  if (!c) return 0;
  rt::Usual v;
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    v = t->VALUE();
  else
    v = c->value();
  if (v.is_number()) return v.as_double();
  if (!v.is_string()) return 0;
  const std::string s = util::trim(v.str());
  char* end = nullptr;
  const double n = std::strtod(s.c_str(), &end);
  return end == s.c_str() ? 0 : n;
}

void set_field_number(gui::Control* c, double value) {
  if (!c) return;
  // Shown with the decimals of the field's spec; a field without one shows
  // whole numbers without decimals and others with two.
  auto* t = dynamic_cast<ui::TEXTCONTROL*>(c);
  const bool whole = value == std::trunc(value);
  const int decimals = t && t->FIELDSPEC() ? static_cast<int>(t->FIELDSPEC()->DECIMALS()) : whole ? 0 : 2;
  const rt::Usual v = decimals == 0 && whole ? rt::Usual(static_cast<std::int64_t>(value))
                                             : rt::Usual::number(value, 0, decimals);
  if (t)
    t->VALUE(v);
  else
    c->set_value(v);
}

const gui::Font& sans8_bold() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

const gui::Font& sans9_bold_underlined() {
  static const gui::Font f{"Microsoft Sans Serif", 9, true, false, true};
  return f;
}

}  // namespace quim::inventory::batches
