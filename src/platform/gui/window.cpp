#include "platform/gui/window.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <stdexcept>

#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/timer.h"

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
Control& as_control(rt::Object& o) { return static_cast<Control&>(o); }
Window& as_window(rt::Object& o) { return static_cast<Window&>(o); }

// A menu given by late binding: a menu object, or nil for none.
Ref<Menu> menu_arg(const Usual& v) {
  if (v.is_nil()) return nullptr;
  Ref<Menu> m = v.is_object() ? rt::ref_cast<Menu>(v.as_object()) : nullptr;
  if (!m) throw std::invalid_argument("a window's menu must be a menu object");
  return m;
}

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

Control::~Control() = default;

void Control::take_typed_text(std::string_view text) { store_typed(text, Usual(std::string(text))); }

void Control::store_typed(std::string_view text, rt::Usual value) {
  typed_ = std::string(text);
  value_ = std::move(value);
  changed(ChangeKind::Value);
}

void Control::end_typing() {
  if (!typed_) return;
  typed_.reset();
  changed(ChangeKind::Value);
}

char Control::mnemonic() const {
  for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(caption_[i + 1]);
    return std::isalnum(c) ? static_cast<char>(std::toupper(c)) : 0;
  }
  return 0;
}

namespace {
ControlRules* g_rules = nullptr;
}

ControlRules* set_control_rules(ControlRules* r) { return std::exchange(g_rules, r); }
ControlRules* control_rules() { return g_rules; }

namespace {
FieldRules* g_field_rules = nullptr;
}  // namespace

FieldRules* set_field_rules(FieldRules* r) { return std::exchange(g_field_rules, r); }
FieldRules* field_rules() { return g_field_rules; }

bool Control::can_take_focus() const {
  return kind_ != ControlKind::FixedText && kind_ != ControlKind::GroupBox &&
         kind_ != ControlKind::ProgressBar && tab_stop_;
}

void Control::changed(ChangeKind k) {
  if (owner_) owner_->notify(k, this);
}

void Control::set_caption(std::string_view c) {
  if (caption_ == c) return;
  caption_ = c;
  changed(ChangeKind::Caption);
}

void Control::set_password(bool on) {
  if (password_ == on) return;
  password_ = on;
  changed(ChangeKind::Value);
}

void Control::set_editable(bool on) {
  if (editable_ == on) return;
  editable_ = on;
  changed(ChangeKind::Value);
}

void Control::set_bitmap(std::string_view name) {
  if (bitmap_ == name) return;
  bitmap_ = name;
  changed(ChangeKind::Caption);
}

void Control::set_font(std::optional<Font> f) {
  if (font_ == f) return;
  font_ = std::move(f);
  changed(ChangeKind::Caption);
}

void Control::set_alignment(TextAlignment a) {
  if (alignment_ == a) return;
  alignment_ = a;
  changed(ChangeKind::Caption);
}

void Control::set_background_colour(std::optional<Colour> c) {
  if (background_colour_ == c) return;
  background_colour_ = c;
  changed(ChangeKind::Caption);
}

void Control::set_text_colour(std::optional<Colour> c) {
  if (text_colour_ == c) return;
  text_colour_ = c;
  changed(ChangeKind::Caption);
}

void Control::set_value(rt::Usual v) {
  value_ = std::move(v);
  typed_.reset();
  changed(ChangeKind::Value);
}

void Control::request_selection(int start, int end) {
  selection_request_ = SelectionRequest{std::max(0, start), std::max(0, end), selection_request_.serial + 1};
  changed(ChangeKind::Value);
}

void Control::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  changed(ChangeKind::Enabled);
}

void Control::set_visible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  changed(ChangeKind::Visible);
}

void Control::set_geometry(Point o, Dimension s) {
  if (origin_ == o && size_ == s) return;
  origin_ = o, size_ = s;
  changed(ChangeKind::Geometry);
  geometry_changed();
}

void Control::add_item(std::string_view text, rt::Usual value) {
  items_.push_back({std::string(text), std::move(value)});
  changed(ChangeKind::Items);
}

void Control::clear_items() {
  items_.clear();
  selection_ = -1;
  changed(ChangeKind::Items);
}

void Control::set_selection(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
  selection_ = index;
  if (kind_ == ControlKind::ListBox || kind_ == ControlKind::ComboBox) {
    if (index < 0) {
      value_ = kind_ == ControlKind::ComboBox ? Usual("") : Usual();
    } else {
      const ListItem& it = items_[static_cast<size_t>(index)];
      value_ = it.value.is_nil() ? Usual(it.text) : it.value;
    }
    changed(ChangeKind::Value);
  }
  changed(ChangeKind::Items);
}

void Control::set_context_menu(rt::Ref<Menu> m) {
  context_menu_ = std::move(m);
  if (context_menu_) context_menu_->set_owner(owner_);
}

WeakWindow::WeakWindow(const Window* w) {
  if (w) life_ = w->life_;
}

Window* WeakWindow::peek() const {
  auto p = life_.lock();
  return p ? *p : nullptr;
}

Window* WeakWindow::lock() const {
  Window* w = peek();
  return (w && !w->destroyed()) ? w : nullptr;
}

const rt::ClassInfo& Control::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CONTROL")
          .access("NAME", [](rt::Object& o) { return Usual(as_control(o).name().name()); })
          .access("NAMESYM", [](rt::Object& o) { return Usual(as_control(o).name()); })
          .ivar(
              "VALUE", [](rt::Object& o) { return as_control(o).value(); },
              [](rt::Object& o, const Usual& v) { as_control(o).set_value(v); })
          .ivar(
              "CAPTION", [](rt::Object& o) { return Usual(as_control(o).caption()); },
              [](rt::Object& o, const Usual& v) { as_control(o).set_caption(v.as_string()); })
          .access("STATUS", [](rt::Object& o) { return Usual(as_control(o).status()); })
          .access("ISENABLED", [](rt::Object& o) { return Usual(as_control(o).enabled()); })
          .method("ENABLE",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_control(o).set_enabled(true);
                    return Usual(true);
                  })
          .method("DISABLE",
                  [](rt::Object& o, std::span<const Usual>) {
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
          .method("SHOW",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).SHOW();
                    return Usual();
                  })
          .method("HIDE",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).HIDE();
                    return Usual();
                  })
          .method("CLOSE", [](rt::Object& o, std::span<const Usual>) { return Usual(as_window(o).CLOSE()); })
          .method("EXPOSE",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).EXPOSE();
                    return Usual();
                  })
          .method("QUERYCLOSE",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(as_window(o).QUERYCLOSE()); })
          .access("LASTFOCUS",
                  [](rt::Object& o) {
                    Control* c = as_window(o).last_focus();
                    return c ? Usual(Ref<rt::Object>(c)) : Usual();
                  })
          .method("DESTROY",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).DESTROY();
                    return Usual();
                  })
          .method("ENDDIALOG",
                  [](rt::Object& o, std::span<const Usual> a) {
                    as_window(o).end_dialog(a.empty() ? Usual() : a[0]);
                    return Usual();
                  })
          .access("RESULT", [](rt::Object& o) { return as_window(o).result(); })
          .access("MENU",
                  [](rt::Object& o) {
                    const Ref<Menu>& m = as_window(o).menu();
                    return m ? Usual(Ref<rt::Object>(m.get())) : Usual();
                  })
          .assign("MENU", [](rt::Object& o, const Usual& v) { as_window(o).set_menu(menu_arg(v)); })
          .assign("CONTEXTMENU",
                  [](rt::Object& o, const Usual& v) { as_window(o).set_context_menu(menu_arg(v)); })
          .method("STOPEDITCHANGE",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).stop_edit_change();
                    return Usual(Ref<rt::Object>(&o));
                  })
          .method("STARTEDITCHANGE",
                  [](rt::Object& o, std::span<const Usual>) {
                    as_window(o).start_edit_change();
                    return Usual(Ref<rt::Object>(&o));
                  })
          .access("EDITCHANGEISDISABLE",
                  [](rt::Object& o) { return Usual(as_window(o).edit_change_disabled()); })
          .access("EDITFOCUSCHANGEISDISABLE",
                  [](rt::Object& o) { return Usual(as_window(o).edit_change_disabled()); })
          .ivar(
              "CAPTION", [](rt::Object& o) { return Usual(as_window(o).caption()); },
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
          .method("ADDCHECKINGCONTROL",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Control* c = control_arg(a);
                    if (!c) throw std::invalid_argument("ADDCHECKINGCONTROL needs a control");
                    as_window(o).add_checking_control(*c);
                    return Usual(true);
                  })
          .method("ENABLECHECKINGCONTROLS",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Window& w = as_window(o);
                    rt::Object* v =
                        (!a.empty() && a[0].is_object()) ? a[0].as_object().get() : &w.validator();
                    w.enable_checking_controls(*v);
                    return Usual(true);
                  })
          .method("STATUSMESSAGE", [](rt::Object& o, std::span<const Usual> a) {
            std::string text;
            if (!a.empty())
              text = a[0].is_string() ? a[0].str() : a[0].is_number() ? rt::str_number(a[0]) : std::string();
            as_window(o).status_message(text);
            return Usual();
          });
  return c;
}

Window::Window() : life_(std::make_shared<Window*>(this)) {}

Window::~Window() {
  *life_ = nullptr;
  for (auto& c : controls_) c->owner_ = nullptr;
}

void Window::construct(Window& w, Ref<Window> owner) {
  w.PREINIT(std::move(owner));
  w.INIT();
  w.POSTINIT();
}

Ref<Window> Window::create(Symbol class_name, Ref<Window> owner) {
  Ref<Window> w = rt::ref_cast<Window>(rt::create_object(class_name));
  if (w) w->construct_by_name(std::move(owner));
  return w;
}

void Window::construct_by_name(Ref<Window> owner) { construct(*this, std::move(owner)); }

void Window::PREINIT(Ref<Window> owner) {
  owner_ = std::move(owner);
  window_hidden_ = true;
  closing_ = false;
  edit_change_stopped_ = false;
  if (auto* shell = dynamic_cast<ShellWindow*>(owner_.get()); shell && kind_ == WindowKind::Child)
    shell->add_child(*this);
}

void Window::SHOW() {
  if (destroyed_) return;
  const bool was_hidden = window_hidden_;
  window_hidden_ = false;
  if (was_hidden) notify(ChangeKind::WindowVisible);
  if (!focus_) {
    // First show: the focus goes to the first control that can take it
    // (the checked button of a radio group that comes first).
    if (Control* first = step_focus(+1)) {
      focus_ = first;
      notify(ChangeKind::Focus, focus_);
      // The field shows that it has the focus as one entered later does:
      // its colour, its description and the caret or selection it asks for.
      Ref<Control> held(first);
      if (g_rules && !destroyed_ && focus_ == first) g_rules->focus_changed(*this, *first, true);
    }
  }
  // Windows run modally are drawn by the modal run; tab pages by their
  // control.
  if (was_hidden && !modal_ && !embedded_ && has_host()) host().show_window(*this);
  // A child window that appears becomes the shell's active one, so that
  // what is typed next goes to it and not to the window behind it.
  if (was_hidden && !destroyed_ && !window_hidden_ && !embedded_ && kind_ == WindowKind::Child)
    if (auto* shell = dynamic_cast<ShellWindow*>(owner_.get()); shell && !shell->destroyed())
      shell->activate_child(*this);
}

void Window::HIDE() {
  if (window_hidden_) return;
  window_hidden_ = true;
  notify(ChangeKind::WindowVisible);
}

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
  active_ = false;
  stop_timers_of(*this);
  for (auto& c : std::vector<Ref<Control>>(controls_)) c->owner_destroyed();
  if (auto* shell = dynamic_cast<ShellWindow*>(owner_.get())) shell->remove_child(*this);
  // Menus, toolbars and timers hold the window weakly and so send nothing
  // to it from now on.
  notify(ChangeKind::Destroyed);
  observers_.clear();
}

rt::Usual Window::show_modal() {
  if (destroyed_) return result_;
  Ref<Window> keep(this);
  struct ModalFlag {
    Window& w;
    explicit ModalFlag(Window& w) : w(w) { w.modal_ = true; }
    ~ModalFlag() { w.modal_ = false; }
  } flag(*this);
  return host().run_modal(*this);
}

void Window::end_dialog(Usual result) {
  result_ = std::move(result);
  DESTROY();
}

void Window::set_caption(std::string_view c) {
  if (caption_ == c) return;
  caption_ = c;
  notify(ChangeKind::WindowCaption);
  if (auto* shell = dynamic_cast<ShellWindow*>(owner_.get())) shell->refresh_window_list();
}

void Window::set_font(std::optional<Font> f) {
  if (font_ == f) return;
  font_ = std::move(f);
  notify(ChangeKind::WindowCaption);
}

void Window::set_geometry(Point o, Dimension s) {
  if (origin_ == o && size_ == s) return;
  if (size_ != s) follow_size(s, false);
  if (origin_ != o) placed_ = true;
  origin_ = o, size_ = s;
  notify(ChangeKind::WindowGeometry);
}

namespace {

// An edge at `at` of a span `from` long, in proportion on a span `to` long.
int in_proportion(int at, int from, int to) {
  return static_cast<int>(std::lround(static_cast<double>(at) * to / from));
}

}  // namespace

void Window::follow_size(Dimension s, bool resized) {
  // Controls stay where they are seen when the window's height changes:
  // measured from the top edge, as on the screen. Their origins, counted
  // from the lower edge, move by the change. On a resize, proportional
  // controls scale their edges (counted from the top and the left) with the
  // window, so controls that touched still touch and none comes to overlap
  // another.
  if (size_.height == 0 && size_.width == 0) return;
  const int dy = s.height - size_.height;
  for (const auto& c : controls_) {
    const Point o = c->origin();
    const Dimension d = c->size();
    if (resized && c->owner_alignment() == kOwnerAlignProportional && size_.width > 0 && size_.height > 0) {
      const int left = in_proportion(o.x, size_.width, s.width);
      const int right = in_proportion(o.x + d.width, size_.width, s.width);
      const int top = in_proportion(size_.height - o.y - d.height, size_.height, s.height);
      const int bottom = in_proportion(size_.height - o.y, size_.height, s.height);
      c->set_geometry(Point{left, s.height - bottom}, Dimension{right - left, bottom - top});
    } else if (dy != 0 && size_.height != 0) {
      c->set_geometry(Point{o.x, o.y + dy}, d);
    }
  }
}

void Window::set_frame_style(const FrameStyle& f) {
  if (frame_style_ == f) return;
  frame_style_ = f;
  // The frame is drawn again.
  notify(ChangeKind::WindowGeometry);
}

void Window::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  notify(ChangeKind::WindowEnabled);
}

void Window::activate() {
  if (destroyed_ || active_) return;
  Ref<Window> keep(this);
  active_ = true;
  if (has_host()) host().current_window(this);
  dispatch_now(Event{EventKind::Activate});
  // The control left last gets the focus back, once the window has been
  // left: a window activated for the first time keeps the focus it has
  // (a focus the program moved before the activation arrived included).
  if (!destroyed_ && was_left_ && last_focus_ && last_focus_->owner() == this && last_focus_->visible() &&
      last_focus_->enabled() && focus_ != last_focus_.get()) {
    Ref<Control> back = last_focus_;
    set_focus(back.get());
  }
  drain_posted();
}

void Window::deactivate() {
  if (destroyed_ || !active_) return;
  active_ = false;
  was_left_ = true;
  // The focused control is the one to get the focus back on activation.
  if (focus_) last_focus_ = Ref<Control>(focus_);
  dispatch(Event{EventKind::Deactivate});
}

void Window::resize(Dimension s) {
  if (destroyed_) return;
  const bool same = size_ == s;
  if (!same) follow_size(s, true);
  size_ = s;
  if (!same) notify(ChangeKind::WindowGeometry);
  Event e{EventKind::Resize};
  e.width = s.width;
  e.height = s.height;
  dispatch(e);
}

void Window::set_menu(Ref<Menu> m) {
  if (menu_ && menu_ != m) menu_->set_owner(nullptr);
  menu_ = std::move(m);
  if (menu_) menu_->set_owner(this);
  notify(ChangeKind::Menu);
}

void Window::set_menu_bar_top(int pixels) {
  menu_bar_top_ = pixels < 0 ? -1 : pixels;
  notify(ChangeKind::Menu);
}

void Window::set_context_menu(Ref<Menu> m) {
  context_menu_ = std::move(m);
  if (context_menu_) context_menu_->set_owner(this);
}

Menu* Window::context_menu_for(Control* c) const {
  if (c && c->context_menu()) return c->context_menu().get();
  return context_menu_.get();
}

void Window::set_toolbar(Ref<Toolbar> t) {
  toolbar_ = std::move(t);
  if (toolbar_) toolbar_->set_owner(this);
  notify(ChangeKind::Toolbar);
}

bool Window::command(Symbol name, int id) {
  if (destroyed_) return false;
  Event e{EventKind::MenuCommand};
  e.command = name;
  e.id = id;
  command_taken_ = false;
  dispatch(e);
  return std::exchange(command_taken_, false);
}

bool Window::on_menu_command(const Event& e) {
  if (e.command.empty() || !has_method(e.command)) return false;
  send(e.command);
  return true;
}

void Window::add_observer(WindowObserver* o) {
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Window::remove_observer(WindowObserver* o) { std::erase(observers_, o); }

void Window::notify(ChangeKind k, Control* c) {
  if (observers_.empty()) return;
  // An observer may remove itself (or another) while being told.
  const std::vector<WindowObserver*> now = observers_;
  for (WindowObserver* o : now)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->model_changed({k, this, c});
}

Control& Window::add_control(Ref<Control> c) {
  if (!c) throw std::invalid_argument("add_control: no control");
  if (control(c->name()))
    throw std::invalid_argument("a control named " + c->name().name() + " is already on the window");
  c->owner_ = this;
  if (c->context_menu_) c->context_menu_->set_owner(this);
  controls_.push_back(std::move(c));
  notify(ChangeKind::ControlAdded, controls_.back().get());
  return *controls_.back();
}

bool Window::remove_control(Control& c) {
  auto it =
      std::find_if(controls_.begin(), controls_.end(), [&](const Ref<Control>& r) { return r.get() == &c; });
  if (it == controls_.end()) return false;
  Ref<Control> keep = *it;
  if (focus_ == &c) focus_ = nullptr;
  if (next_control_.get() == &c) next_control_ = nullptr;
  if (last_focus_.get() == &c) last_focus_ = nullptr;
  if (first_date_.get() == &c) first_date_ = nullptr;
  std::erase_if(checking_, [&](const auto& p) { return p.first.get() == &c; });
  controls_.erase(it);
  notify(ChangeKind::ControlRemoved, &c);
  c.owner_ = nullptr;
  return true;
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
  Ref<Control> old(focus_);
  Ref<Control> now(c);
  focus_ = c;
  notify(ChangeKind::Focus, c);
  leave_refused_ = false;
  if (old && leave_refused(*old)) return;
  // What was typed into the control being left is taken as it stands: the
  // field shows its value's own text from now on.
  if (old) old->end_typing();
  if (old) {
    dispatch_now(Event{EventKind::FocusLost, old.get()});
    if (g_rules && !destroyed_ && old->owner() == this) g_rules->focus_changed(*this, *old, false);
  }
  if (c && focus_ == c) {
    dispatch_now(Event{EventKind::FocusGained, c});
    if (g_rules && !destroyed_ && focus_ == c) g_rules->focus_changed(*this, *c, true);
  }
  // A focus the program moves while the window is left (back to a field
  // refused while a box was up over it) is where the next activation puts
  // it: under a window manager that activation comes after the move.
  if (!destroyed_ && !active_ && was_left_ && c && focus_ == c) last_focus_ = now;
}

bool Window::refuses_leaving(Control& c) {
  if (!g_rules || edit_change_disabled() || !visible() || c.owner() != this) return false;
  Ref<Control> keep(&c);
  if (g_rules->may_leave(*this, c)) return false;
  if (!destroyed_ && c.owner() == this) {
    // The field stays the one to put right before other fields are checked.
    last_control_ok_ = false;
    last_invalid_ = c.name();
    next_control_ = nullptr;
  }
  return true;
}

bool Window::focus_may_leave() { return !focus_ || !refuses_leaving(*focus_); }

bool Window::leave_refused(Control& left) {
  if (!refuses_leaving(left)) return false;
  leave_refused_ = true;
  // The field was never left: it keeps the focus and its text.
  if (!destroyed_ && left.owner() == this && focus_ != &left) {
    focus_ = &left;
    notify(ChangeKind::Focus, &left);
  }
  // The box that told why took the window while the focus stood on the
  // control it was going to: the activation when the box closes comes back
  // to this field, or it would try that move again, be refused again and
  // raise the box again, whatever key closes it.
  if (!destroyed_ && !active_ && was_left_ && left.owner() == this) last_focus_ = Ref<Control>(&left);
  return true;
}

bool Window::move_control_after(Control& c, Control* after) {
  auto find = [&](const Control* x) {
    return std::find_if(controls_.begin(), controls_.end(), [&](const Ref<Control>& r) { return r.get() == x; });
  };
  auto it = find(&c);
  if (it == controls_.end() || (after && find(after) == controls_.end()) || after == &c) return false;
  Ref<Control> keep = *it;
  controls_.erase(it);
  auto pos = after ? find(after) + 1 : controls_.begin();
  controls_.insert(pos, keep);
  notify(ChangeKind::Items, &c);
  return true;
}

namespace {
bool can_focus_now(const Control& c) { return c.can_take_focus() && c.enabled() && c.visible(); }
bool is_radio(const Control* c) { return c && c->kind() == ControlKind::RadioButton; }
}  // namespace

std::pair<int, int> Window::radio_run(int i) const {
  const auto n = static_cast<int>(controls_.size());
  int first = i, last = i;
  while (first > 0 && is_radio(controls_[static_cast<size_t>(first - 1)].get())) --first;
  while (last + 1 < n && is_radio(controls_[static_cast<size_t>(last + 1)].get())) ++last;
  return {first, last};
}

Control* Window::step_focus(int dir) const { return tab_target(focus_, dir); }

Control* Window::tab_target(const Control* from, int dir) const {
  const auto n = static_cast<int>(controls_.size());
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (controls_[static_cast<size_t>(i)].get() == from) start = i;
  // Radio buttons side by side in the tab order are one group and one Tab
  // stop: the group is left as a whole, and entered at its checked button.
  std::pair<int, int> own{-1, -1};
  if (start >= 0 && is_radio(from)) own = radio_run(start);
  if (start < 0) start = dir > 0 ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    int i = ((start + dir * k) % n + n) % n;
    Control* c = controls_[static_cast<size_t>(i)].get();
    // The frame of a radio group is no stop: its buttons are.
    if (!can_focus_now(*c) || c->kind() == ControlKind::RadioGroup) continue;
    if (!is_radio(c)) return c;
    const auto run = radio_run(i);
    if (run == own) continue;
    for (int j = run.first; j <= run.second; ++j) {
      Control* r = controls_[static_cast<size_t>(j)].get();
      if (can_focus_now(*r) && r->value().is_logic() && r->value().as_logic()) return r;
    }
    return c;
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
    case EventKind::KeyUp:
      on_key_up(e);
      break;
    case EventKind::Char:
      on_char(e);
      break;
    case EventKind::MouseDown:
    case EventKind::MouseDoubleClick:
      on_mouse_down(e);
      break;
    case EventKind::SelectionChange:
      on_selection_change(e);
      break;
    case EventKind::CellClick:
    case EventKind::CellDoubleClick:
      on_cell_event(e);
      break;
    case EventKind::Activate:
      on_activate(e);
      break;
    case EventKind::Deactivate:
      on_deactivate(e);
      break;
    case EventKind::Resize:
      on_resize(e);
      break;
    case EventKind::MenuCommand:
      command_taken_ = on_menu_command(e);
      break;
    case EventKind::Timer:
      on_timer(e);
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

bool Window::key_down(int key, unsigned modifiers) {
  Ref<Window> keep(this);
  Ref<Control> before(focus_);
  const bool outer = key_used_;
  key_used_ = false;
  dispatch(Event{EventKind::KeyDown, focus_, key, modifiers});
  const bool used = key_used_ || destroyed_ || window_hidden_ || focus_ != before.get();
  key_used_ = outer;
  return used;
}

void Window::key_up(int key, unsigned modifiers) {
  dispatch(Event{EventKind::KeyUp, focus_, key, modifiers});
}

void Window::key_char(char ch, unsigned modifiers) {
  dispatch(Event{EventKind::Char, focus_, static_cast<unsigned char>(ch), modifiers});
}

void Window::mouse_down(Control* c, int x, int y, MouseButton b, unsigned modifiers) {
  mouse_event(EventKind::MouseDown, c, x, y, b, modifiers);
}

void Window::mouse_double_click(Control* c, int x, int y, MouseButton b, unsigned modifiers) {
  mouse_event(EventKind::MouseDoubleClick, c, x, y, b, modifiers);
}

void Window::mouse_event(EventKind kind, Control* c, int x, int y, MouseButton b, unsigned modifiers) {
  Event e{kind, c, 0, modifiers};
  e.x = x;
  e.y = y;
  e.button = b;
  Ref<Window> keep(this);
  Ref<Control> held(c);
  dispatch(e);
  if (g_rules && c && !destroyed_ && c->owner() == this) {
    g_rules->mouse_down(*this, *c, e);
    drain_posted();
  }
}

void Window::select(Control& c, int index) {
  Ref<Window> keep(this);
  if (!c.enabled() || !c.visible() || c.owner() != this) return;
  set_focus(&c);
  if (focus_ != &c) {
    drain_posted();
    return;
  }
  if (auto* tab = dynamic_cast<TabControl*>(&c)) {
    if (!tab->select_page(index)) return drain_posted();
  } else if (auto* tree = dynamic_cast<TreeView*>(&c)) {
    if (!tree->select_node(index)) return drain_posted();
  } else {
    c.set_selection(index);
  }
  Event e{EventKind::SelectionChange, &c};
  e.index = index;
  dispatch_now(e);
  drain_posted();
}

void Window::type_text(Control& c, std::string_view text) {
  Ref<Window> keep(this);
  set_focus(&c);
  if (focus_ == &c) {
    c.take_typed_text(c.upper_case() ? rt::upper_ascii(text) : std::string(text));
    dispatch_now(Event{EventKind::EditChange, &c});
  }
  drain_posted();
}

void Window::click(Control& c) {
  Ref<Window> keep(this);
  if (!c.enabled() || !c.visible()) return;
  if (c.consume_click()) return;
  leave_refused_ = false;
  set_focus(&c);
  // A field that refused to be left keeps the focus, and the press is not
  // acted on: the button would work on a value the field does not hold.
  if (std::exchange(leave_refused_, false)) return drain_posted();
  dispatch_now(Event{EventKind::ButtonClick, &c});
  drain_posted();
}

void Window::on_key_down(const Event& e) {
  if (e.control && e.control->handle_key(e)) return use_key();
  if (g_rules && e.control && e.control->owner() == this) {
    Ref<Control> held(e.control);
    if (g_rules->key_down(*this, *e.control, e)) return use_key();
  }
  if (destroyed_) return;
  if (e.key == vk::TAB) {
    use_key();
    if (e.modifiers & ModShift)
      focus_previous();
    else
      focus_next();
    return;
  }
  if (e.key == vk::RETURN && e.modifiers == ModNone && press_default_button(e.control)) return use_key();
  if (is_radio(e.control) && e.control->owner() == this && e.modifiers == ModNone &&
      (e.key == vk::UP || e.key == vk::DOWN || e.key == vk::LEFT || e.key == vk::RIGHT)) {
    use_key();
    return move_in_radio_group(*e.control, e.key == vk::DOWN || e.key == vk::RIGHT ? 1 : -1);
  }
  if (e.modifiers == ModAlt && press_mnemonic(e.key)) return use_key();
}

Control* Window::default_button() const {
  for (auto& c : controls_)
    if (c->default_button() && c->kind() == ControlKind::PushButton && c->enabled() && c->visible()) return c.get();
  return nullptr;
}

bool Window::press_default_button(Control* focused) {
  // Controls that take Enter themselves keep it.
  if (focused && (focused->kind() == ControlKind::MultiLineEdit || focused->kind() == ControlKind::RichEdit ||
                  focused->kind() == ControlKind::Grid))
    return false;
  Control* button = focused && focused->kind() == ControlKind::PushButton && focused->owner() == this
                        ? focused
                        : default_button();
  if (!button || !button->enabled() || !button->visible()) return false;
  Ref<Control> keep(button);
  click(*button);
  return true;
}

void Window::move_in_radio_group(Control& from, int dir) {
  int at = -1;
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i)
    if (controls_[static_cast<size_t>(i)].get() == &from) at = i;
  if (at < 0) return;
  const auto [first, last] = radio_run(at);
  const int n = last - first + 1;
  for (int k = 1; k < n; ++k) {
    Control* c = controls_[static_cast<size_t>(first + ((at - first + dir * k) % n + n) % n)].get();
    if (!c->enabled() || !c->visible()) continue;
    // The arrow moves the choice with the focus, as a click would.
    Ref<Control> keep(c);
    click(*c);
    return;
  }
}

bool Window::press_mnemonic(int key) {
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  const auto n = static_cast<int>(controls_.size());
  for (int i = 0; i < n; ++i) {
    Ref<Control> c = controls_[static_cast<size_t>(i)];
    if (c->mnemonic() != static_cast<char>(key) || !c->visible() || !c->enabled()) continue;
    switch (c->kind()) {
      case ControlKind::PushButton:
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        click(*c);
        return true;
      case ControlKind::FixedText:
      case ControlKind::GroupBox:
      case ControlKind::RadioGroup:
        // A label's letter leads to the field after it.
        for (int k = i + 1; k < n; ++k) {
          Control* next = controls_[static_cast<size_t>(k)].get();
          if (can_focus_now(*next)) {
            set_focus(next);
            return true;
          }
        }
        return false;
      default:
        if (!can_focus_now(*c)) continue;
        set_focus(c.get());
        return true;
    }
  }
  return false;
}

void Window::on_key_up(const Event& e) {
  if (g_rules && e.control && e.control->owner() == this) {
    Ref<Control> held(e.control);
    g_rules->key_up(*this, *e.control, e);
  }
  // Esc presses the window's cancel button, where the window's own key
  // handling has not given Esc a meaning of its own.
  if (e.key == vk::ESCAPE && !(e.modifiers & (ModAlt | ModControl)) && !destroyed_) {
    for (auto& c : controls_)
      if (c->cancel_button() && c->kind() == ControlKind::PushButton && c->enabled() && c->visible()) {
        Ref<Control> keep = c;
        click(*keep);
        return;
      }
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
  // Each entry leaves the queue before it runs, so work that dispatches an
  // event (and drains again from inside) never meets a used entry.
  while (!posted_.empty() && !destroyed_) {
    auto work = std::move(posted_.front());
    posted_.erase(posted_.begin());
    work();
  }
  if (destroyed_) posted_.clear();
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
  if (!last_control_ok_ && last_invalid_ != c.name()) {
    // The focus is being forced back to a refused field: leaving other
    // fields on the way does not validate them.
    next_control_ = keep;
    return;
  }
  const bool first_date = first_date_ && first_date_->name() == c.name();
  FieldRules* rules = field_rules();
  const FieldRules::Check check = rules ? rules->check_of(c, validator, first_date) : FieldRules::Check::None;
  if (check == FieldRules::Check::None) {
    last_control_ok_ = true;
    next_control_ = keep;
    return;
  }
  last_control_ok_ = false;
  last_invalid_ = c.name();
  next_control_ = nullptr;
  const bool ok = rules->run(check, c, validator, first_date);
  last_control_ok_ = ok;
  if (!ok) {
    if (check != FieldRules::Check::Own) {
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
  FieldRules* rules = field_rules();
  if (!rules) return;
  for (auto& [c, on] : checking_) {
    const bool want = rules->wanted_enabled(*c, validator);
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
  if (!owner_) return;
  // The shell holding the window keeps the text for its status bar.
  for (Window* w = owner_.get(); w; w = w->owner_.get())
    if (auto* shell = dynamic_cast<ShellWindow*>(w)) {
      shell->set_status_message_text(text);
      break;
    }
  if (has_host()) host().status_text(text);
}

}  // namespace quim::gui
