#include "ui/windows/navigation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/gui/host.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

namespace quim::ui {

using gui::ControlKind;
using gui::Event;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

std::string text_of(const Usual& v) {
  if (v.is_nil()) return {};
  if (v.is_string()) return v.str();
  if (v.is_logic()) return v.as_logic() ? "T" : "F";
  return v.to_text();
}

bool is_text_kind(ControlKind k) {
  return k != ControlKind::Grid && k != ControlKind::ProgressBar;
}

bool is_single_line_edit(ControlKind k) { return k == ControlKind::Edit || k == ControlKind::ButtonEdit; }

// Per-window state of this module, held weakly.
struct WindowState {
  gui::WeakWindow window;
  bool arrow_mode = false;
  std::uint32_t style = ws::CAPTION | ws::SYSMENU | ws::MINIMIZEBOX | ws::MAXIMIZEBOX | ws::THICKFRAME | ws::BORDER;
  int redraws = 0;
};
std::vector<WindowState>& window_states() {
  static std::vector<WindowState> v;
  return v;
}
WindowState* find_state(const Window& w) {
  auto& v = window_states();
  std::erase_if(v, [](const WindowState& s) { return s.window.peek() == nullptr; });
  for (auto& s : v)
    if (s.window.peek() == &w) return &s;
  return nullptr;
}
WindowState& state_of(const Window& w) {
  if (WindowState* s = find_state(w)) return *s;
  window_states().push_back(WindowState{w.weak()});
  return window_states().back();
}

bool g_arrow_flag = false;
Ref<Control> g_lost;

Control* ctl(const Usual& v) {
  if (!v.is_object()) return nullptr;
  return dynamic_cast<Control*>(v.as_object().get());
}
Usual obj(Control* c) { return c ? Usual(Ref<rt::Object>(c)) : Usual(); }
TEXTCONTROL& tc(rt::Object& o) { return static_cast<TEXTCONTROL&>(o); }
using rt::arg;

rt::Object* main_window() {
  auto& f = framework_services().main_window;
  return f ? f() : nullptr;
}

// The move the dialog manager makes for a posted Tab (or Shift+Tab) at `c`.
void post_move(Control& c, bool forward) {
  Window* w = c.owner();
  if (!w) return;
  w->post([wk = w->weak(), from = Ref<Control>(&c), forward] {
    Window* win = wk.lock();
    if (!win || from->owner() != win) return;
    Control* to = forward ? NEXTCONTROLINTABORDER(*from) : PREVCONTROLINTABORDER(*from);
    if (to && to != win->focused()) win->set_focus(to);
  });
}

}  // namespace

void post_tab(Control& c) { post_move(c, true); }
Control* control_that_lost_focus() { return g_lost.get(); }

rt::Usual control_value(const Window& w, std::string_view name) {
  Control* c = w.control(rt::Symbol(name));
  if (!c) return {};
  if (auto* t = dynamic_cast<TEXTCONTROL*>(c)) return t->VALUE();
  return c->value();
}

void set_control_value(Window& w, std::string_view name, const rt::Usual& v) {
  Control* c = w.control(rt::Symbol(name));
  if (!c) return;
  if (auto* t = dynamic_cast<TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}

bool arrow_key_mode(const Window& w) {
  const WindowState* s = find_state(w);
  return s && s->arrow_mode;
}
void set_arrow_key_mode(Window& w, bool on) { state_of(w).arrow_mode = on; }
bool arrow_mode_flag() { return g_arrow_flag; }

// ---- the rules ---------------------------------------------------------------

class ControlRulesImpl final : public gui::ControlRules {
 public:
  bool key_down(Window& w, Control& c, const Event& e) override {
    auto* t = dynamic_cast<TEXTCONTROL*>(&c);
    if (t && t->rule_key_down(e)) return true;
    if (!is_text_kind(c.kind())) return false;
    const ControlKind k = c.kind();
    switch (e.key) {
      case gui::vk::RETURN: {
        if (k == ControlKind::PushButton) {
          if (t) t->set_default_look(true);
          return false;
        }
        const bool stays = k == ControlKind::MultiLineEdit || k == ControlKind::RichEdit || k == ControlKind::ListBox;
        if (stays && k != ControlKind::ComboBox) return false;
        post_move(c, true);
        return true;
      }
      case gui::vk::TAB:
        if (g_arrow_flag) {
          set_arrow_key_mode(w, false);
          g_arrow_flag = false;
        }
        return false;
      case gui::vk::UP:
      case gui::vk::DOWN:
        if (e.modifiers != gui::ModNone) return false;
        if (is_single_line_edit(k)) {
          set_arrow_key_mode(w, true);
          g_arrow_flag = true;
        } else if (!arrow_key_mode(w) || !(k == ControlKind::CheckBox || k == ControlKind::RadioButton ||
                                            k == ControlKind::RadioGroup || k == ControlKind::PushButton)) {
          return false;
        }
        post_move(c, e.key == gui::vk::DOWN);
        return true;
      default:
        return false;
    }
  }

  void key_up(Window&, Control& c, const Event& e) override {
    auto* t = dynamic_cast<TEXTCONTROL*>(&c);
    Ref<Control> keep(&c);
    if (t && t->FOCUSWHENUPARROW() && (e.key == gui::vk::RETURN || e.key == gui::vk::TAB) &&
        !(e.modifiers & gui::ModShift)) {
      // Pass over the whole run of marked controls to the first one after it.
      Control* last = &c;
      for (Control* n = NEXTCONTROLINTABORDER(c); n && n != &c; n = NEXTCONTROLINTABORDER(*n)) {
        auto* nt = dynamic_cast<TEXTCONTROL*>(n);
        if (!nt || !nt->FOCUSWHENUPARROW()) break;
        last = n;
      }
      post_move(*last, true);
      return;
    }
    if (e.key == gui::vk::ESCAPE) {
      const ControlKind k = c.kind();
      if (k == ControlKind::Edit || k == ControlKind::ButtonEdit || k == ControlKind::MultiLineEdit ||
          k == ControlKind::ListBox || k == ControlKind::ComboBox) {
        if (t)
          t->refresh_shown();
        else
          c.set_value(Usual(c.value()));
      }
    }
    if (t) t->rule_key_up(e);
  }

  void focus_changed(Window&, Control& c, bool gained) override {
    if (!gained) {
      g_lost = Ref<Control>(&c);
    }
    struct Clear {
      bool on;
      ~Clear() {
        if (on) g_lost = nullptr;
      }
    } clear{gained};
    if (auto* t = dynamic_cast<TEXTCONTROL*>(&c)) {
      t->focus_marks(gained);
      t->rule_focus(gained);
    } else if (gained && is_text_kind(c.kind()) && !c.description().empty()) {
      if (rt::Object* m = main_window(); m && m->has_method(Symbol("STATUSMESSAGE")))
        m->send(Symbol("STATUSMESSAGE"), {Usual(c.description()), Usual(1)});
    }
  }

  void mouse_down(Window&, Control& c, const Event& e) override {
    if (auto* t = dynamic_cast<TEXTCONTROL*>(&c)) t->rule_mouse_down(e);
  }

  bool may_leave(Window&, Control& c) override {
    auto* t = dynamic_cast<TEXTCONTROL*>(&c);
    return !t || t->may_leave();
  }
};

void install_control_rules() {
  static ControlRulesImpl rules;
  gui::set_control_rules(&rules);
}

// ---- FONT ----------------------------------------------------------------------

const rt::ClassInfo& FONT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FONT")
          .factory([] { return Ref<rt::Object>(rt::make_ref<FONT>()); })
          .access("SIZE", [](rt::Object& o) { return Usual(static_cast<FONT&>(o).SIZE()); })
          .access("NAME", [](rt::Object& o) { return Usual(static_cast<FONT&>(o).NAME()); })
          .method("CREATEFORCED", [](rt::Object& o, Args) { return Usual(static_cast<FONT&>(o).CREATEFORCED()); });
  return c;
}

// ---- TEXTCONTROL -------------------------------------------------------------

TEXTCONTROL::TEXTCONTROL(ControlKind kind, std::string_view name, std::string_view caption)
    : Control(kind, name, caption) {}

const rt::ClassInfo& TEXTCONTROL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TEXTCONTROL", &Control::klass())
          .ivar(
              "VALUE", [](rt::Object& o) { return tc(o).VALUE(); },
              [](rt::Object& o, const Usual& v) { tc(o).VALUE(v); })
          .access("TEXTVALUE", [](rt::Object& o) { return Usual(tc(o).TEXTVALUE()); })
          .ivar(
              "MODIFIED", [](rt::Object& o) { return Usual(tc(o).MODIFIED()); },
              [](rt::Object& o, const Usual& v) { tc(o).MODIFIED(v.as_logic()); })
          .ivar(
              "VALUECHANGED", [](rt::Object& o) { return Usual(tc(o).VALUECHANGED()); },
              [](rt::Object& o, const Usual& v) { tc(o).VALUECHANGED(v.as_logic()); })
          .ivar(
              "FOCUSWHENUPARROW", [](rt::Object& o) { return Usual(tc(o).FOCUSWHENUPARROW()); },
              [](rt::Object& o, const Usual& v) { tc(o).FOCUSWHENUPARROW(v.as_logic()); })
          .access("EXTENTEDTEXTCONTROLPROPERTY",
                  [](rt::Object& o) {
                    // The extension record as its one visible field.
                    rt::Array a{Usual(), Usual(tc(o).FOCUSWHENUPARROW())};
                    return Usual(a);
                  })
          .ivar(
              "FIELDSPEC",
              [](rt::Object& o) {
                auto& s = tc(o).FIELDSPEC();
                return s ? Usual(Ref<rt::Object>(s.get())) : Usual();
              },
              [](rt::Object& o, const Usual& v) {
                Ref<data::FIELDSPEC> s;
                if (v.is_object()) s = rt::ref_cast<data::FIELDSPEC>(v.as_object());
                if (!v.is_nil() && !s) throw std::invalid_argument("FIELDSPEC needs a field spec");
                tc(o).FIELDSPEC(s);
              })
          .ivar(
              "HYPERLABEL",
              [](rt::Object& o) {
                auto& h = tc(o).HYPERLABEL();
                return h ? Usual(Ref<rt::Object>(h.get())) : Usual();
              },
              [](rt::Object& o, const Usual& v) {
                Ref<data::HyperLabel> h;
                if (v.is_object()) h = rt::ref_cast<data::HyperLabel>(v.as_object());
                tc(o).HYPERLABEL(h);
              })
          .ivar(
              "PICTURE", [](rt::Object& o) { return Usual(tc(o).PICTURE()); },
              [](rt::Object& o, const Usual& v) { tc(o).PICTURE(v.is_string() ? v.str() : std::string()); })
          .ivar(
              "READONLY", [](rt::Object& o) { return Usual(tc(o).READONLY()); },
              [](rt::Object& o, const Usual& v) { tc(o).READONLY(v.as_logic()); })
          .ivar(
              "OWNERALIGNMENT", [](rt::Object& o) { return Usual(tc(o).OWNERALIGNMENT()); },
              [](rt::Object& o, const Usual& v) { tc(o).OWNERALIGNMENT(static_cast<int>(v.as_long())); })
          .ivar(
              "FONT",
              [](rt::Object& o) {
                auto& f = tc(o).FONT();
                return f ? Usual(Ref<rt::Object>(f.get())) : Usual();
              },
              [](rt::Object& o, const Usual& v) {
                Ref<ui::FONT> f;
                if (v.is_object()) f = rt::ref_cast<ui::FONT>(v.as_object());
                tc(o).FONT(f);
              })
          .method("__UPDATE",
                  [](rt::Object& o, Args) {
                    tc(o).__UPDATE();
                    return Usual();
                  })
          .method("PERFORMVALIDATIONS", [](rt::Object& o, Args) { return Usual(tc(o).PERFORMVALIDATIONS()); })
          .method("DISABLE", [](rt::Object& o, Args) { return Usual(tc(o).DISABLE()); })
          .method("UPDATEDSELF", [](rt::Object& o, Args) { return obj(&tc(o).UPDATEDSELF()); })
          .method("ENABLEWHEN",
                  [](rt::Object& o, Args a) {
                    return Usual(ENABLEWHEN(tc(o), arg(a, 0), arg(a, 1).is_logic() && arg(a, 1).as_logic()));
                  })
          .method("SETTABSTOP",
                  [](rt::Object& o, Args a) {
                    return Usual(SETTABSTOP(tc(o), !arg(a, 0).is_logic() || arg(a, 0).as_logic()));
                  })
          .method("NEXTCONTROLINTABORDER", [](rt::Object& o, Args) { return obj(NEXTCONTROLINTABORDER(tc(o))); })
          .method("PREVCONTROLINTABORDER", [](rt::Object& o, Args) { return obj(PREVCONTROLINTABORDER(tc(o))); })
          .method("FIRSTCONTROLINTABORDER",
                  [](rt::Object& o, Args) { return obj(FIRSTCONTROLINTABORDER(tc(o))); })
          .method("NEXTEDITCONTROLINTABORDER",
                  [](rt::Object& o, Args) { return obj(NEXTEDITCONTROLINTABORDER(tc(o))); })
          .method("PREVEDITCONTROLINTABORDER",
                  [](rt::Object& o, Args) { return obj(PREVEDITCONTROLINTABORDER(tc(o))); })
          .method("SETTABORDERAFTER",
                  [](rt::Object& o, Args a) {
                    Control* after = ctl(arg(a, 0));
                    return Usual(after ? SETTABORDERAFTER(tc(o), *after) : false);
                  })
          .method("ISSHOWED", [](rt::Object& o, Args) { return Usual(ISSHOWED(tc(o))); });
  return c;
}

std::string TEXTCONTROL::value_type() const { return field_spec_ ? field_spec_->VALTYPE() : std::string("C"); }

void TEXTCONTROL::HYPERLABEL(Ref<data::HyperLabel> label) {
  if (label && label->help_context().empty()) {
    // The help context defaults to the caption, else the name.
    const std::string help = label->caption().empty() ? label->name().name() : label->caption();
    label = data::make_label(label->name(), label->caption(), label->description(), help);
  }
  hyperlabel_ = label;
  focus_when_up_arrow_ = false;  // a fresh extension record
  set_description(label ? label->description() : std::string());
  set_tooltip(label ? label->description() : std::string());
  const ControlKind k = kind();
  transparent_ = k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton ||
                 (k == ControlKind::FixedText && size().width > 15);
}

void TEXTCONTROL::FIELDSPEC(Ref<data::FIELDSPEC> spec) { field_spec_ = std::move(spec); }

Usual TEXTCONTROL::VALUE() { return value(); }

void TEXTCONTROL::VALUE(const Usual& v) {
  const std::string before = text_of(value());
  set_value(v);
  value_changed_ = text_of(value()) != before;
}

std::string TEXTCONTROL::TEXTVALUE() const {
  if (typed_text()) return *typed_text();
  if (field_spec_ && !value().is_string()) return field_spec_->TRANSFORM(value());
  return text_of(value());
}

bool TEXTCONTROL::PERFORMVALIDATIONS() {
  if (!field_spec_) return true;
  const bool ok = field_spec_->PERFORMVALIDATIONS(value());
  if (ok) {
    set_status({});
  } else {
    const Usual st = field_spec_->STATUS();
    std::string text = "Invalid value";
    if (st.is_object())
      if (auto h = rt::ref_cast<data::HyperLabel>(st.as_object()))
        text = h->description().empty() ? h->caption() : h->description();
    set_status(text);
  }
  return ok;
}

Usual TEXTCONTROL::value_of_text(std::string_view text) const {
  const std::string t = value_type();
  auto trimmed = [&] {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string_view();
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
  };
  if (t == "N" || t == "F") {
    const std::string s(trimmed());
    const double d = s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
    if (field_spec_->DECIMALS() > 0) return Usual::number(d, static_cast<int>(field_spec_->width()),
                                                          static_cast<int>(field_spec_->DECIMALS()));
    return Usual(static_cast<long>(d));
  }
  if (t == "D") return Usual(rt::Date::ctod(trimmed()));
  if (t == "L") {
    const std::string_view s = trimmed();
    return Usual(!s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y'));
  }
  return Usual(text);
}

bool TEXTCONTROL::typed_date_unreadable() const {
  if (!typed_text() || value_type() != "D") return false;
  const std::string& text = *typed_text();
  const std::string format = rt::settings().effective_date_format();
  // Blanks and the marks between the date's parts are an empty entry.
  auto mark = [&](char ch) { return ch == ' ' || (format.find(ch) != std::string::npos && !std::isalnum(static_cast<unsigned char>(ch))); };
  if (std::all_of(text.begin(), text.end(), mark)) return false;
  // Anything but digits among the marks is no date, even where the
  // conversion would pass over it; else the conversion decides.
  auto digit_or_mark = [&](char ch) { return mark(ch) || std::isdigit(static_cast<unsigned char>(ch)); };
  if (!std::all_of(text.begin(), text.end(), digit_or_mark)) return true;
  return !value().is_date() || value().as_date().empty();
}

bool TEXTCONTROL::may_leave() {
  if (!typed_date_unreadable()) return true;
  Ref<Control> keep(this);
  util::error_box("Invalid Date");
  return false;
}

void TEXTCONTROL::take_typed_text(std::string_view text) {
  const std::string before = TEXTVALUE();
  // The text stays as typed while the user types (a date or a number half
  // entered); the value is what it stands for so far.
  store_typed(text, value_of_text(text));
  modified_ = true;
  if (std::string(text) != before) value_changed_ = true;
}

void TEXTCONTROL::refresh_shown() {
  const bool m = modified_, vc = value_changed_;
  const std::string st = status();
  set_value(Usual(value()));
  modified_ = m;
  value_changed_ = vc;
  if (!st.empty()) set_status(st);
}

void TEXTCONTROL::READONLY(bool on) {
  if (read_only_ == on) return;
  read_only_ = on;
  changed(gui::ChangeKind::Enabled);
}

void TEXTCONTROL::FONT(Ref<ui::FONT> f) {
  font_ = std::move(f);
  // The renderer draws the model's font; none gives the window's again.
  if (font_)
    set_font(gui::Font{font_->NAME(), font_->SIZE(), font_->bold()});
  else
    set_font(std::nullopt);
  changed(gui::ChangeKind::Caption);
}

void TEXTCONTROL::set_selection_range(int start, int end) {
  sel_start_ = start;
  sel_end_ = end;
  // The renderer puts the caret there after its own handling of the event.
  request_selection(start, end);
}

bool TEXTCONTROL::DISABLE() {
  if (!enabled()) return true;
  Window* w = owner();
  if (w && w->focused() == this && kind() != ControlKind::PushButton) post_tab(*this);
  set_enabled(false);
  return true;
}

Control& TEXTCONTROL::UPDATEDSELF() {
  if (kind() != ControlKind::RadioButton) return *this;
  if (auto* dw = dynamic_cast<TBDATAWINDOW*>(owner())) {
    for (auto& g : dw->radio_groups()) {
      if (g->has_method(Symbol("ISBUTTONOF")) &&
          g->send(Symbol("ISBUTTONOF"), {Usual(Ref<rt::Object>(this))}).as_logic())
        return *g;
    }
  }
  return *this;
}

std::optional<gui::Colour> model_colour(const Usual& v) {
  auto part = [](std::int64_t n) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(n, 0, 255)); };
  if (v.is_number()) {
    const std::int64_t n = v.as_long();
    return gui::Colour{part(n & 0xFF), part((n >> 8) & 0xFF), part((n >> 16) & 0xFF)};
  }
  if (!v.is_object() || !v.as_object()) return std::nullopt;
  rt::Object& o = *v.as_object();
  const Symbol r("RED"), g("GREEN"), b("BLUE");
  if (!o.has_access(r) || !o.has_access(g) || !o.has_access(b)) return std::nullopt;
  const Usual rv = o.get(r), gv = o.get(g), bv = o.get(b);
  if (!rv.is_number() || !gv.is_number() || !bv.is_number()) return std::nullopt;
  return gui::Colour{part(rv.as_long()), part(gv.as_long()), part(bv.as_long())};
}

void TEXTCONTROL::focus_marks(bool gained) {
  const bool constants = settings::has_globalconst();
  if (!gained) {
    // The focus colour goes; a colour set on the control meanwhile stays.
    if (const auto focus = model_colour(background_); focus && background_colour() == focus)
      set_background_colour(std::nullopt);
    background_ = Usual();
    balloon_.clear();
    changed(gui::ChangeKind::Focus);
    return;
  }
  if (!constants) return;
  background_ = settings::global_value("CURCTRLBKGND");
  if (const auto focus = model_colour(background_)) set_background_colour(focus);
  if (auto* dw = dynamic_cast<TBDATAWINDOW*>(owner())) dw->LASTFOCUS(&UPDATEDSELF());
  if (hyperlabel_ && !hyperlabel_->description().empty()) {
    balloon_ = hyperlabel_->description();
    if (rt::Object* m = main_window(); m && m->has_method(Symbol("STATUSMESSAGE")))
      m->send(Symbol("STATUSMESSAGE"), {Usual(balloon_), Usual(1)});
  }
  changed(gui::ChangeKind::Focus);
}

// ---- tab order and geometry ------------------------------------------------------

bool ENABLEWHEN(Control& c, const Usual& condition, bool hide) {
  bool holds;
  if (condition.is_symbol()) {
    holds = condition.as_symbol() == kWhenEmpty ? c.value().empty() : true;
  } else {
    holds = condition.is_logic() && condition.as_logic();
  }
  if (hide) {
    c.set_visible(holds);
  } else if (holds) {
    c.set_visible(true);
    c.set_enabled(true);
  } else if (auto* t = dynamic_cast<TEXTCONTROL*>(&c)) {
    t->DISABLE();
  } else {
    c.set_enabled(false);
  }
  return true;
}

bool SETTABSTOP(Control& c, bool on) {
  c.set_tab_stop(on);
  return true;
}

Control* FIRSTCONTROLINTABORDER(const Control& c) {
  Window* w = c.owner();
  return (w && !w->controls().empty()) ? w->controls().front().get() : nullptr;
}

namespace {
int index_in(const Window& w, const Control& c) {
  const auto& v = w.controls();
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == &c) return static_cast<int>(i);
  return -1;
}
Control* tab_step(const Control& c, int dir) {
  Window* w = c.owner();
  if (!w) return nullptr;
  if (index_in(*w, c) < 0) return nullptr;
  // The window's own Tab rule (radio groups are one stop).
  Control* x = w->tab_target(&c, dir);
  return x && x != &c ? x : const_cast<Control*>(&c);
}
Control* sibling(const Control& c, int dir) {
  Window* w = c.owner();
  if (!w) return nullptr;
  const int at = index_in(*w, c) + dir;
  if (at < 0 || at >= static_cast<int>(w->controls().size())) return nullptr;
  return w->controls()[static_cast<std::size_t>(at)].get();
}
}  // namespace

Control* NEXTCONTROLINTABORDER(const Control& c) { return tab_step(c, +1); }
Control* PREVCONTROLINTABORDER(const Control& c) { return tab_step(c, -1); }
Control* NEXTEDITCONTROLINTABORDER(const Control& c) { return sibling(c, +1); }
Control* PREVEDITCONTROLINTABORDER(const Control& c) { return sibling(c, -1); }

bool SETTABORDERAFTER(Control& c, Control& after) {
  Window* w = c.owner();
  return w && after.owner() == w && w->move_control_after(c, &after);
}

bool ORIGINSIZE(Control& c, const Control& from) {
  c.set_geometry(c.origin(), from.size());
  c.set_geometry(from.origin(), from.size());
  return true;
}

gui::Dimension SIZENEW(const Control& c, int dw, int dh) {
  return {c.size().width + dw, c.size().height + dh};
}

gui::Point ORIGINNEW(const Control& c, int dx, int dy) { return {c.origin().x + dx, c.origin().y + dy}; }

bool ISSHOWED(const Control& c) { return c.visible() && c.owner() && c.owner()->visible(); }

Control* CURRENTCONTROL(const Window& w) { return w.focused(); }

// ---- window frame switches -----------------------------------------------------

std::uint32_t window_style(const Window& w) {
  const WindowState* s = find_state(w);
  return s ? s->style : WindowState{}.style;
}

int frame_redraws(const Window& w) {
  const WindowState* s = find_state(w);
  return s ? s->redraws : 0;
}

namespace {
void set_style(Window& w, std::uint32_t bits, bool on) {
  WindowState& s = state_of(w);
  s.style = on ? (s.style | bits) : (s.style & ~bits);
  // The model's frame follows the style: no border, no caption bar.
  gui::FrameStyle f;
  f.border = (s.style & (ws::BORDER | ws::THICKFRAME)) != 0;
  f.caption = (s.style & ws::CAPTION) == ws::CAPTION;
  f.system_menu = (s.style & ws::SYSMENU) != 0;
  f.min_box = (s.style & ws::MINIMIZEBOX) != 0;
  f.max_box = (s.style & ws::MAXIMIZEBOX) != 0;
  w.set_frame_style(f);
}
void redraw_frame(Window& w) {
  if (!w.destroyed()) {
    ++state_of(w).redraws;
    w.notify(gui::ChangeKind::WindowGeometry);
  }
}
}  // namespace

void ENABLESYSTEMMENU(Window& w, bool on) {
  set_style(w, ws::SYSMENU, on);
  if (!on) set_style(w, ws::MAXIMIZEBOX | ws::MINIMIZEBOX, false);
}

bool ENABLEMINBOX(Window& w, bool on) {
  set_style(w, ws::MINIMIZEBOX, on);
  redraw_frame(w);
  return on;
}

bool ENABLEMAXBOX(Window& w, bool on) {
  set_style(w, ws::MAXIMIZEBOX, on);
  redraw_frame(w);
  return on;
}

void ENABLEBORDER(Window& w, int kind) {
  switch (kind) {
    case 0:
      set_style(w, ws::BORDER | ws::THICKFRAME, false);
      break;
    case 1:
      set_style(w, ws::BORDER | ws::THICKFRAME, true);
      break;
    case 2:
      set_style(w, ws::BORDER, true);
      set_style(w, ws::THICKFRAME, false);
      break;
    default:
      break;
  }
  redraw_frame(w);
}

bool REMOVEKEYEVENTS(Window&, bool) { return true; }

bool SETTABORDERAFTER(Window&, Control&) {
  // A window is not a member of another window's tab order in this model.
  return false;
}

bool ISENABLED(const Window& w) { return w.enabled() && !w.destroyed(); }

void ABNORMALDESTROY(Window& w) { w.DESTROY(); }

// ---- other classes -------------------------------------------------------------------

bool ISVISIBLE(const gui::Menu& m, int id) { return m.item(id) != nullptr; }

bool COMMITANDUNLOCK(rt::Object& server) {
  if (!server.send(Symbol("COMMIT")).as_logic()) return false;
  return server.send(Symbol("UNLOCK")).as_logic();
}

const rt::ClassInfo& STANDARDFONTDIALOG::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("STANDARDFONTDIALOG")
          .method("SHOW", [](rt::Object& o, Args) { return Usual(static_cast<STANDARDFONTDIALOG&>(o).SHOW()); })
          .access("FONTSIZE", [](rt::Object& o) { return Usual(static_cast<STANDARDFONTDIALOG&>(o).FONTSIZE()); })
          .access("FONTFACE", [](rt::Object& o) { return Usual(static_cast<STANDARDFONTDIALOG&>(o).FONTFACE()); })
          .access("FONTFAMILY",
                  [](rt::Object& o) { return Usual(static_cast<STANDARDFONTDIALOG&>(o).FONTFAMILY()); });
  return c;
}

bool STANDARDFONTDIALOG::SHOW() {
  gui::FontChoice initial;
  if (font_) {
    initial.family = font_->NAME();
    initial.point_size = font_->SIZE();
    initial.bold = font_->bold();
  }
  std::optional<gui::FontChoice> got = gui::host().font_dialog(owner_, initial);
  if (!got) return false;
  font_ = rt::make_ref<ui::FONT>(got->family, got->point_size, got->bold);
  return true;
}

}  // namespace quim::ui
