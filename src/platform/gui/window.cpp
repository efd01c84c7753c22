#include "platform/gui/window.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gui/host.h"

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
Control& as_control(rt::Object& o) { return static_cast<Control&>(o); }
Window& as_window(rt::Object& o) { return static_cast<Window&>(o); }

Control* control_arg(std::span<const Usual> a) {
  if (a.empty() || !a[0].is_object()) return nullptr;
  return dynamic_cast<Control*>(a[0].as_object().get());
}
}  // namespace

Control::Control(ControlKind kind, std::string_view name, std::string_view caption)
    : kind_(kind), name_(name), caption_(caption) {
  // Text controls start empty rather than nil, a check box unchecked.
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit:
    case ControlKind::ButtonEdit:
    case ControlKind::ComboBox:
      value_ = Usual("");
      break;
    case ControlKind::CheckBox:
      value_ = Usual(false);
      break;
    default:
      break;
  }
}

bool Control::can_take_focus() const {
  return kind_ != ControlKind::FixedText && kind_ != ControlKind::GroupBox;
}

const rt::ClassInfo& Control::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CONTROL")
          .access("NAME", [](rt::Object& o) { return Usual(as_control(o).name().name()); })
          .access("NAMESYM", [](rt::Object& o) { return Usual(as_control(o).name()); })
          .ivar("VALUE", [](rt::Object& o) { return as_control(o).value(); },
                [](rt::Object& o, const Usual& v) { as_control(o).set_value(v); })
          .ivar("CAPTION", [](rt::Object& o) { return Usual(as_control(o).caption()); },
                [](rt::Object& o, const Usual& v) { as_control(o).set_caption(v.as_string()); })
          .access("STATUS", [](rt::Object& o) { return Usual(as_control(o).status()); })
          .access("ISENABLED", [](rt::Object& o) { return Usual(as_control(o).enabled()); })
          .method("ENABLE", [](rt::Object& o, std::span<const Usual>) {
            as_control(o).set_enabled(true);
            return Usual(true);
          })
          .method("DISABLE", [](rt::Object& o, std::span<const Usual>) {
            as_control(o).set_enabled(false);
            return Usual(true);
          })
          .method("SETFOCUS", [](rt::Object& o, std::span<const Usual>) {
            Control& c = as_control(o);
            if (c.owner()) c.owner()->set_focus(&c);
            return Usual();
          });
  return c;
}

const rt::ClassInfo& Window::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("WINDOW")
          .factory([] { return Ref<rt::Object>(rt::make_ref<Window>()); })
          .method("SHOW", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).SHOW();
            return Usual();
          })
          .method("HIDE", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).HIDE();
            return Usual();
          })
          .method("CLOSE", [](rt::Object& o, std::span<const Usual>) {
            return Usual(as_window(o).CLOSE());
          })
          .method("EXPOSE", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).EXPOSE();
            return Usual();
          })
          .method("QUERYCLOSE", [](rt::Object& o, std::span<const Usual>) {
            return Usual(as_window(o).QUERYCLOSE());
          })
          .access("LASTFOCUS",
                  [](rt::Object& o) {
                    Control* c = as_window(o).last_focus();
                    return c ? Usual(Ref<rt::Object>(c)) : Usual();
                  })
          .method("DESTROY", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).DESTROY();
            return Usual();
          })
          .method("STOPEDITCHANGE", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).stop_edit_change();
            return Usual(Ref<rt::Object>(&o));
          })
          .method("STARTEDITCHANGE", [](rt::Object& o, std::span<const Usual>) {
            as_window(o).start_edit_change();
            return Usual(Ref<rt::Object>(&o));
          })
          .access("EDITCHANGEISDISABLE",
                  [](rt::Object& o) { return Usual(as_window(o).edit_change_disabled()); })
          .access("EDITFOCUSCHANGEISDISABLE",
                  [](rt::Object& o) { return Usual(as_window(o).edit_change_disabled()); })
          .ivar("CAPTION", [](rt::Object& o) { return Usual(as_window(o).caption()); },
                [](rt::Object& o, const Usual& v) { as_window(o).set_caption(v.as_string()); })
          .access("LASTCONTROLOK", [](rt::Object& o) { return Usual(as_window(o).last_control_ok()); })
          .assign("LASTCONTROLOK",
                  [](rt::Object& o, const Usual& v) { as_window(o).set_last_control_ok(v.as_logic()); })
          .access("LASTINVALIDCONTROL",
                  [](rt::Object& o) { return Usual(as_window(o).last_invalid_control()); })
          .assign("LASTINVALIDCONTROL",
                  [](rt::Object& o, const Usual& v) {
                    as_window(o).set_last_invalid_control(v.is_symbol() ? v.as_symbol() : Symbol());
                  })
          .access("NEXTCONTROL",
                  [](rt::Object& o) {
                    Control* c = as_window(o).next_control();
                    return c ? Usual(Ref<rt::Object>(c)) : Usual();
                  })
          .assign("NEXTCONTROL",
                  [](rt::Object& o, const Usual& v) {
                    Usual a[1] = {v};
                    as_window(o).set_next_control(control_arg(a));
                  })
          .method("ADDCHECKINGCONTROL", [](rt::Object& o, std::span<const Usual> a) {
            Control* c = control_arg(a);
            if (!c) throw std::invalid_argument("ADDCHECKINGCONTROL needs a control");
            as_window(o).add_checking_control(*c);
            return Usual(true);
          })
          .method("ENABLECHECKINGCONTROLS", [](rt::Object& o, std::span<const Usual> a) {
            Window& w = as_window(o);
            rt::Object* v = (!a.empty() && a[0].is_object()) ? a[0].as_object().get() : &w.validator();
            w.enable_checking_controls(*v);
            return Usual(true);
          })
          .method("STATUSMESSAGE", [](rt::Object& o, std::span<const Usual> a) {
            std::string text;
            if (!a.empty()) text = a[0].is_string() ? a[0].str() : a[0].is_number() ? rt::str_number(a[0]) : std::string();
            as_window(o).status_message(text);
            return Usual();
          });
  return c;
}

Window::Window() = default;

Window::~Window() {
  for (auto& c : controls_) c->owner_ = nullptr;
}

void Window::construct(Window& w, Ref<Window> owner) {
  w.PREINIT(std::move(owner));
  w.INIT();
  w.POSTINIT();
}

Ref<Window> Window::create(Symbol class_name, Ref<Window> owner) {
  Ref<Window> w = rt::ref_cast<Window>(rt::create_object(class_name));
  if (w) construct(*w, std::move(owner));
  return w;
}

void Window::PREINIT(Ref<Window> owner) {
  owner_ = std::move(owner);
  window_hidden_ = true;
  closing_ = false;
  edit_change_stopped_ = false;
}

void Window::SHOW() {
  if (destroyed_) return;
  window_hidden_ = false;
  if (!focus_) {
    // First show: the focus goes to the first control that can take it.
    for (auto& c : controls_)
      if (c->can_take_focus() && c->enabled() && c->visible()) {
        focus_ = c.get();
        break;
      }
  }
}

void Window::HIDE() { window_hidden_ = true; }

bool Window::CLOSE() {
  if (destroyed_) return true;
  if (!QUERYCLOSE()) return false;
  DESTROY();
  return true;
}

void Window::DESTROY() {
  if (destroyed_) return;
  closing_ = true;
  destroyed_ = true;
  posted_.clear();
  focus_ = nullptr;
  // Break the cycles between the window and the controls it remembers.
  next_control_ = nullptr;
  first_date_ = nullptr;
  last_focus_ = nullptr;
  checking_.clear();
  validator_ = nullptr;
}

rt::Usual Window::show_modal() { return host().run_modal(*this); }

Control& Window::add_control(Ref<Control> c) {
  if (!c) throw std::invalid_argument("add_control: no control");
  if (control(c->name()))
    throw std::invalid_argument("a control named " + c->name().name() + " is already on the window");
  c->owner_ = this;
  controls_.push_back(std::move(c));
  return *controls_.back();
}

Control* Window::control(Symbol name) const {
  for (auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Control& Window::control_or_throw(Symbol name) const {
  Control* c = control(name);
  if (!c) throw std::out_of_range("no control named " + name.name() + " on the window");
  return *c;
}

void Window::set_focus(Control* c) {
  if (destroyed_ || c == focus_) return;
  if (c && c->owner() != this) throw std::invalid_argument("set_focus: the control is not on this window");
  Control* old = focus_;
  focus_ = c;
  if (old) dispatch_now(Event{EventKind::FocusLost, old});
  if (c && focus_ == c) dispatch_now(Event{EventKind::FocusGained, c});
}

Control* Window::step_focus(int dir) const {
  const auto n = static_cast<int>(controls_.size());
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (controls_[static_cast<size_t>(i)].get() == focus_) start = i;
  if (start < 0) start = dir > 0 ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    int i = ((start + dir * k) % n + n) % n;
    Control* c = controls_[static_cast<size_t>(i)].get();
    if (c->can_take_focus() && c->enabled() && c->visible()) return c;
  }
  return nullptr;
}

void Window::focus_next() { set_focus(step_focus(+1)); }
void Window::focus_previous() { set_focus(step_focus(-1)); }

void Window::dispatch_now(const Event& e) {
  switch (e.kind) {
    case EventKind::FocusLost:
      if (e.control && !edit_change_disabled()) {
        // The control left last is remembered for re-activation.
        last_focus_ = Ref<Control>(e.control);
        on_focus_lost(*e.control);
      }
      break;
    case EventKind::FocusGained:
      if (e.control && !edit_change_disabled()) on_focus_gained(*e.control);
      break;
    case EventKind::KeyDown:
      on_key_down(e);
      break;
    case EventKind::EditChange:
      if (e.control && !edit_change_disabled()) on_edit_change(*e.control);
      break;
    case EventKind::ButtonClick:
      if (e.control) {
        last_focus_ = Ref<Control>(e.control);
        on_button_click(*e.control);
      }
      break;
    case EventKind::Close:
      CLOSE();
      break;
  }
}

void Window::dispatch(const Event& e) {
  Ref<Window> keep(this);  // a handler may drop the last outside reference
  dispatch_now(e);
  drain_posted();
}

void Window::key_down(int key, unsigned modifiers) {
  dispatch(Event{EventKind::KeyDown, focus_, key, modifiers});
}

void Window::type_text(Control& c, std::string_view text) {
  Ref<Window> keep(this);
  set_focus(&c);
  if (focus_ == &c) {
    c.set_value(Usual(text));
    dispatch_now(Event{EventKind::EditChange, &c});
  }
  drain_posted();
}

void Window::click(Control& c) {
  Ref<Window> keep(this);
  if (!c.enabled() || !c.visible()) return;
  set_focus(&c);
  dispatch_now(Event{EventKind::ButtonClick, &c});
  drain_posted();
}

void Window::on_key_down(const Event& e) {
  if (e.key == vk::TAB) {
    if (e.modifiers & ModShift)
      focus_previous();
    else
      focus_next();
  }
}

void Window::on_button_click(Control& c) {
  if (has_method(c.name())) send(c.name());
}

void Window::on_focus_lost(Control& c) { last_control_validation(c, validator()); }

void Window::post(std::function<void()> work) {
  if (!destroyed_) posted_.push_back(std::move(work));
}

void Window::drain_posted() {
  // Work posted while draining runs in the same pass, after what was queued.
  for (std::size_t i = 0; i < posted_.size() && !destroyed_; ++i) {
    auto work = std::move(posted_[i]);
    work();
  }
  posted_.clear();
}

void Window::set_last_control_ok(bool ok) {
  last_control_ok_ = ok;
  if (!ok) last_invalid_ = Symbol();
}

void Window::last_control_validation(Control& c, rt::Object& validator) {
  if (edit_change_disabled() || !visible()) return;
  Ref<Control> keep(&c);
  if (!c.status().empty()) {
    set_focus(&c);
    return;
  }
  const Symbol method("TBValid_" + c.name().name());
  if (!last_control_ok_ && last_invalid_ != c.name()) {
    // The focus is being forced back to a refused field: leaving other
    // fields on the way does not validate them.
    next_control_ = keep;
    return;
  }
  const bool sle = c.is_instance_of(Symbol("TBTABLESLE")) || c.is_instance_of(Symbol("TBBUTTONSLE"));
  const bool first_date = first_date_ && first_date_->name() == c.name();
  const bool has_valid = validator.has_method(method);
  if (!has_valid && !sle && !first_date) {
    last_control_ok_ = true;
    next_control_ = keep;
    return;
  }
  last_control_ok_ = false;
  last_invalid_ = c.name();
  next_control_ = nullptr;
  bool ok;
  const Usual args[] = {c.value(), Usual(Ref<rt::Object>(&c)), Usual(false)};
  if (sle) {
    ok = c.send(Symbol("SLEVALIDATION")).as_logic();
  } else if (first_date) {
    ok = validator.send(Symbol("FIRSTDATEVALIDATION"), args).as_logic();
    if (ok && has_valid) ok = validator.send(method, args).as_logic();
  } else {
    ok = validator.send(method, args).as_logic();
  }
  last_control_ok_ = ok;
  if (!ok) {
    if (!sle) {
      next_control_ = nullptr;
      last_invalid_ = c.name();
      set_focus(&c);
    }
    return;
  }
  Ref<Control> next = next_control_;
  if (next && next->enabled()) {
    if (next->kind() != ControlKind::PushButton && next->kind() != ControlKind::RadioGroup) {
      last_control_ok_ = false;
      last_invalid_ = next->name();
    }
    if (next->name() != c.name())
      set_focus(next.get());
    else
      last_control_ok_ = true;
    next_control_ = nullptr;
  } else {
    next_control_ = keep;
  }
}

void Window::add_checking_control(Control& c) { checking_.emplace_back(Ref<Control>(&c), true); }

void Window::enable_checking_controls(rt::Object& validator) {
  for (auto& [c, on] : checking_) {
    const bool want = validator.send(Symbol("TBWhen_" + c->name().name())).as_logic();
    if (want && !on) {
      c->set_enabled(true);
      on = true;
    } else if (!want && on) {
      c->set_enabled(false);
      on = false;
    }
  }
}

void Window::status_message(std::string_view text) {
  if (owner_ && has_host()) host().status_text(text);
}

}  // namespace quim::gui
