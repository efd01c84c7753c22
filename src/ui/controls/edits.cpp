#include "ui/controls/edits.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "ui/windows/control_services.h"
#include "util/strings.h"
#include "util/winsize.h"

namespace quim::ui {

using gui::ControlKind;
using gui::Event;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
using rt::arg;

using util::rtrim;
using util::trim;

TBGROUPBOX::Names names_of(const Usual& v) {
  TBGROUPBOX::Names out;
  if (!v.is_array()) return out;
  for (const Usual& x : v.as_array().items())
    if (x.is_string()) out.push_back(x.str());
    else if (x.is_symbol()) out.push_back(x.as_symbol().name());
  return out;
}
TBGROUPBOX::Extras extras_of(const Usual& v) {
  TBGROUPBOX::Extras out;
  if (!v.is_array()) return out;
  for (const Usual& x : v.as_array().items())
    if (x.is_object())
      if (auto c = rt::ref_cast<Control>(x.as_object())) out.push_back(c);
  return out;
}

// The owner window's method of the control's name, run with no arguments;
// false when the owner has none.
bool run_owner_method(Control& c) {
  Window* w = c.owner();
  if (!w || !w->has_method(c.name())) return false;
  Ref<Window> keep(w);
  w->send(c.name());
  return true;
}

}  // namespace

// ---- KEYEVENT -------------------------------------------------------------------

const rt::ClassInfo& KEYEVENT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("KEYEVENT")
          .access("KEYCODE", [](rt::Object& o) { return Usual(static_cast<KEYEVENT&>(o).KEYCODE()); })
          .access("WPARAM", [](rt::Object& o) { return Usual(static_cast<KEYEVENT&>(o).KEYCODE()); });
  return c;
}

// ---- TBSINGLELINEEDIT -------------------------------------------------------------

TBSINGLELINEEDIT::TBSINGLELINEEDIT(std::string_view name, ControlKind kind) : TEXTCONTROL(kind, name) {}

namespace {

// The place, size and colours of a control as properties by name.
rt::ClassInfo&& with_geometry_and_colours(rt::ClassInfo&& c) {
  return std::move(c)
      .ivar(
          "ORIGIN", [](rt::Object& o) { return control_origin(static_cast<gui::Control&>(o)); },
          [](rt::Object& o, const Usual& v) { set_control_origin(static_cast<gui::Control&>(o), v); })
      .ivar(
          "SIZE", [](rt::Object& o) { return control_size(static_cast<gui::Control&>(o)); },
          [](rt::Object& o, const Usual& v) { set_control_size(static_cast<gui::Control&>(o), v); })
      .ivar(
          "TEXTCOLOR", [](rt::Object& o) { return control_text_colour(static_cast<gui::Control&>(o)); },
          [](rt::Object& o, const Usual& v) { set_control_text_colour(static_cast<gui::Control&>(o), v); })
      .ivar(
          "BACKGROUND", [](rt::Object& o) { return control_background(static_cast<gui::Control&>(o)); },
          [](rt::Object& o, const Usual& v) { set_control_background(static_cast<gui::Control&>(o), v); });
}

int limit_of(const Usual& v) {
  if (!v.is_number()) throw std::invalid_argument("TEXTLIMIT needs a number");
  return static_cast<int>(std::max<std::int64_t>(0, v.as_long()));
}

// The text cut to n characters (0: uncut), never inside a character of
// more than one byte.
std::string_view limited(std::string_view text, int n) {
  if (n <= 0) return text;
  std::size_t i = 0;
  for (int chars = 0; i < text.size(); ++chars) {
    if (chars == n) return text.substr(0, i);
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text;
}

}  // namespace

const rt::ClassInfo& TBSINGLELINEEDIT::klass() {
  static const rt::ClassInfo c =
      with_geometry_and_colours(rt::ClassInfo("TBSINGLELINEEDIT", &TEXTCONTROL::klass()))
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBSINGLELINEEDIT>("TBSINGLELINEEDIT")); })
          .ivar(
              "TEXTLIMIT", [](rt::Object& o) { return Usual(static_cast<TBSINGLELINEEDIT&>(o).TEXTLIMIT()); },
              [](rt::Object& o, const Usual& v) { static_cast<TBSINGLELINEEDIT&>(o).TEXTLIMIT(limit_of(v)); })
          .method("MOUSEBUTTONUP",
                  [](rt::Object& o, Args) {
                    static_cast<TBSINGLELINEEDIT&>(o).MOUSEBUTTONUP();
                    return Usual();
                  })
          .assign("BADFIELDSPEC", [](rt::Object& o, const Usual& v) {
            Ref<data::FIELDSPEC> s;
            if (v.is_object()) s = rt::ref_cast<data::FIELDSPEC>(v.as_object());
            static_cast<TBSINGLELINEEDIT&>(o).BADFIELDSPEC(s);
          });
  return c;
}

void TBSINGLELINEEDIT::TEXTLIMIT(int n) {
  text_limit_ = std::max(0, n);
  changed(gui::ChangeKind::Value);
}

void TBSINGLELINEEDIT::take_typed_text(std::string_view text) {
  if (text_limit_ > 0) return TEXTCONTROL::take_typed_text(limited(text, text_limit_));
  const long width = FIELDSPEC() && value_type() == "C" ? FIELDSPEC()->LENGTH() : 0;
  if (width <= 0 || limited(text, static_cast<int>(width)).size() == text.size())
    return TEXTCONTROL::take_typed_text(text);
  // Too long for the field: the padding blanks at the end go first.
  std::string_view kept = text;
  while (limited(kept, static_cast<int>(width)).size() < kept.size() && !kept.empty() && kept.back() == ' ')
    kept.remove_suffix(1);
  if (limited(kept, static_cast<int>(width)).size() == kept.size()) return TEXTCONTROL::take_typed_text(kept);
  // Still too long: nothing typed is lost silently in a cut; the field
  // keeps its value and shows it again.
  changed(gui::ChangeKind::Value);
}

void TBSINGLELINEEDIT::MOUSEBUTTONUP() {
  if (FIELDSPEC() && value_type() == "N") set_selection_range(0, static_cast<int>(TEXTVALUE().size()));
}

void TBSINGLELINEEDIT::rule_mouse_down(const Event& e) {
  if (e.button != gui::MouseButton::Left) return;
  const bool focused = owner() && owner()->focused() == this;
  const std::string mask = entry_mask();
  const std::string text = TEXTVALUE();
  // An empty masked field (only its marks showing) is typed from its first
  // place, wherever the click landed.
  if (!mask.empty() && std::none_of(text.begin(), text.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) != 0;
      })) {
    const int first = static_cast<int>(mask.find_first_of("9X"));
    set_selection_range(first, first);
  }
  // A text of blanks only (a new entry's padded field) is as empty as none.
  else if (FIELDSPEC() && value_type() == "D" && value().empty())
    set_selection_range(0, 0);
  else if (!focused && rtrim(text).empty())
    set_selection_range(0, 0);
  // The model has no separate release: the press is the whole click.
  MOUSEBUTTONUP();
}

void TBSINGLELINEEDIT::rule_focus(bool gained) {
  if (!gained) return;
  const std::string text = TEXTVALUE();
  const int n = static_cast<int>(text.size());
  const int m = static_cast<int>(rtrim(text).size());
  switch (focus_select_) {
    case 1: set_selection_range(0, m); break;
    case 2: set_selection_range(0, 0); break;
    case 3: set_selection_range(n, n); break;
    case 4: set_selection_range(m, m); break;
    default: break;
  }
}

std::string TBSINGLELINEEDIT::template_picture(std::string_view type, long width, long decimals) {
  const long n = std::clamp(width, 0L, 4096L);
  if (type == "C") return std::string(static_cast<std::size_t>(n), 'X');
  if (type == "D") return "@D";
  if (type == "L") return "L";
  if (type == "N") {
    if (decimals <= 0) return std::string(static_cast<std::size_t>(n), '#');
    const long whole = std::max(0L, n - decimals - 1);
    return std::string(static_cast<std::size_t>(whole), '#') + "." +
           std::string(static_cast<std::size_t>(decimals), '#');
  }
  return {};
}

std::string TBSINGLELINEEDIT::picture_mask(std::string_view picture) {
  if (picture.starts_with("@R ")) {
    picture.remove_prefix(3);
  } else if (picture.starts_with('@')) {
    return {};
  }
  std::string mask;
  bool marks = false, digits = false, letters = false;
  for (char ch : picture) {
    switch (ch) {
      case '9': case '#': mask += '9'; digits = true; break;
      case 'A': case 'N': case 'X': case '!': mask += 'X'; letters = true; break;
      default: mask += ch; marks = true; break;
    }
  }
  // Fixed places: a picture with marks, or one that keeps digits to some
  // places and not to others ("XX999999").
  return (marks && (digits || letters)) || (digits && letters) ? mask : std::string();
}

std::string TBSINGLELINEEDIT::entry_mask() const {
  if (password()) return {};
  const std::string type = value_type();
  if (type == "D") {
    // The places of the date format; the year always has room for all four
    // digits, so that a year typed in full is read in full.
    const std::string format = rt::settings().effective_date_format();
    std::string mask;
    for (std::size_t i = 0; i < format.size();) {
      const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(format[i])));
      if (ch == 'Y') {
        mask += "9999";
        while (i < format.size() && std::toupper(static_cast<unsigned char>(format[i])) == 'Y') ++i;
        continue;
      }
      mask += ch == 'D' || ch == 'M' ? '9' : format[i];
      ++i;
    }
    return mask;
  }
  return type == "C" ? picture_mask(PICTURE()) : std::string();
}

void TBSINGLELINEEDIT::BADFIELDSPEC(Ref<data::FIELDSPEC> spec) {
  FIELDSPEC(spec);
  if (spec) {
    const std::string type = spec->VALTYPE();
    if (PICTURE().empty()) {
      PICTURE(!spec->PICTURE().empty() ? spec->PICTURE()
                                       : template_picture(type, spec->LENGTH(), spec->DECIMALS()));
    }
    if (type == "L")
      store_value(Usual(false));
    else if (type == "N")
      store_value(spec->DECIMALS() > 0 ? Usual(0.0) : Usual(0L));
  }
  MODIFIED(false);
}

// ---- TBDATESLE ----------------------------------------------------------------------

TBDATESLE::TBDATESLE(std::string_view name) : TBSINGLELINEEDIT(name) {
  set_focus_select(0);
  set_scroll_mode(1);
  FIELDSPEC(rt::make_ref<data::DATEFS>());
  store_value(Usual(rt::Date()));
}

const rt::ClassInfo& TBDATESLE::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBDATESLE", &TBSINGLELINEEDIT::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBDATESLE>("TBDATESLE"));
  });
  return c;
}

// ---- TBSINGLELINEEDITKEYPRESS --------------------------------------------------------

const rt::ClassInfo& TBSINGLELINEEDITKEYPRESS::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBSINGLELINEEDITKEYPRESS", &TBSINGLELINEEDIT::klass()).factory([] {
        return Ref<rt::Object>(rt::make_ref<TBSINGLELINEEDITKEYPRESS>("TBSINGLELINEEDITKEYPRESS"));
      });
  return c;
}

Usual TBSINGLELINEEDITKEYPRESS::typed_value() const {
  const std::string t = value_type();
  if (t == "N") {
    const std::string s = trim(TEXTVALUE());
    char* end = nullptr;
    const double d = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
    if (s.empty() || end == s.c_str()) return Usual(0L);
    return d == static_cast<double>(static_cast<long>(d)) ? Usual(static_cast<long>(d)) : Usual(d);
  }
  if (t == "C") return Usual(TEXTVALUE());
  return value();
}

void TBSINGLELINEEDITKEYPRESS::rule_key_up(const Event& e) {
  Window* w = owner();
  if (!w) return;
  const Symbol callback("TBValid_" + name().name() + "KeyPress");
  if (!w->has_method(callback)) return;
  Ref<Window> keep(w);
  w->send(callback, {typed_value(), Usual(Ref<rt::Object>(this)), Usual(false),
                     Usual(Ref<rt::Object>(rt::make_ref<KEYEVENT>(e.key, e.modifiers)))});
}

// ---- TBMULTILINEEDIT ----------------------------------------------------------------

TBMULTILINEEDIT::TBMULTILINEEDIT(std::string_view name) : TEXTCONTROL(ControlKind::MultiLineEdit, name) {}

const rt::ClassInfo& TBMULTILINEEDIT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBMULTILINEEDIT", &TEXTCONTROL::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBMULTILINEEDIT>("TBMULTILINEEDIT")); })
          .ivar(
              "FOCUSSELECT", [](rt::Object& o) { return Usual(static_cast<long>(static_cast<TBMULTILINEEDIT&>(o).FOCUSSELECT())); },
              [](rt::Object& o, const Usual& v) { static_cast<TBMULTILINEEDIT&>(o).FOCUSSELECT(v.as_long()); });
  return c;
}

unsigned TBMULTILINEEDIT::FOCUSSELECT(long mode) {
  WFOCUSSEL = (mode < 0 || mode > 4) ? 1u : static_cast<unsigned>(mode);
  return WFOCUSSEL;
}

void TBMULTILINEEDIT::rule_focus(bool gained) {
  if (!gained) return;
  const std::string text = TEXTVALUE();
  const int n = static_cast<int>(text.size());
  const int m = static_cast<int>(rtrim(text).size());
  switch (WFOCUSSEL) {
    case 1: set_selection_range(0, m); break;
    case 2: set_selection_range(0, 0); break;
    case 3: set_selection_range(n, n); break;
    case 4: set_selection_range(m, m); break;
    default: break;
  }
}

// ---- TBGROUPBOX -----------------------------------------------------------------------

TBGROUPBOX::TBGROUPBOX(std::string_view name, std::string_view caption)
    : TEXTCONTROL(ControlKind::GroupBox, name, caption) {}

const rt::ClassInfo& TBGROUPBOX::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBGROUPBOX", &TEXTCONTROL::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBGROUPBOX>("TBGROUPBOX")); })
          .method("SHOW", [](rt::Object& o, Args a) {
            return Usual(static_cast<TBGROUPBOX&>(o).SHOW(names_of(arg(a, 0)), names_of(arg(a, 1)), extras_of(arg(a, 2))));
          })
          .method("HIDE", [](rt::Object& o, Args a) {
            return Usual(static_cast<TBGROUPBOX&>(o).HIDE(names_of(arg(a, 0)), names_of(arg(a, 1)), extras_of(arg(a, 2))));
          })
          .method("ENABLE", [](rt::Object& o, Args a) {
            return Usual(static_cast<TBGROUPBOX&>(o).ENABLE(names_of(arg(a, 0)), names_of(arg(a, 1)), extras_of(arg(a, 2))));
          })
          .method("DISABLE", [](rt::Object& o, Args a) {
            return Usual(static_cast<TBGROUPBOX&>(o).DISABLE(names_of(arg(a, 0)), names_of(arg(a, 1)), extras_of(arg(a, 2))));
          })
          .method("MOVETO", [](rt::Object& o, Args a) {
            const Usual p = arg(a, 0);
            gui::Point at;
            if (p.is_array() && p.as_array().size() >= 2)
              at = {static_cast<int>(p.as_array()[1].as_long()), static_cast<int>(p.as_array()[2].as_long())};
            return Usual(static_cast<TBGROUPBOX&>(o).MOVETO(at, names_of(arg(a, 1)), names_of(arg(a, 2)), extras_of(arg(a, 3))));
          });
  return c;
}

bool TBGROUPBOX::holds(const Control& c) const {
  const gui::Point p = c.origin();
  const gui::Point b = origin();
  const gui::Dimension s = size();
  return p.x > b.x && p.x < b.x + s.width && p.y > b.y && p.y < b.y + s.height;
}

bool TBGROUPBOX::CONTROLALL(bool on, const Names& exclude, const Names& include, const Extras& extra,
                            bool enable_mode, std::optional<gui::Point> new_origin) {
  auto norm = [](const std::string& s) { return rt::upper_ascii(trim(s)); };
  auto listed = [&](const Names& names, const Control& c) {
    const std::string me = norm(c.name().name());
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return norm(n) == me; });
  };
  auto qualifies = [&](const Control* c) {
    if (!c || c == this) return false;
    if (!exclude.empty() && listed(exclude, *c)) return false;
    if (!include.empty() && !listed(include, *c)) return false;
    return holds(*c);
  };
  // The owner's list of controls when it offers one (data windows and data
  // dialogs), then the extra ones.
  std::vector<Ref<Control>> owned;
  if (Window* w = owner(); w && w->has_access(Symbol("ALLCONTROLS"))) {
    const Usual all = w->get(Symbol("ALLCONTROLS"));
    if (all.is_array())
      for (const Usual& x : all.as_array().items())
        if (x.is_object())
          if (auto c = rt::ref_cast<Control>(x.as_object())) owned.push_back(c);
  }
  const gui::Point box = origin();
  if (new_origin) {
    const int dx = new_origin->x - box.x, dy = new_origin->y - box.y;
    auto move = [&](Control& c) { c.set_geometry({c.origin().x + dx, c.origin().y + dy}, c.size()); };
    std::vector<Ref<Control>> moving;
    for (auto& c : owned)
      if (qualifies(c.get())) moving.push_back(c);
    for (auto& c : extra)
      if (qualifies(c.get())) moving.push_back(c);
    for (auto& c : moving) move(*c);
    set_geometry(*new_origin, size());
    return true;
  }
  auto apply = [&](Control& c) {
    if (enable_mode) {
      if (!on) {
        if (auto* t = dynamic_cast<TEXTCONTROL*>(&c))
          t->DISABLE();
        else
          c.set_enabled(false);
      } else {
        c.set_enabled(true);
      }
    } else {
      c.set_visible(on);
    }
  };
  for (auto& c : owned)
    if (qualifies(c.get()) && !(enable_mode && c->kind() == ControlKind::FixedText)) apply(*c);
  for (auto& c : extra)
    if (qualifies(c.get())) apply(*c);
  if (enable_mode)
    set_enabled(on);
  else
    set_visible(on);
  return true;
}

bool TBGROUPBOX::SHOW(const Names& exclude, const Names& include, const Extras& extra) {
  set_visible(true);
  return CONTROLALL(true, exclude, include, extra, false);
}
bool TBGROUPBOX::HIDE(const Names& exclude, const Names& include, const Extras& extra) {
  set_visible(false);
  return CONTROLALL(false, exclude, include, extra, false);
}
bool TBGROUPBOX::ENABLE(const Names& exclude, const Names& include, const Extras& extra) {
  return CONTROLALL(true, exclude, include, extra, true);
}
bool TBGROUPBOX::DISABLE(const Names& exclude, const Names& include, const Extras& extra) {
  return CONTROLALL(false, exclude, include, extra, true);
}
bool TBGROUPBOX::MOVETO(gui::Point at, const Names& exclude, const Names& include, const Extras& extra) {
  return CONTROLALL(false, exclude, include, extra, false, at);
}

// ---- TBRADIOBUTTONGROUP ---------------------------------------------------------------

TBRADIOBUTTONGROUP::TBRADIOBUTTONGROUP(std::string_view name, std::string_view caption)
    : TEXTCONTROL(ControlKind::RadioGroup, name, caption) {}

const rt::ClassInfo& TBRADIOBUTTONGROUP::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBRADIOBUTTONGROUP", &TEXTCONTROL::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBRADIOBUTTONGROUP>("TBRADIOBUTTONGROUP")); })
          .method("FILLUSING",
                  [](rt::Object& o, Args a) { return Usual(static_cast<TBRADIOBUTTONGROUP&>(o).FILLUSING(arg(a, 0))); });
  return c;
}

bool TBRADIOBUTTONGROUP::FILLUSING(const Usual& pairs) {
  std::vector<Binding> found;
  if (pairs.is_array()) {
    for (const Usual& e : pairs.as_array().items()) {
      if (!e.is_array() || e.as_array().size() < 2) return false;
      const rt::Array& p = e.as_array();
      Ref<Control> button;
      if (p[1].is_object()) {
        if (auto* c = dynamic_cast<Control*>(p[1].as_object().get())) button = Ref<Control>(c);
      } else if ((p[1].is_symbol() || p[1].is_string()) && owner()) {
        const Symbol name = p[1].is_symbol() ? p[1].as_symbol() : Symbol(p[1].str());
        if (Control* c = owner()->control(name)) button = Ref<Control>(c);
      }
      if (!button || button->kind() != ControlKind::RadioButton) return false;
      found.push_back({button, p[2]});
    }
  }
  bindings_ = std::move(found);
  clear_items();
  for (const Binding& b : bindings_) add_item(b.button->caption(), b.value);
  return true;
}

Usual TBRADIOBUTTONGROUP::VALUE() {
  if (bindings_.empty()) return TEXTCONTROL::VALUE();
  for (const Binding& b : bindings_)
    if (b.button->value().is_logic() && b.button->value().as_logic()) return b.value;
  return Usual();
}

void TBRADIOBUTTONGROUP::VALUE(const Usual& v) {
  if (!bindings_.empty()) {
    bool checked = false;
    for (const Binding& b : bindings_) {
      const bool on = !checked && !v.is_nil() && rt::same_value(b.value, v);
      if (on) checked = true;
      b.button->set_value(Usual(on));
    }
  }
  TEXTCONTROL::VALUE(v);
}

// ---- TBCOMBOBOX ---------------------------------------------------------------------------

TBCOMBOBOX::TBCOMBOBOX(std::string_view name) : TEXTCONTROL(ControlKind::ComboBox, name) {}

const rt::ClassInfo& TBCOMBOBOX::klass() {
  static const rt::ClassInfo c =
      with_geometry_and_colours(rt::ClassInfo("TBCOMBOBOX", &TEXTCONTROL::klass()))
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBCOMBOBOX>("TBCOMBOBOX")); })
          .ivar(
              "TEXTLIMIT", [](rt::Object& o) { return Usual(static_cast<TBCOMBOBOX&>(o).TEXTLIMIT()); },
              [](rt::Object& o, const Usual& v) { static_cast<TBCOMBOBOX&>(o).TEXTLIMIT(limit_of(v)); })
          .method("SETDROPPEDWIDTH",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<TBCOMBOBOX&>(o).SETDROPPEDWIDTH(static_cast<int>(arg(a, 0).as_long())));
                  })
          .method("ISDROPPED", [](rt::Object& o, Args) { return Usual(static_cast<TBCOMBOBOX&>(o).ISDROPPED()); })
          .method("SHOWDROPPED", [](rt::Object& o, Args) { return Usual(static_cast<TBCOMBOBOX&>(o).SHOWDROPPED()); })
          .method("FILLUSINGBLANK",
                  [](rt::Object& o, Args a) {
                    const Usual s = arg(a, 0);
                    if (!s.is_object()) throw std::invalid_argument("FILLUSINGBLANK needs a server");
                    const Usual first = arg(a, 3);
                    return Usual(static_cast<TBCOMBOBOX&>(o).FILLUSINGBLANK(
                        *s.as_object(), arg(a, 1), arg(a, 2), !first.is_logic() || first.as_logic(), arg(a, 4)));
                  })
          .method("FILLCONDITIONALY", [](rt::Object& o, Args a) {
            const Usual s = arg(a, 0);
            if (!s.is_object()) throw std::invalid_argument("FILLCONDITIONALY needs a server");
            return Usual(static_cast<TBCOMBOBOX&>(o).FILLCONDITIONALY(*s.as_object(), arg(a, 1), arg(a, 2),
                                                                      arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6),
                                                                      arg(a, 7)));
          });
  return c;
}

void TBCOMBOBOX::TEXTLIMIT(int n) {
  text_limit_ = std::max(0, n);
  changed(gui::ChangeKind::Value);
}

void TBCOMBOBOX::take_typed_text(std::string_view text) {
  TEXTCONTROL::take_typed_text(limited(text, text_limit_));
}

void TBCOMBOBOX::VALUE(const Usual& v) {
  auto rtrim = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  const auto& list = items();
  int found = -1;
  for (std::size_t i = 0; i < list.size() && found < 0; ++i) {
    const Usual carried = list[i].value.is_nil() ? Usual(list[i].text) : list[i].value;
    if (rt::same_value(carried, v)) found = static_cast<int>(i);
  }
  if (found < 0 && v.is_string())
    for (std::size_t i = 0; i < list.size() && found < 0; ++i) {
      const Usual& val = list[i].value;
      if ((val.is_string() && rtrim(val.str()) == rtrim(v.str())) || (val.is_nil() && rtrim(list[i].text) == rtrim(v.str())))
        found = static_cast<int>(i);
    }
  if (selection() != found) {
    store_selection(found);
    changed(gui::ChangeKind::Items);
  }
  if (found >= 0) {
    const gui::ListItem& it = list[static_cast<std::size_t>(found)];
    TEXTCONTROL::VALUE(it.value.is_nil() ? Usual(it.text) : it.value);
  } else {
    TEXTCONTROL::VALUE(v);
  }
}

bool TBCOMBOBOX::SETDROPPEDWIDTH(int n) {
  dropped_width_ = n * 8;
  changed(gui::ChangeKind::Geometry);
  return true;
}

bool TBCOMBOBOX::ISDROPPED() {
  post_tab(*this);
  return false;
}

bool TBCOMBOBOX::SHOWDROPPED() {
  dropped_ = true;
  changed(gui::ChangeKind::Items);
  return true;
}

bool TBCOMBOBOX::rule_key_down(const Event& e) {
  if (e.key == gui::vk::F4 && e.modifiers == gui::ModNone) {
    dropped_ = !dropped_;
    changed(gui::ChangeKind::Items);
    return true;
  }
  // Enter moves on whether or not the list is open; the list closes.
  if (e.key == gui::vk::RETURN) dropped_ = false;
  return false;
}

void TBCOMBOBOX::fill(const std::vector<std::pair<std::string, Usual>>& items) {
  clear_items();
  for (auto& [t, v] : items) add_item(t, v);
  if (!items.empty()) set_selection(0);
}

namespace {
Usual field_of(rt::Object& server, const Usual& field) {
  return server.send(Symbol("FIELDGET"), {field.is_symbol() ? Usual(field.as_symbol().name()) : field});
}
void go_phantom(rt::Object& server) {
  const long last = static_cast<long>(server.get(Symbol("LASTREC")).as_long());
  server.send(Symbol("GOTO"), {Usual(last + 1)});
}
bool at_eof(rt::Object& server) { return server.get(Symbol("EOF")).as_logic(); }
std::string item_text(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_nil()) return {};
  if (v.is_logic()) return v.as_logic() ? "T" : "F";
  return v.to_text();
}
}  // namespace

bool TBCOMBOBOX::FILLUSINGBLANK(rt::Object& server, const Usual& text_field, const Usual& value_field,
                                bool blank_first, const Usual& blank_text) {
  std::vector<std::pair<std::string, Usual>> items;
  if (blank_first) {
    go_phantom(server);
    const std::string t = blank_text.is_string() ? blank_text.str() : item_text(field_of(server, text_field));
    items.emplace_back(t, field_of(server, value_field));
  }
  server.send(Symbol("GOTOP"));
  while (!at_eof(server)) {
    items.emplace_back(item_text(field_of(server, text_field)), field_of(server, value_field));
    server.send(Symbol("SKIP"), {Usual(1L)});
  }
  if (!blank_first) {
    go_phantom(server);
    items.emplace_back(item_text(field_of(server, text_field)), field_of(server, value_field));
  }
  fill(items);
  return !items.empty();
}

rt::Array TBCOMBOBOX::FILLCONDITIONALY(rt::Object& server, const Usual& seek, const Usual& while_, const Usual& for_,
                                       const Usual& text, const Usual& value, const Usual& blank,
                                       const Usual& blank_text) {
  Ref<rt::Object> self_server(&server);
  const Usual owner_arg = owner() ? Usual(Ref<rt::Object>(owner())) : Usual();
  auto eval = [&](const Usual& block) { return block.eval({Usual(self_server), owner_arg}); };
  auto text_of = [&]() -> Usual {
    if (text.is_block()) return eval(text);
    // The first field, padded on the left to its width plus two.
    const Usual v = server.send(Symbol("FIELDGET"), {Usual(1L)});
    const std::string s = item_text(v);
    return Usual(std::string(2, ' ') + s);
  };
  auto value_of = [&]() -> Usual { return value.is_block() ? eval(value) : text_of(); };
  auto while_ok = [&] { return while_.is_block() ? eval(while_).as_logic() : !at_eof(server); };
  auto for_ok = [&] { return for_.is_block() ? eval(for_).as_logic() : true; };

  std::vector<std::pair<std::string, Usual>> items;
  const bool blank_given = blank.is_logic();
  if (blank_given && blank.as_logic()) {
    go_phantom(server);
    const Usual t = text_of();
    items.emplace_back(blank_text.is_string() ? blank_text.str() : item_text(t), value_of());
  }
  if (seek.is_block())
    server.send(Symbol("SEEK"), {eval(seek), Usual(true)});
  else
    server.send(Symbol("GOTOP"));
  while (!at_eof(server) && while_ok()) {
    if (for_ok()) items.emplace_back(item_text(text_of()), value_of());
    server.send(Symbol("SKIP"), {Usual(1L)});
  }
  if (blank_given && !blank.as_logic()) {
    go_phantom(server);
    items.emplace_back(item_text(text_of()), value_of());
  }
  fill(items);
  rt::Array out;
  for (auto& [t, v] : items) out.add(Usual(rt::Array{Usual(t), v}));
  return out;
}

// ---- push buttons -----------------------------------------------------------------------------

TBPUSHBUTTON::TBPUSHBUTTON(std::string_view name, std::string_view caption)
    : TEXTCONTROL(ControlKind::PushButton, name, caption) {}

const rt::ClassInfo& TBPUSHBUTTON::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBPUSHBUTTON", &TEXTCONTROL::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBPUSHBUTTON>("TBPUSHBUTTON"));
  });
  return c;
}

const rt::ClassInfo& TBPUSHBUTTONNOVALIDATION::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBPUSHBUTTONNOVALIDATION", &TBPUSHBUTTON::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBPUSHBUTTONNOVALIDATION>("TBPUSHBUTTONNOVALIDATION"));
  });
  return c;
}

void TBPUSHBUTTONNOVALIDATION::rule_mouse_down(const Event& e) {
  if (e.button != gui::MouseButton::Left || !enabled()) return;
  // The button takes no focus: the field being edited keeps it unchecked.
  if (run_owner_method(*this)) ran_on_press_ = true;
}

const rt::ClassInfo& TBPUSHBUTTONONFOCUS::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBPUSHBUTTONONFOCUS", &TBPUSHBUTTON::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBPUSHBUTTONONFOCUS>("TBPUSHBUTTONONFOCUS"));
  });
  return c;
}

void TBPUSHBUTTONONFOCUS::rule_focus(bool gained) {
  Window* w = owner();
  if (!gained || running_ || !w || !w->has_method(name())) return;
  Ref<Window> keep(w);
  running_ = true;
  struct Reset {
    bool& r;
    ~Reset() { r = false; }
  } reset{running_};
  if (Control* lost = control_that_lost_focus(); lost && lost->owner() == w) {
    Control* prev = PREVCONTROLINTABORDER(*this);
    if (prev && prev != this && prev->name() != name()) w->set_focus(prev);
  }
  // Keys typed ahead were meant for the field, not for the button's command.
  util::REMOVEKEYDOWN();
  w->send(name());
}

void register_edit_classes() {
  for (const rt::ClassInfo* c :
       {&TBSINGLELINEEDIT::klass(), &TBDATESLE::klass(), &TBSINGLELINEEDITKEYPRESS::klass(),
        &TBMULTILINEEDIT::klass(), &TBGROUPBOX::klass(), &TBRADIOBUTTONGROUP::klass(), &TBCOMBOBOX::klass(),
        &TBPUSHBUTTON::klass(), &TBPUSHBUTTONNOVALIDATION::klass(), &TBPUSHBUTTONONFOCUS::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
