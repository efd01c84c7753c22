#include "ui/windows/dlgtemplate.h"

#include "platform/gui/controls.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {

using gui::Control;
using gui::ControlKind;
using gui::ControlTemplate;

const gui::Font& dialog_font() {
  static const gui::Font f{"MS Shell Dlg", 8};
  return f;
}

const gui::Font& bold_label_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}

const gui::Font& bold_dialog_font() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}

rt::Ref<Control> make_template_control(const ControlTemplate& t) {
  const std::string_view k = t.klass;
  rt::Ref<Control> c;
  if (k == "TBSINGLELINEEDIT" || k == "TBDATESLE") {
    rt::Ref<TBSINGLELINEEDIT> e;
    if (k == "TBDATESLE")
      e = rt::make_ref<TBDATESLE>(t.name);
    else
      e = rt::make_ref<TBSINGLELINEEDIT>(t.name);
    if (t.text_limit > 0) e->TEXTLIMIT(t.text_limit);
    if (t.focus_select >= 0) e->set_focus_select(t.focus_select);
    if (t.styles & gui::tpl::ReadOnly) e->READONLY(true);
    c = e;
  } else if (k == "TBMULTILINEEDIT") {
    auto e = rt::make_ref<TBMULTILINEEDIT>(t.name);
    if (t.focus_select >= 0) e->FOCUSSELECT(t.focus_select);
    if (t.styles & gui::tpl::ReadOnly) e->READONLY(true);
    c = e;
  } else if (k == "TBFIXEDTEXT") {
    c = rt::make_ref<Control>(ControlKind::FixedText, t.name, t.caption);
  } else if (k == "TBPUSHBUTTON") {
    c = rt::make_ref<TBPUSHBUTTON>(t.name, t.caption);
  } else if (k == "TBPUSHBUTTONNOVALIDATION") {
    c = rt::make_ref<TBPUSHBUTTONNOVALIDATION>(t.name, t.caption);
  } else if (k == "TBCHECKBOX") {
    c = rt::make_ref<TEXTCONTROL>(ControlKind::CheckBox, t.name, t.caption);
  } else if (k == "TBRADIOBUTTON") {
    c = rt::make_ref<TEXTCONTROL>(ControlKind::RadioButton, t.name, t.caption);
  } else if (k == "TBRADIOBUTTONGROUP") {
    c = rt::make_ref<TBRADIOBUTTONGROUP>(t.name, t.caption);
  } else if (k == "TBGROUPBOX") {
    c = rt::make_ref<TBGROUPBOX>(t.name, t.caption);
  } else if (k == "TBCOMBOBOX") {
    c = rt::make_ref<TBCOMBOBOX>(t.name);
  } else if (k == "PROGRESSBAR") {
    c = rt::make_ref<gui::ProgressBar>(t.name);
  }
  return c;
}

gui::DialogUnits build_template(gui::Window& w, const gui::DialogTemplate& t, const gui::ControlMaker& special) {
  const std::size_t before = w.controls().size();
  const gui::DialogUnits u = gui::build_from_template(w, t, [&special](const ControlTemplate& ct) {
    rt::Ref<Control> c = special ? special(ct) : rt::Ref<Control>();
    return c ? c : make_template_control(ct);
  });
  // A data window files what the template put on it as data and non-data
  // controls, as its own add_control does.
  if (auto* dw = dynamic_cast<TBDATAWINDOW*>(&w)) {
    const std::vector<rt::Ref<Control>> added(w.controls().begin() + static_cast<std::ptrdiff_t>(before),
                                              w.controls().end());
    for (const rt::Ref<Control>& c : added) dw->file_control(*c);
  }
  return u;
}

}  // namespace quim::ui
