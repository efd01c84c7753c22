#include "ui/windows/dialogwindow.h"

#include <algorithm>

#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/fieldrules.h"
#include "util/paths.h"
#include "util/winsize.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

rt::Object* main_window() {
  auto& f = framework_services().main_window;
  return f ? f() : nullptr;
}

void tell_main_window_current(Window& w) {
  rt::Object* m = main_window();
  if (m && m->has_assign(Symbol("CURRENTWINDOW"))) m->set(Symbol("CURRENTWINDOW"), Usual(Ref<rt::Object>(&w)));
}

void send_main_window(const char* method) {
  rt::Object* m = main_window();
  if (m && m->has_method(Symbol(method))) m->send(Symbol(method));
}

Usual help_of_application() {
  auto& f = framework_services().help_display;
  return f ? f() : Usual();
}

// The owner kinds under which a window counts as one of the program's own
// screens for the colour scheme.
bool is_program_screen_owner(rt::Object* owner) {
  if (!owner) return true;  // owned by the application itself
  if (owner == main_window()) return true;
  for (const char* k : {"APP", "SHELLWINDOW", "TBDATAWINDOW", "TBDATADIALOG", "TBDIALOGWINDOW"})
    if (owner->is_instance_of(Symbol(k))) return true;
  if (auto* w = dynamic_cast<Window*>(owner)) return w->is_dialog();
  return false;
}

TBDIALOGWINDOW& dlg(rt::Object& o) { return static_cast<TBDIALOGWINDOW&>(o); }
TBDATADIALOG& ddlg(rt::Object& o) { return static_cast<TBDATADIALOG&>(o); }
using rt::arg;

}  // namespace

bool is_calculator_key(int key, unsigned modifiers) {
  return key == gui::vk::F1 && (modifiers & gui::ModAlt) && !(modifiers & gui::ModControl) &&
         !(modifiers & gui::ModShift);
}

void start_calculator() {
  if (auto& f = framework_services().calculator) {
    f();
  } else if (gui::has_host()) {
    gui::host().start_calculator();
  } else {
    util::CALCDISPLAY();
  }
}

// ---- TBDIALOGWINDOW ------------------------------------------------------------

using namespace late;

namespace {

bool is_list_kind(const Control* c) {
  return c && (c->kind() == gui::ControlKind::ListBox || c->kind() == gui::ControlKind::ComboBox);
}

Usual control_value(Window& w, Symbol name, bool& found) {
  Control* c = w.control(name);
  found = c != nullptr;
  return c ? c->value() : Usual();
}

gui::Point centred_in(const gui::Dimension& area, const gui::Dimension& me) {
  return gui::Point{std::max(area.width - me.width, 1) / 2, std::max(area.height - me.height, 1) / 2};
}

}  // namespace

TBDIALOGWINDOW::TBDIALOGWINDOW(bool modal) : modal_dialog_(modal) {
  install_field_rules();
  set_window_kind(gui::WindowKind::Dialog);
}

void TBDIALOGWINDOW::PREINIT(Ref<Window> owner) {
  LCLOSINGDOWN = false;
  tell_main_window_current(*this);
  Window::PREINIT(std::move(owner));
}

void TBDIALOGWINDOW::POSTINIT() {
  Window::POSTINIT();
  icon_ = kProgramIcon;
  if (help_display_.is_nil()) help_display_ = help_of_application();
}

void TBDIALOGWINDOW::ACTIVATE() {
  send_main_window("SETAPPCOLOR");
  tell_main_window_current(*this);
}

void TBDIALOGWINDOW::on_activate(const gui::Event& e) {
  Window::on_activate(e);
  ACTIVATE();
}

void TBDIALOGWINDOW::DEACTIVATE(rt::Object* activated) {
  if (!main_window() || !activated) return;  // another program's window: nothing changes
  if (activated->is_instance_of(Symbol("APP")) || activated->is_instance_of(Symbol("USERACCESSWINDOW"))) {
    send_main_window("SETAPPCOLOR");
    return;
  }
  rt::Object* owner = nullptr;
  if (auto* w = dynamic_cast<Window*>(activated)) {
    owner = w->owner().get();
  } else if (activated->has_access(Symbol("OWNER"))) {
    const Usual o = activated->get(Symbol("OWNER"));
    if (!o.is_object()) {
      send_main_window("RESTORESYSTEMCOLOR");
      return;
    }
    owner = o.as_object().get();
  } else {
    send_main_window("RESTORESYSTEMCOLOR");
    return;
  }
  send_main_window(is_program_screen_owner(owner) ? "SETAPPCOLOR" : "RESTORESYSTEMCOLOR");
}

void TBDIALOGWINDOW::SHOW() {
  if (LCLOSINGDOWN || destroyed()) return;
  if (modal_dialog_ && !modal() && gui::has_host()) {
    Ref<Window> keep(this);
    show_modal();
    return;
  }
  Window::SHOW();
}

bool TBDIALOGWINDOW::SHOWINCENTER() {
  // The dialog's owner's canvas, or the screen; no height test here.
  const gui::Dimension area = owner() ? owner()->size() : screen_area();
  set_geometry(centred_in(area, size()), size());
  return true;
}

bool TBDIALOGWINDOW::ENABLE() {
  set_enabled(true);
  return true;
}

bool TBDIALOGWINDOW::DISABLE() {
  set_enabled(false);
  return true;
}

void TBDIALOGWINDOW::on_selection_change(const gui::Event& e) {
  Window::on_selection_change(e);
  if (!destroyed() && is_list_kind(e.control)) LISTBOXSELECT(e);
}

void TBDIALOGWINDOW::on_mouse_down(const gui::Event& e) {
  Window::on_mouse_down(e);
  if (!destroyed() && e.control && e.control->kind() == gui::ControlKind::ListBox &&
      e.button == gui::MouseButton::Left)
    LISTBOXCLICK(e);
}

Usual TBDIALOGWINDOW::no_ivar_get(Symbol name) {
  bool found = false;
  Usual v = control_value(*this, name, found);
  return found ? v : Window::no_ivar_get(name);
}

void TBDIALOGWINDOW::no_ivar_put(Symbol name, const Usual& value) {
  if (Control* c = control(name)) return c->set_value(value);
  Window::no_ivar_put(name, value);
}

void TBDIALOGWINDOW::KEYDOWN(int key, unsigned modifiers) {
  if (is_calculator_key(key, modifiers)) start_calculator();
}

int TBDIALOGWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key != gui::vk::ESCAPE || (modifiers & (gui::ModAlt | gui::ModControl))) return 1;
  if (SYMESCKEYMETHOD.empty())
    DESTROY();
  else
    send(SYMESCKEYMETHOD);
  return 0;
}

void TBDIALOGWINDOW::on_key_down(const gui::Event& e) {
  Window::on_key_down(e);
  if (!destroyed()) KEYDOWN(e.key, e.modifiers);
}

void TBDIALOGWINDOW::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  if (KEYUP(e.key, e.modifiers) != 0) Window::on_key_up(e);
}

TBDIALOGWINDOW& TBDIALOGWINDOW::DOVALIDATE(Control& c) {
  Ref<Control> keep(&c);
  const Symbol update("__UPDATE");
  auto flag = [&](const char* name) {
    const Symbol s(name);
    return c.has_access(s) && c.get(s).is_logic() && c.get(s).as_logic();
  };
  if (c.kind() == gui::ControlKind::RadioButton && c.has_method(update)) c.send(update);
  if (flag("MODIFIED")) {
    if (c.has_method(update)) c.send(update);
    if (flag("VALUECHANGED")) {
      if (c.has_method(Symbol("PERFORMVALIDATIONS"))) c.send(Symbol("PERFORMVALIDATIONS"));
      // Marked changed again, so the next loss of focus checks it again.
      if (c.has_assign(Symbol("VALUECHANGED"))) c.set(Symbol("VALUECHANGED"), Usual(true));
    }
  }
  return *this;
}

void TBDIALOGWINDOW::on_focus_lost(Control& c) {
  if (!LCLOSINGDOWN) DOVALIDATE(c);
}

bool TBDIALOGWINDOW::CLOSE() {
  LCLOSINGDOWN = true;
  const bool closed = Window::CLOSE();
  // A dialog that refused to close stays open and must keep working.
  if (!closed) LCLOSINGDOWN = false;
  return closed;
}

void TBDIALOGWINDOW::ENDDIALOG(Usual result) {
  LCLOSINGDOWN = true;
  end_dialog(std::move(result));
}

void TBDIALOGWINDOW::DESTROY() {
  LCLOSINGDOWN = true;
  if (!destroyed()) Window::DESTROY();
}

const rt::ClassInfo& TBDIALOGWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("TBDIALOGWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBDIALOGWINDOW>()); })
          .method("SHOW", [](rt::Object& o, Args) { dlg(o).SHOW(); return Usual(); })
          .method("SHOWINCENTER", [](rt::Object& o, Args) { return Usual(dlg(o).SHOWINCENTER()); })
          .method("ENABLE", [](rt::Object& o, Args) { return Usual(dlg(o).ENABLE()); })
          .method("CLOSE", [](rt::Object& o, Args) { return Usual(dlg(o).CLOSE()); })
          .method("ENDDIALOG", [](rt::Object& o, Args a) { dlg(o).ENDDIALOG(arg(a, 0)); return Usual(); })
          .method("DESTROY", [](rt::Object& o, Args) { dlg(o).DESTROY(); return Usual(); })
          .access("EDITFOCUSCHANGEISDISABLE", [](rt::Object& o) { return Usual(dlg(o).EDITFOCUSCHANGEISDISABLE()); })
          .ivar("SYMESCKEYMETHOD", [](rt::Object& o) { return Usual(dlg(o).SYMESCKEYMETHOD); },
                [](rt::Object& o, const Usual& v) {
                  dlg(o).SYMESCKEYMETHOD = v.is_symbol() ? v.as_symbol() : v.is_string() ? Symbol(v.as_string()) : Symbol();
                })
          .ivar("LCLOSINGDOWN", [](rt::Object& o) { return Usual(dlg(o).LCLOSINGDOWN); },
                [](rt::Object& o, const Usual& v) { dlg(o).LCLOSINGDOWN = v.as_logic(); })
          .method("DISABLE", [](rt::Object& o, Args) { return Usual(dlg(o).DISABLE()); })
          .access("OWNER", [](rt::Object& o) { return object_usual(dlg(o).owner().get()); })
          .ivar("HYPERLABEL", [](rt::Object& o) { return object_usual(dlg(o).HYPERLABEL().get()); },
                [](rt::Object& o, const Usual& v) { dlg(o).HYPERLABEL(label_arg(v)); })
          .method("ISVISIBLE", [](rt::Object& o, Args) { return Usual(dlg(o).visible()); })
          .method("KEYDOWN", [](rt::Object& o, Args a) {
            dlg(o).KEYDOWN(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)));
            return Usual();
          })
          .method("KEYUP", [](rt::Object& o, Args a) {
            return Usual(static_cast<long>(dlg(o).KEYUP(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)))));
          });
  return c;
}

// ---- TBDATADIALOG ------------------------------------------------------------------

TBDATADIALOG::TBDATADIALOG(bool modal) : modal_dialog_(modal) {
  install_field_rules();
  set_window_kind(gui::WindowKind::Dialog);
}

void TBDATADIALOG::PREINIT(Ref<Window> owner) {
  tell_main_window_current(*this);
  Window::PREINIT(std::move(owner));
}

void TBDATADIALOG::POSTINIT() {
  Window::POSTINIT();
  max_box_ = false;
  gui::FrameStyle f = frame_style();
  f.max_box = false;
  set_frame_style(f);
  icon_ = kProgramIcon;
  if (help_display_.is_nil()) help_display_ = help_of_application();
}

void TBDATADIALOG::ACTIVATE() { tell_main_window_current(*this); }

void TBDATADIALOG::on_activate(const gui::Event& e) {
  Window::on_activate(e);
  ACTIVATE();
}

bool TBDATADIALOG::ENABLE() {
  set_enabled(true);
  return true;
}

bool TBDATADIALOG::DISABLE() {
  set_enabled(false);
  return true;
}

void TBDATADIALOG::SHOW(int show_state) {
  if (closing() || destroyed()) return;
  if (show_state == 3 && !modal()) SHOWINCENTER();
  if (modal_dialog_ && !modal() && gui::has_host()) {
    Ref<Window> keep(this);
    show_modal();
    return;
  }
  Window::SHOW();
}

bool TBDATADIALOG::SHOWINCENTER() {
  const gui::Dimension area = owner() ? owner()->size() : screen_area();
  set_geometry(centred_in(area, size()), size());
  return true;
}

bool TBDATADIALOG::USE(Ref<rt::Object> server) {
  if (!server || destroyed()) return false;
  server_ = std::move(server);
  return true;
}

void TBDATADIALOG::ENABLESYSTEMMENU(bool on) {
  system_menu_ = on;
  if (!on) max_box_ = false;
  gui::FrameStyle f = frame_style();
  f.system_menu = on;
  f.max_box = max_box_;
  set_frame_style(f);
  notify(gui::ChangeKind::WindowGeometry);  // the frame is drawn again
}

void TBDATADIALOG::on_button_click(Control& c) { run_button_by_name(*this, c.name()); }

void TBDATADIALOG::on_selection_change(const gui::Event& e) {
  Window::on_selection_change(e);
  if (!destroyed() && is_list_kind(e.control)) LISTBOXSELECT(e);
}

void TBDATADIALOG::on_mouse_down(const gui::Event& e) {
  Window::on_mouse_down(e);
  if (!destroyed() && e.control && e.control->kind() == gui::ControlKind::ListBox &&
      e.button == gui::MouseButton::Left)
    LISTBOXCLICK(e);
}

Usual TBDATADIALOG::no_ivar_get(Symbol name) {
  bool found = false;
  Usual v = control_value(*this, name, found);
  return found ? v : Window::no_ivar_get(name);
}

void TBDATADIALOG::no_ivar_put(Symbol name, const Usual& value) {
  if (Control* c = control(name)) return c->set_value(value);
  Window::no_ivar_put(name, value);
}

void TBDATADIALOG::KEYDOWN(int key, unsigned modifiers) {
  if (is_calculator_key(key, modifiers)) start_calculator();
}

void TBDATADIALOG::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::ESCAPE && (modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) == 0) DESTROY();
}

void TBDATADIALOG::on_key_down(const gui::Event& e) {
  Window::on_key_down(e);
  if (!destroyed()) KEYDOWN(e.key, e.modifiers);
}

void TBDATADIALOG::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_key_up(e);
  if (!destroyed()) KEYUP(e.key, e.modifiers);
}

Control& TBDATADIALOG::add_control(Ref<Control> c) {
  Control& added = Window::add_control(std::move(c));
  if (is_data_kind(added.kind())) data_aware_.emplace_back(&added);
  if (added.kind() == gui::ControlKind::RadioGroup) radio_groups_.emplace_back(&added);
  return added;
}

std::vector<Ref<Control>> TBDATADIALOG::ALLCONTROLS() const {
  std::vector<Ref<Control>> all = data_aware_;
  for (auto& g : radio_groups_) all.push_back(rt::make_ref<Control>(static_cast<const Control&>(*g)));
  return all;
}

const rt::ClassInfo& TBDATADIALOG::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("TBDATADIALOG", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBDATADIALOG>()); })
          .method("ENABLE", [](rt::Object& o, Args) { return Usual(ddlg(o).ENABLE()); })
          .method("DISABLE", [](rt::Object& o, Args) { return Usual(ddlg(o).DISABLE()); })
          .method("SHOW", [](rt::Object& o, Args a) {
            const Usual s = arg(a, 0);
            ddlg(o).SHOW(s.is_number() ? static_cast<int>(s.as_long()) : 0);
            return Usual();
          })
          .method("SHOWINCENTER", [](rt::Object& o, Args) { return Usual(ddlg(o).SHOWINCENTER()); })
          .method("USE", [](rt::Object& o, Args a) { return Usual(ddlg(o).USE(object_arg(arg(a, 0)))); })
          .access("SERVER", [](rt::Object& o) { return object_usual(ddlg(o).SERVER()); })
          .access("OWNER", [](rt::Object& o) { return object_usual(ddlg(o).owner().get()); })
          .ivar("HYPERLABEL", [](rt::Object& o) { return object_usual(ddlg(o).HYPERLABEL().get()); },
                [](rt::Object& o, const Usual& v) { ddlg(o).HYPERLABEL(label_arg(v)); })
          .method("ENABLESYSTEMMENU", [](rt::Object& o, Args a) {
            ddlg(o).ENABLESYSTEMMENU(logic_arg(arg(a, 0)));
            return Usual();
          })
          .method("VIEWAS", [](rt::Object& o, Args a) {
            const Usual v = arg(a, 0);
            return Usual(ddlg(o).VIEWAS(v.is_symbol() ? v.as_symbol() : Symbol()));
          })
          .method("ISVISIBLE", [](rt::Object& o, Args) { return Usual(ddlg(o).visible()); })
          .method("KEYDOWN", [](rt::Object& o, Args a) {
            ddlg(o).KEYDOWN(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)));
            return Usual();
          })
          .method("KEYUP", [](rt::Object& o, Args a) {
            ddlg(o).KEYUP(static_cast<int>(arg(a, 0).as_long()), modifiers_arg(arg(a, 1)));
            return Usual();
          })
          .access("ALLCONTROLS", [](rt::Object& o) {
            rt::Array a;
            for (auto& c : ddlg(o).ALLCONTROLS()) a.add(Usual(Ref<rt::Object>(c.get())));
            return Usual(a);
          });
  return c;
}

}  // namespace quim::ui
