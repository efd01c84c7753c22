// Small helpers the summary reports share: their tables, the schedule
// look-up field and values read from the parameter window.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "util/strings.h"

namespace quim::accounting::summaries::detail {

inline rt::Usual spec(rt::Ref<data::FIELDSPEC> s) { return rt::Usual(rt::Ref<rt::Object>(std::move(s))); }
inline std::string text(const rt::Usual& v) { return v.is_string() ? v.str() : std::string(); }
inline bool ticked(const rt::Usual& v) { return v.is_logic() && v.as_logic(); }

inline void offer_schedule_field() {
  static const bool done = [] {
    if (!ui::param_control_maker(rt::Symbol("ESCHEDULENAMESLE")))
      ui::register_param_control(rt::Symbol("ESCHEDULENAMESLE"), [](rt::Symbol field) {
        return rt::Ref<gui::Control>(rt::make_ref<inventory::ESCHEDULENAMESLE>(field.name()));
      });
    return true;
  }();
  (void)done;
}

// A look-up field's shown text and the schedule number it returns; empty
// text and 0 when the field is blank.
inline std::pair<std::string, long> schedule_of_field(gui::Control* c) {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(c);
  if (!c) return {};
  const std::string shown = util::trim(text(f ? f->VALUE() : c->value()));
  if (shown.empty()) return {};
  const rt::Usual key = f ? f->RETURNVALUE() : rt::Usual();
  return {shown, key.is_number() ? key.as_long() : std::atol(util::trim(text(key)).c_str())};
}

inline rt::Usual block(std::string what, std::function<rt::Usual(const rt::Usual&)> f) {
  return rt::Usual(
      rt::make_block([f](std::span<const rt::Usual> a) { return f(rt::arg(a, 0)); }, std::move(what)));
}

inline void close_table(data::DBFSERVER* t) {
  if (t && t->USED()) t->CLOSE();
}

}  // namespace quim::accounting::summaries::detail
