// The parameter form on a data window: the rows, layout and call-backs of
// the dialog, shown without waiting, with field validation when a field is
// left and the lookup fields' hooks.
#include "platform/gui/controls.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/sizing.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
using rt::arg;
}  // namespace

PARAMETERDATAWINDOW::PARAMETERDATAWINDOW() { register_param_window_classes(); }

void PARAMETERDATAWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  set_caption("Parameters");
}

void PARAMETERDATAWINDOW::USE(const Usual& server) {
  if (!server.is_nil()) server_ = server;
}

void PARAMETERDATAWINDOW::SHOW() {
  Ref<Window> keep(this);
  TBDATAWINDOW::SHOW();
  if (!destroyed() && NAUTOACTION != 0) EXPOSE();
}

void PARAMETERDATAWINDOW::before_screen_fit() { SETCONTROLSIZE(this, false, true); }

void PARAMETERDATAWINDOW::EXPOSE() {
  Ref<Window> keep(this);
  TBDATAWINDOW::EXPOSE();
  auto_action();
}

void PARAMETERDATAWINDOW::DESTROY() {
  Ref<Window> keep(this);
  if (!destroyed()) TBDATAWINDOW::DESTROY();
  run_destroy_callback();
}

Usual PARAMETERDATAWINDOW::TBSLEVALID(const Usual& text, Control& field, const Usual& flag) {
  const Symbol name(CCALLBACKPREFIX + "TbSLEValid_" + field.name().name());
  const Usual args[] = {text, Usual(Ref<rt::Object>(&field)), flag, Usual(Ref<rt::Object>(this))};
  if (!OCALLBACKOBJECT) {
    if (has_method(name)) return send(name, args);
  } else if (OCALLBACKOBJECT->has_method(name)) {
    Ref<rt::Object> cb = OCALLBACKOBJECT;
    return cb->send(name, args);
  }
  return Usual(true);
}

Usual PARAMETERDATAWINDOW::TBSLECELLDOUBLECLICK(const Usual& text, Control& field) {
  if (!OCALLBACKOBJECT) return Usual(true);
  const Symbol name(CCALLBACKPREFIX + "TbSLECellDoubleClick_" + field.name().name());
  if (!OCALLBACKOBJECT->has_method(name)) return Usual(true);
  Ref<rt::Object> cb = OCALLBACKOBJECT;
  return cb->send(name, {text, Usual(Ref<rt::Object>(&field))});
}

void PARAMETERDATAWINDOW::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Ref<Control> hold(&c);
  // A button the receiver answers runs there once, never also as a method
  // of the window (or its owners) of the same name.
  if (receiver_takes_button(c))
    LASTFOCUS(&c);
  else
    TBDATAWINDOW::on_button_click(c);
  if (!destroyed()) param_button_click(c);
}

void PARAMETERDATAWINDOW::on_focus_lost(Control& c) {
  // Only a field being left: the window's own focus memory, the call-back,
  // then the "TBValid_" check on the call-back object (or the window).
  Ref<Window> keep(this);
  Ref<Control> hold(&c);
  CONTROLFOCUSCHANGE(c);
  call_back(EditFocusChange, {self_usual(), Usual(Ref<rt::Object>(&c)), Usual(false), Usual()});
  if (destroyed()) return;
  rt::Object& validator = OCALLBACKOBJECT ? *OCALLBACKOBJECT : static_cast<rt::Object&>(*this);
  LASTCONTROLVALIDATION(c, false, validator);
}

void PARAMETERDATAWINDOW::on_key_down(const gui::Event& e) {
  Ref<Window> keep(this);
  if (param_alt_key(e.key, e.modifiers)) return use_key();
  TBDATAWINDOW::on_key_down(e);
}

void PARAMETERDATAWINDOW::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  // Esc leaves only a window that takes input.
  if (e.key == gui::vk::ESCAPE && !(e.modifiers & (gui::ModAlt | gui::ModControl)) && enabled()) {
    PUSHEXITBUTTON();
    return;
  }
  TBDATAWINDOW::on_key_up(e);
}

void PARAMETERDATAWINDOW::on_selection_change(const gui::Event& e) {
  Ref<Window> keep(this);
  TBDATAWINDOW::on_selection_change(e);
  if (!destroyed() && e.control) call_back(ListBoxSelect, {self_usual(), Usual(Ref<rt::Object>(e.control)), Usual()});
}

void PARAMETERDATAWINDOW::on_cell_event(const gui::Event& e) {
  if (e.kind != gui::EventKind::CellDoubleClick) return TBDATAWINDOW::on_cell_event(e);
  Ref<Window> keep(this);
  call_back(CellDoubleClick, {self_usual(), e.control ? Usual(Ref<rt::Object>(e.control)) : Usual()});
}

void PARAMETERDATAWINDOW::on_edit_change(Control& c) {
  TBDATAWINDOW::on_edit_change(c);
  const PARAMETERCONTROL* r = row_of(c);
  if (r && c.kind() == gui::ControlKind::Edit && r->UEXTRA.is_logic() && r->UEXTRA.as_logic() && c.value().is_string()) {
    std::string up = rt::upper_ascii(c.value().as_string());
    if (up != c.value().as_string()) c.set_value(Usual(up));
  }
}

}  // namespace quim::ui
