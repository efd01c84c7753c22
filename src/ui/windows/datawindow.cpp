#include "ui/windows/datawindow.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/fieldrules.h"
#include "ui/windows/menus.h"
#include "util/winsize.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

FrameworkServices& framework_services() {
  static FrameworkServices s;
  return s;
}

Dimension screen_area() {
  if (framework_services().screen_size) return framework_services().screen_size();
  // The primary screen as the program reads it; a host alone (tests that
  // install no services) answers for its own screen.
  if (!util::ui_services().screen_size && gui::has_host())
    return Dimension{gui::host().screen_width(), gui::host().screen_height()};
  const util::Dimension d = util::FULLWINSIZE();
  return Dimension{static_cast<int>(d.width), static_cast<int>(d.height)};
}

bool is_data_kind(gui::ControlKind k) {
  switch (k) {
    case gui::ControlKind::Edit:
    case gui::ControlKind::MultiLineEdit:
    case gui::ControlKind::ButtonEdit:
    case gui::ControlKind::ComboBox:
    case gui::ControlKind::ListBox:
    case gui::ControlKind::CheckBox:
    case gui::ControlKind::RadioGroup:
      return true;
    default:
      return false;
  }
}

Point on_screen(const Window& w, Point p) {
  for (const Window* x = &w; x; x = x->owner().get()) {
    p = Point{p.x + x->origin().x, p.y + x->origin().y};
    const bool inside = x->embedded() || (x->window_kind() == gui::WindowKind::Child &&
                                          dynamic_cast<const gui::ShellWindow*>(x->owner().get()));
    if (!inside) break;
  }
  return p;
}

void register_framework_classes() {
  rt::register_class(TBDATAWINDOW::klass());
  rt::register_class(TBDIALOGWINDOW::klass());
  rt::register_class(TBDATADIALOG::klass());
  register_menu_classes();
  register_bitmap_classes();
}

namespace {

Window*& dialog_window() {
  static Window* w = nullptr;
  return w;
}

// Live data windows, for the walk over the windows of one level.
std::vector<TBDATAWINDOW*>& live_windows() {
  static std::vector<TBDATAWINDOW*> v;
  return v;
}

rt::Object* main_window() {
  auto& f = framework_services().main_window;
  return f ? f() : nullptr;
}

void tell_main_window_current(Window& w, bool host_too = true) {
  if (host_too && gui::has_host()) gui::host().current_window(&w);
  rt::Object* m = main_window();
  if (m && m->has_assign(Symbol("CURRENTWINDOW"))) m->set(Symbol("CURRENTWINDOW"), Usual(Ref<rt::Object>(&w)));
}

TBDATAWINDOW& self(rt::Object& o) { return static_cast<TBDATAWINDOW&>(o); }

Control* control_of(const Usual& v) {
  if (!v.is_object()) return nullptr;
  return dynamic_cast<Control*>(v.as_object().get());
}

using rt::arg;

Symbol symbol_of(const Usual& v) {
  if (v.is_symbol()) return v.as_symbol();
  if (v.is_string()) return Symbol(v.as_string());
  return Symbol();
}

Usual control_usual(Control* c) { return c ? Usual(Ref<rt::Object>(c)) : Usual(); }

}  // namespace

// Helpers of the late-bound tables of the framework's windows.
namespace late {
Usual object_usual(rt::Object* o) { return o ? Usual(Ref<rt::Object>(o)) : Usual(); }

Ref<rt::Object> object_arg(const Usual& v) { return v.is_object() ? v.as_object() : Ref<rt::Object>(); }

// A logic argument that defaults to TRUE when left out.
bool logic_arg(const Usual& v) { return v.is_nil() ? true : v.is_logic() && v.as_logic(); }

unsigned modifiers_arg(const Usual& v) { return v.is_number() ? static_cast<unsigned>(v.as_long()) : gui::ModNone; }

Ref<data::HyperLabel> label_arg(const Usual& v) {
  if (v.is_nil()) return nullptr;
  Ref<data::HyperLabel> h = v.is_object() ? rt::ref_cast<data::HyperLabel>(v.as_object()) : nullptr;
  if (!h) throw std::invalid_argument("a window's HYPERLABEL must be a hyperlabel");
  return h;
}
}  // namespace late

namespace {
using namespace late;

}  // namespace

Window* application_dialog_window() { return dialog_window(); }

bool run_button_by_name(Window& w, Symbol name) {
  if (name.empty() || w.destroyed()) return false;
  Ref<Window> keep(&w);
  if (w.has_method(name)) {
    w.send(name);
    return true;
  }
  for (Ref<Window> o = w.owner(); o; o = o->owner())
    if (!o->destroyed() && o->has_method(name)) {
      o->send(name);
      return true;
    }
  // The last resort of the command rule: a window class of that name, built
  // under this window and shown. Classes that are no windows are left alone.
  const rt::ClassInfo* ci = rt::find_class(name);
  if (!ci || !ci->is_a(Symbol("WINDOW"))) return false;
  Ref<Window> made = Window::create(name, Ref<Window>(&w));
  if (!made) return false;
  if (!made->destroyed()) made->SHOW();
  return true;
}

TBDATAWINDOW::TBDATAWINDOW() {
  install_field_rules();
  live_windows().push_back(this);
}

TBDATAWINDOW::~TBDATAWINDOW() {
  auto& v = live_windows();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (dialog_window() == this) dialog_window() = nullptr;
}

// ---- life cycle ------------------------------------------------------------

void TBDATAWINDOW::PREINIT(Ref<Window> owner) {
  tell_main_window_current(*this);
  LDATAAWARE = false;
  ACONTROLSDATA.clear();
  ACONTROLSNONDATA.clear();
  as_dialog_ = owner && (owner->is_instance_of(Symbol("TBDIALOGWINDOW")) ||
                         owner->is_instance_of(Symbol("TBDATADIALOG")));
  if (as_dialog_) {
    // Runs modally under the dialog's own owner.
    dialog_owner_ = owner;
    Window::PREINIT(owner->owner());
  } else {
    CHANGEPOINTER(true, owner.get());
    Window::PREINIT(std::move(owner));
  }
}

void TBDATAWINDOW::POSTINIT() {
  Window::POSTINIT();
  max_box_ = false;
  show_frame();
  icon_ = kProgramIcon;
  if (help_display_.is_nil() && framework_services().help_display) help_display_ = framework_services().help_display();
  if (as_dialog_) allow_scroll_ = true;
}

void TBDATAWINDOW::SHOW() {
  if (destroyed()) return;
  if (modal() || !as_dialog_) {
    if (hidden() && !modal()) CHANGEPOINTER(false, owner().get());
    Window::SHOW();
    return;
  }
  SHOWDIALOG();
}

TBDATAWINDOW& TBDATAWINDOW::SHOWDIALOG() {
  if (!as_dialog_ || modal()) {
    Window::SHOW();
    return *this;
  }
  Ref<Window> keep(this);
  if (hidden()) CHANGEPOINTER(false, owner().get());
  // A server given before the first show is attached now.
  if (extras_.pending_server) extras_.server = std::exchange(extras_.pending_server, nullptr);
  set_geometry(ORIGINASDIALOG(), size());
  show_state_ = is_instance_of(Symbol("TBFORM")) ? 3 : 0;
  if (!gui::has_host()) {
    Window::SHOW();
    return *this;
  }
  // A modal child of the dialog's owner: the owner takes no input until the
  // window hides or closes.
  Ref<Window> owner_window = owner();
  if (owner_window) owner_window->set_enabled(false);
  struct Reset {
    Window* w;
    ~Reset() {
      if (w) w->set_enabled(true);
    }
  } reset{owner_window.get()};
  show_modal();
  return *this;
}

Point TBDATAWINDOW::ORIGINASDIALOG() const {
  Point o = origin();
  Point p = owner() ? owner()->origin() : Point{};
  return Point{o.x - p.x - 4, o.y - p.y - 4};
}

void TBDATAWINDOW::ACTIVATE() {
  if (as_dialog_) dialog_window() = this;
  // The model's activation has told the host already.
  tell_main_window_current(*this, false);
}

void TBDATAWINDOW::on_activate(const gui::Event& e) {
  Window::on_activate(e);
  ACTIVATE();
}

void TBDATAWINDOW::HIDE() {
  Window::HIDE();
  if (as_dialog_) {
    if (dialog_window() == this) dialog_window() = nullptr;
    if (owner()) owner()->set_enabled(true);
  }
}

bool TBDATAWINDOW::CLOSE() {
  CHANGEPOINTER(false, owner().get());
  return Window::CLOSE();
}

bool TBDATAWINDOW::ENDWINDOW() { return Window::CLOSE(); }

void TBDATAWINDOW::DESTROY() {
  if (destroyed()) return;
  CHANGEPOINTER(false, owner().get());
  if (as_dialog_ && dialog_window() == this) dialog_window() = nullptr;
  Window::DESTROY();
  first_date_control_ = nullptr;
  last_focus_override_ = nullptr;
  extras_.pending_server = nullptr;
}

void TBDATAWINDOW::EXPOSE() {
  Window::EXPOSE();
  if (ATBBUTTONS.empty() || closing() || TBTBHEIGHT == 0) return;
  // Just above the buttons; a row that begins with a gap takes its height
  // from its first button.
  int y = 0;
  for (auto& b : ATBBUTTONS)
    if (b) {
      y = b->origin().y;
      break;
    }
  separators_.push_back({y + static_cast<int>(TBTBHEIGHT) + 2, size().width});
}

// ---- controls ------------------------------------------------------------------

Control& TBDATAWINDOW::add_control(Ref<Control> c) {
  Control& added = Window::add_control(std::move(c));
  file_control(added);
  return added;
}

void TBDATAWINDOW::file_control(Control& c) {
  if (is_data_kind(c.kind()))
    setup_data_control(c);
  else
    setup_non_data_control(c);
}

TBDATAWINDOW& TBDATAWINDOW::setup_data_control(Control& c) {
  if (c.kind() == gui::ControlKind::RadioGroup) radio_groups_.emplace_back(&c);
  if (LDATAAWARE)
    data_aware_.emplace_back(&c);
  else
    ACONTROLSDATA.emplace_back(&c);
  return *this;
}

TBDATAWINDOW& TBDATAWINDOW::setup_non_data_control(Control& c) {
  ACONTROLSNONDATA.emplace_back(&c);
  return *this;
}

std::vector<Ref<Control>> TBDATAWINDOW::ALLCONTROLS() const {
  std::vector<Ref<Control>> all = ACONTROLSDATA;
  for (auto& g : radio_groups_) all.push_back(rt::make_ref<Control>(static_cast<const Control&>(*g)));
  return all;
}

bool TBDATAWINDOW::ENABLEDISABLEEDITCONTROLS(bool enable) {
  for (auto& c : ACONTROLSDATA)
    if (c->kind() != gui::ControlKind::FixedText && c->enabled() != enable) c->set_enabled(enable);
  return true;
}

TBDATAWINDOW& TBDATAWINDOW::LOADUNLOADDATA(rt::Object& server, bool load, bool tooltips) {
  (void)tooltips;  // controls carry no field spec of their own to describe them
  for (auto& c : data_aware_) {
    const Usual pos = server.send(Symbol("FIELDPOS"), {Usual(c->name().name())});
    if (!pos.is_number() || pos.as_long() <= 0) continue;
    if (load) {
      c->set_value(server.send(Symbol("FIELDGET"), {pos}));
    } else {
      const Usual current = server.send(Symbol("FIELDGET"), {pos});
      const bool same_type = (current.is_number() && c->value().is_number()) ||
                             (current.is_string() && c->value().is_string()) ||
                             (current.is_date() && c->value().is_date()) ||
                             (current.is_logic() && c->value().is_logic());
      if (same_type) server.send(Symbol("FIELDPUT"), {pos, c->value()});
    }
  }
  if (!load) server.send(Symbol("COMMIT"));
  return *this;
}

TBDATAWINDOW& TBDATAWINDOW::STOPEDITCHANGE() {
  stop_edit_change();
  return *this;
}

TBDATAWINDOW& TBDATAWINDOW::STARTEDITCHANGE() {
  start_edit_change();
  return *this;
}

// ---- validation ------------------------------------------------------------------

void TBDATAWINDOW::LASTCONTROLVALIDATION(Control& c, bool, rt::Object& validator) {
  last_control_validation(c, validator);
}

bool TBDATAWINDOW::ADDCHECKINGCONTROL(Control& c) {
  add_checking_control(c);
  ++NCHECKINGCONTROLS;
  return true;
}

bool TBDATAWINDOW::ENABLECHECKINGCONTROLS(rt::Object& validator) {
  enable_checking_controls(validator);
  return true;
}

void TBDATAWINDOW::OFIRSTDATECONTROL(Control* c) {
  first_date_control_ = Ref<Control>(c);
  set_first_date_control(c);
}

// ---- focus memory ------------------------------------------------------------------

void TBDATAWINDOW::CONTROLFOCUSCHANGE(Control& lost) {
  if (lost.is_instance_of(Symbol("BBROWSER"))) {
    // An empty grid (top, bottom and end-of-file rows all the same) is not
    // worth coming back to.
    const Usual top = lost.send(Symbol("TBITOPRECNO"));
    const Usual bottom = lost.send(Symbol("TBIBOTTOMRECNO"));
    const Usual eof = lost.send(Symbol("TBIEOFRECNO"));
    if (top.as_long() == bottom.as_long() && bottom.as_long() == eof.as_long()) return;
  }
  LASTFOCUS(&lost);
}

void TBDATAWINDOW::on_focus_lost(Control& c) {
  Ref<Control> keep(&c);
  CONTROLFOCUSCHANGE(c);
  Window::on_focus_lost(c);
}

void TBDATAWINDOW::on_button_click(Control& c) {
  if (auto* b = dynamic_cast<ToolbarButton*>(&c); b && std::exchange(b->ran_on_press_, false)) return;
  LASTFOCUS(&c);
  run_button_by_name(*this, c.name());
}

void TBDATAWINDOW::on_mouse_down(const gui::Event& e) {
  Window::on_mouse_down(e);
  auto* b = dynamic_cast<ToolbarButton*>(e.control);
  if (!b || !b->runs_on_press() || e.button != gui::MouseButton::Left) return;
  if (!b->enabled() || !b->visible() || b->owner() != this) return;
  // Cancel and Exit must work on a field that would be refused: the command
  // runs now, before the focus leaves that field.
  Ref<Control> keep(b);
  LASTFOCUS(b);
  b->ran_on_press_ = true;
  run_button_by_name(*this, b->name());
}

// ---- events -----------------------------------------------------------------------

int TBDATAWINDOW::KEYDOWN(int key, unsigned modifiers) {
  if (destroyed()) return 0;
  Ref<Window> keep(this);
  Window::on_key_down(gui::Event{gui::EventKind::KeyDown, focused(), key, modifiers});
  return 0;
}

int TBDATAWINDOW::KEYUP(int key, unsigned modifiers) {
  if (destroyed()) return 0;
  Ref<Window> keep(this);
  Window::on_key_up(gui::Event{gui::EventKind::KeyUp, focused(), key, modifiers});
  return 0;
}

void TBDATAWINDOW::on_key_down(const gui::Event& e) {
  if (e.control && e.control != focused()) {
    // A key aimed at a control that has lost the focus meanwhile goes to
    // that control, as the model would have sent it.
    Window::on_key_down(e);
    return;
  }
  KEYDOWN(e.key, e.modifiers);
}

void TBDATAWINDOW::on_key_up(const gui::Event& e) {
  if (e.control && e.control != focused()) {
    Window::on_key_up(e);
    return;
  }
  KEYUP(e.key, e.modifiers);
}

void TBDATAWINDOW::on_selection_change(const gui::Event& e) {
  Window::on_selection_change(e);
  if (!destroyed() && e.control &&
      (e.control->kind() == gui::ControlKind::ListBox || e.control->kind() == gui::ControlKind::ComboBox))
    LISTBOXSELECT(e);
}

// ---- platform services -------------------------------------------------------------

bool TBDATAWINDOW::USE(Ref<rt::Object> server) {
  if (!server || destroyed()) return false;
  if (as_dialog_ && hidden() && !modal())
    extras_.pending_server = std::move(server);
  else
    extras_.server = std::move(server);
  return true;
}

bool TBDATAWINDOW::ENABLEMAXBOX(bool on) {
  max_box_ = on;
  show_frame();
  return on;
}

void TBDATAWINDOW::ENABLESYSTEMMENU(bool on) {
  extras_.system_menu = on;
  if (!on) max_box_ = false;
  show_frame();
}

void TBDATAWINDOW::show_frame() {
  // A window without border has no caption bar either.
  gui::FrameStyle f = frame_style();
  f.border = border_kind_ != 0;
  f.caption = f.border && caption_style_;
  f.system_menu = extras_.system_menu;
  f.max_box = max_box_;
  set_frame_style(f);
  notify(gui::ChangeKind::WindowGeometry);  // the frame is drawn again
}

bool TBDATAWINDOW::VIEWAS(Symbol view) { return view == Symbol("FORMVIEW"); }

Usual TBDATAWINDOW::no_ivar_get(Symbol name) {
  if (Control* c = control(name)) return c->value();
  return Window::no_ivar_get(name);
}

void TBDATAWINDOW::no_ivar_put(Symbol name, const Usual& value) {
  if (Control* c = control(name)) return c->set_value(value);
  Window::no_ivar_put(name, value);
}

// ---- window services ------------------------------------------------------------------

TBDATAWINDOW& TBDATAWINDOW::CHANGEPOINTER(bool wait, Window* window) {
  Window* w = window ? window : owner().get();
  if (w && gui::has_host()) gui::host().wait_pointer(w, wait);
  return *this;
}

void TBDATAWINDOW::STATUSMESSAGE(const Usual& text, const Usual&) {
  if (!owner()) return;
  std::string s = text.is_string() ? text.str() : text.is_number() ? rt::str_number(text) : std::string();
  if (!text.is_string()) s.erase(0, s.find_first_not_of(' '));
  status_message(s);
}

Usual TBDATAWINDOW::MENU(const Usual& menu) {
  if (!owner()) return menu;
  menu_ = menu;
  set_menu(menu.is_object() ? rt::ref_cast<gui::Menu>(menu.as_object()) : Ref<gui::Menu>());
  return menu;
}

TBDATAWINDOW& TBDATAWINDOW::SETMODAL(bool modal) {
  for (TBDATAWINDOW* w : live_windows())
    if (w != this && !w->destroyed() && w->owner() == owner()) w->set_enabled(!modal);
  set_enabled(true);
  return *this;
}

TBDATAWINDOW& TBDATAWINDOW::SETRESIZEABLE(const Usual& resizable) {
  if (resizable.is_logic()) {
    border_kind_ = resizable.as_logic() ? 1 : 2;
    max_box_ = resizable.as_logic();
    show_frame();
  }
  return *this;
}

void TBDATAWINDOW::ENABLEBORDER(int kind) {
  border_kind_ = kind;
  if (as_dialog_ && kind == 0) {
    caption_style_ = false;
    modal_frame_ = true;
  }
  show_frame();
}

bool TBDATAWINDOW::SHOWINCENTER() {
  const Dimension area = owner() ? owner()->size() : screen_area();
  const Dimension me = size();
  if (me.height > 30) {
    const int x = std::max(area.width - me.width, 1) / 2;
    const int y = std::max(area.height - me.height, 1) / 2;
    set_geometry(Point{x, y}, me);
  }
  return true;
}

bool TBDATAWINDOW::ENABLE() {
  set_enabled(true);
  return true;
}

bool TBDATAWINDOW::UPDATESCROLLPOS(int delta, Symbol bar) {
  if (!has_form_frame_ || destroyed()) return false;
  const bool horizontal = bar == Symbol("HSCR");
  ScrollBar& sb = scroll_bar(horizontal);
  const int old = sb.position;
  sb.position = std::clamp(old + delta, sb.minimum, std::max(sb.minimum, sb.maximum));
  const int moved = sb.position - old;
  if (horizontal)
    surface_origin_.x -= moved;
  else
    surface_origin_.y += moved;
  return moved != 0;
}

// ---- class table ------------------------------------------------------------------

const rt::ClassInfo& TBDATAWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("TBDATAWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBDATAWINDOW>()); })
          .method("SHOW", [](rt::Object& o, Args) { self(o).SHOW(); return Usual(); })
          .method("SHOWDIALOG", [](rt::Object& o, Args) { return Usual(Ref<rt::Object>(&self(o).SHOWDIALOG())); })
          .method("HIDE", [](rt::Object& o, Args) { self(o).HIDE(); return Usual(); })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(self(o).CLOSE()); })
          .method("ENDWINDOW", [](rt::Object& o, Args) { return Usual(self(o).ENDWINDOW()); })
          .method("ACTIVATE", [](rt::Object& o, Args) { self(o).ACTIVATE(); return Usual(); })
          .access("ALLCONTROLS",
                  [](rt::Object& o) {
                    rt::Array a;
                    for (auto& c : self(o).ALLCONTROLS()) a.add(Usual(Ref<rt::Object>(c.get())));
                    return Usual(a);
                  })
          .access("DATAAWARE", [](rt::Object& o) { return Usual(self(o).DATAAWARE()); })
          .method("ENABLEDISABLEEDITCONTROLS",
                  [](rt::Object& o, Args a) { return Usual(self(o).ENABLEDISABLEEDITCONTROLS(arg(a, 0).as_logic())); })
          .method("LOADUNLOADDATA", [](rt::Object& o, Args a) {
            Usual server = arg(a, 0);
            if (!server.is_object()) throw std::invalid_argument("LOADUNLOADDATA needs a server");
            const Usual tips = arg(a, 2);
            self(o).LOADUNLOADDATA(*server.as_object(), arg(a, 1).as_logic(), tips.is_logic() && tips.as_logic());
            return Usual(Ref<rt::Object>(&o));
          })
          .method("LASTCONTROLVALIDATION", [](rt::Object& o, Args a) {
            Control* c = control_of(arg(a, 0));
            if (!c) return Usual();
            const Usual v = arg(a, 2);
            rt::Object& validator = v.is_object() ? *v.as_object() : self(o).validator();
            self(o).LASTCONTROLVALIDATION(*c, false, validator);
            return Usual();
          })
          .ivar("OFIRSTDATECONTROL", [](rt::Object& o) { return control_usual(self(o).OFIRSTDATECONTROL()); },
                [](rt::Object& o, const Usual& v) { self(o).OFIRSTDATECONTROL(control_of(v)); })
          .access("LASTFOCUS", [](rt::Object& o) { return control_usual(self(o).LASTFOCUS()); })
          .assign("LASTFOCUS", [](rt::Object& o, const Usual& v) { self(o).LASTFOCUS(control_of(v)); })
          .method("CHANGEPOINTER", [](rt::Object& o, Args a) {
            Usual w = arg(a, 1);
            Window* win = w.is_object() ? dynamic_cast<Window*>(w.as_object().get()) : nullptr;
            self(o).CHANGEPOINTER(arg(a, 0).as_logic(), win);
            return Usual(Ref<rt::Object>(&o));
          })
          .method("STATUSMESSAGE", [](rt::Object& o, Args a) {
            self(o).STATUSMESSAGE(arg(a, 0), arg(a, 1));
            return Usual();
          })
          .access("MENU", [](rt::Object& o) { return self(o).MENU(); })
          .assign("MENU", [](rt::Object& o, const Usual& v) { self(o).MENU(v); })
          .method("SETMODAL", [](rt::Object& o, Args a) { self(o).SETMODAL(arg(a, 0).as_logic()); return Usual(Ref<rt::Object>(&o)); })
          .method("SETRESIZEABLE", [](rt::Object& o, Args a) { self(o).SETRESIZEABLE(arg(a, 0)); return Usual(Ref<rt::Object>(&o)); })
          .method("ENABLEBORDER", [](rt::Object& o, Args a) { self(o).ENABLEBORDER(static_cast<int>(arg(a, 0).as_long())); return Usual(); })
          .method("SHOWINCENTER", [](rt::Object& o, Args) { return Usual(self(o).SHOWINCENTER()); })
          .method("ENABLE", [](rt::Object& o, Args) { return Usual(self(o).ENABLE()); })
          .method("UPDATESCROLLPOS", [](rt::Object& o, Args a) {
            const Usual bar = arg(a, 1);
            return Usual(self(o).UPDATESCROLLPOS(static_cast<int>(arg(a, 0).as_long()),
                                                bar.is_symbol() ? bar.as_symbol() : Symbol("VSCR")));
          })
          .method("TBPRINT", [](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .access("ASDIALOG", [](rt::Object& o) { return Usual(self(o).ASDIALOG()); })
          .method("TBTOOLBARADD", [](rt::Object& o, Args a) {
            const Usual cap = arg(a, 0);
            return Usual(self(o).TBTOOLBARADD(cap.is_string() ? cap.as_string() : std::string_view(),
                                              symbol_of(arg(a, 1)), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5)));
          })
          .method("TBTOOLBARADDGAP", [](rt::Object& o, Args) { return Usual(self(o).TBTOOLBARADDGAP()); })
          .method("TBTOOLBARSHOW", [](rt::Object& o, Args) { return Usual(self(o).TBTOOLBARSHOW()); })
          .method("TBTOOLBARDESTROY", [](rt::Object& o, Args) { return Usual(self(o).TBTOOLBARDESTROY()); })
          .method("TBTOOLBARENABLE", [](rt::Object& o, Args a) { return Usual(self(o).TBTOOLBARENABLE(symbol_of(arg(a, 0)))); })
          .method("TBTOOLBARDISABLE", [](rt::Object& o, Args a) { return Usual(self(o).TBTOOLBARDISABLE(symbol_of(arg(a, 0)))); })
          .method("TBTOOLBARISACTIVE", [](rt::Object& o, Args a) { return Usual(self(o).TBTOOLBARISACTIVE(symbol_of(arg(a, 0)))); })
          .method("TBTOOLBARSETFOCUS", [](rt::Object& o, Args a) { return Usual(self(o).TBTOOLBARSETFOCUS(symbol_of(arg(a, 0)))); })
          .method("TBTOOLBARCAPTION", [](rt::Object& o, Args a) { return Usual(self(o).TBTOOLBARCAPTION(symbol_of(arg(a, 0)))); })
          .method("TBTOOLBARCONTROL", [](rt::Object& o, Args a) { return control_usual(self(o).TBTOOLBARCONTROL(symbol_of(arg(a, 0)))); })
          .method("ADDMISSINGTB", [](rt::Object& o, Args) { return Usual(self(o).ADDMISSINGTB()); })
          .method("ADDTRANSQRYTB", [](rt::Object& o, Args a) {
            const Usual p = arg(a, 0);
            return Usual(self(o).ADDTRANSQRYTB(p.is_string() ? p.as_string() : std::string_view()));
          })
          .ivar("TBTBWIDTH", [](rt::Object& o) { return Usual(static_cast<long>(self(o).TBTBWIDTH)); },
                [](rt::Object& o, const Usual& v) { self(o).TBTBWIDTH = static_cast<std::uint32_t>(v.as_long()); })
          .ivar("TBTBHEIGHT", [](rt::Object& o) { return Usual(static_cast<long>(self(o).TBTBHEIGHT)); },
                [](rt::Object& o, const Usual& v) { self(o).TBTBHEIGHT = static_cast<std::uint32_t>(v.as_long()); })
          .ivar("TBTBGAPSIZE", [](rt::Object& o) { return Usual(static_cast<long>(self(o).TBTBGAPSIZE)); },
                [](rt::Object& o, const Usual& v) { self(o).TBTBGAPSIZE = static_cast<std::uint32_t>(v.as_long()); })
          .access("LWINDOWHIDDEN", [](rt::Object& o) { return Usual(self(o).LWINDOWHIDDEN()); })
          .access("LCLOSING", [](rt::Object& o) { return Usual(self(o).LCLOSING()); })
          .method("KEYDOWN", [](rt::Object& o, Args a) {
            return Usual(static_cast<long>(self(o).KEYDOWN(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)))));
          })
          .method("KEYUP", [](rt::Object& o, Args a) {
            return Usual(static_cast<long>(self(o).KEYUP(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)))));
          })
          .method("USE", [](rt::Object& o, Args a) { return Usual(self(o).USE(object_arg(arg(a, 0)))); })
          .access("SERVER", [](rt::Object& o) { return object_usual(self(o).SERVER()); })
          .access("OWNER", [](rt::Object& o) { return object_usual(self(o).owner().get()); })
          .ivar("HYPERLABEL", [](rt::Object& o) { return object_usual(self(o).HYPERLABEL().get()); },
                [](rt::Object& o, const Usual& v) { self(o).HYPERLABEL(label_arg(v)); })
          .method("ENABLEMAXBOX", [](rt::Object& o, Args a) { return Usual(self(o).ENABLEMAXBOX(logic_arg(arg(a, 0)))); })
          .method("ENABLESYSTEMMENU", [](rt::Object& o, Args a) {
            self(o).ENABLESYSTEMMENU(logic_arg(arg(a, 0)));
            return Usual();
          })
          .method("VIEWAS", [](rt::Object& o, Args a) { return Usual(self(o).VIEWAS(symbol_of(arg(a, 0)))); })
          .method("ISVISIBLE", [](rt::Object& o, Args) { return Usual(self(o).ISVISIBLE()); });
  return c;
}

}  // namespace quim::ui
