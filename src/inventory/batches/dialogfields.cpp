#include "inventory/batches/dialogfields.h"

#include <cstdlib>
#include <string>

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
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(rt::Usual(value));
  else
    c->set_value(rt::Usual(value));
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
