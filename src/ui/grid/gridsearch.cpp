// The grid's column search and its filter, order and find commands.
#include <cstdlib>

#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridwindows.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Symbol;
using rt::Usual;

namespace {


using util::rtrim;

// Digits and points only, once trailing blanks are gone (and not empty).
bool digits_and_points(const std::string& s) {
  std::string t = rtrim(s);
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  if (t.empty()) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  return true;
}

bool flag(const Usual& v, bool dflt) { return v.is_logic() ? v.as_logic() : dflt; }

}  // namespace

bool TBBROWSER::seek_matches(const Usual& sought, const Usual& value, bool case_sensitive, bool exact) {
  if (sought.is_string() && value.is_string()) {
    std::string s = sought.str(), v = value.str();
    if (!case_sensitive) {
      s = rt::upper_ascii(s);
      v = rt::upper_ascii(v);
    }
    if (exact) return s == v;
    return v.compare(0, s.size(), s) == 0 && v.size() >= s.size();
  }
  if (sought.is_number() && value.is_number()) return sought.as_double() == value.as_double();
  if (sought.type() != value.type()) return false;
  return rt::same_value(sought, value);
}

Usual TBBROWSER::SEEKCOLCOND(bool case_sensitive, bool exact) const {
  return Usual(rt::make_block([case_sensitive, exact](std::span<const Usual> a) {
    if (a.size() < 2 || !a[1].is_object()) return Usual(false);
    auto* c = dynamic_cast<TBDATACOLUMN*>(a[1].as_object().get());
    return Usual(c && seek_matches(a[0], c->VALUE(), case_sensitive, exact));
  }));
}

bool TBBROWSER::SEEKCOLVALUE(const Usual& value, const Usual& column, const Usual& go_to_found,
                             const Usual& case_sensitive, const Usual& exact, const Usual& numbers_as_text) {
  return seek_col(value, column, go_to_found, case_sensitive, exact, flag(numbers_as_text, false), true);
}

bool TBBROWSER::SEEKCOLVALUEOLD(const Usual& value, const Usual& column, const Usual& go_to_found,
                                const Usual& case_sensitive, const Usual& exact) {
  return seek_col(value, column, go_to_found, case_sensitive, exact, false, false);
}

bool TBBROWSER::seek_col(const Usual& value, const Usual& column, const Usual& go_to_found_arg,
                         const Usual& case_arg, const Usual& exact_arg, bool numbers_as_text,
                         bool allow_searchcolumn) {
  if (COLUMNOPENCOUNT() == 0 || !server_) return false;
  TBDATACOLUMN* col = nullptr;
  Usual sought = value;
  bool exact = flag(exact_arg, true);
  bool go_to_found = flag(go_to_found_arg, true);
  SEARCHCOLUMN* sc = allow_searchcolumn && value.is_object() ? dynamic_cast<SEARCHCOLUMN*>(value.as_object().get())
                                                             : nullptr;
  if (sc) {
    col = GETOPENCOLUMN(sc->SYMCOLUMN);
    sought = sc->UVALUE;
    if (!col) {
      col = GETOPENCOLUMN(sc->OPTSYMCOLUMN);
      if (!col) col = GETOPENCOLUMN(std::size_t{1});
      sought = sc->OPTUVALUE;
    }
    exact = sc->LEXACT;
    go_to_found = true;
    server_->GOTOP();
  } else if (column.is_number()) {
    col = GETOPENCOLUMN(static_cast<std::size_t>(column.as_long()));
  } else if (column.is_symbol()) {
    col = GETOPENCOLUMN(column.as_symbol());
  } else {
    col = current_data_column();
  }
  if (!col) return false;

  rt::SettingGuard<bool> exact_off(&rt::RunSettings::exact, false);
  const std::int64_t start = server_->RECNO();
  bool case_sensitive = flag(case_arg, true);
  if (col->VALTYPE() != "C") {
    case_sensitive = true;
    exact = true;
  } else if (!exact && sought.is_string()) {
    sought = Usual(rtrim(sought.str()));
  }
  const bool numeric_text = numbers_as_text && sought.is_string() && digits_and_points(sought.str());
  const double sought_number = numeric_text ? std::strtod(sought.str().c_str(), nullptr) : 0;

  following_ = false;
  server_->SUSPENDNOTIFICATION();
  bool found = false;
  try {
    while (!server_->EOF_()) {
      Usual v = col->VALUE();
      if (column_value_matches(*col, sought, v, case_sensitive, exact)) {
        found = true;
        break;
      }
      if (numeric_text && v.is_string() && digits_and_points(v.str()) &&
          std::strtod(rtrim(v.str()).c_str(), nullptr) == sought_number) {
        found = true;
        break;
      }
      server_->SKIP(1);
    }
  } catch (...) {
    server_->RESETNOTIFICATION();
    following_ = true;
    server_->GOTO(start);
    throw;
  }
  server_->RESETNOTIFICATION();
  following_ = true;
  if (found && go_to_found)
    FOLLOWSERVER();
  else
    server_->GOTO(start);
  return found;
}

bool TBBROWSER::TBBROWSERFILTER() {
  Window* w = owner();
  if (w && w->has_method(Symbol("TBFILTER")))
    w->send(Symbol("TBFILTER"));
  else
    TBFILTER();
  return true;
}

bool TBBROWSER::TBBROWSERORDER() {
  Window* w = owner();
  if (w && w->has_method(Symbol("TBORDER")))
    w->send(Symbol("TBORDER"));
  else
    TBORDER();
  return true;
}

bool TBBROWSER::TBBROWSERSEARCH() {
  Window* w = owner();
  if (w && w->has_method(Symbol("TBSEARCH")))
    w->send(Symbol("TBSEARCH"));
  else
    TBSEARCH();
  return true;
}

bool TBBROWSER::TBFILTER() {
  if (is_form_detail()) return false;
  if (!server_ || !owner()) return true;
  if (!TBFILTERFILTERCOND.empty() || server_->filter_text().empty()) {
    auto w = BROWSERFILTERWINDOW::open(*owner(), *this);
    if (w) w->RUN();
    TBFILTERFILTERCOND = server_->filter_text();
  }
  return true;
}

bool TBBROWSER::TBORDER() {
  if (is_form_detail()) return false;
  Window* w = owner();
  if (!server_ || !w) return true;
  if (w->has_access(Symbol("FOREIGNSLE"))) {
    Usual f = w->get(Symbol("FOREIGNSLE"));
    if (!f.is_nil() && !(f.is_string() && f.str().empty())) return true;
  }
  if (auto* d = dynamic_cast<data::DBFSERVER*>(server_.get())) {
    if (d->scoped()) return true;
  }
  auto win = BROWSERORDERWINDOW::open(*w);
  win->SHOW(*server_, TBORDERINDEXORDER, this);
  return true;
}

Usual TBBROWSER::TBSEARCH() {
  if (!owner()) return Usual(false);
  auto w = BROWSERSEARCHWINDOW::open(*owner(), *this);
  if (!w) return Usual(false);
  return w->RUN();
}

}  // namespace quim::ui
