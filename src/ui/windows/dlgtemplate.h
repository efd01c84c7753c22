// Building the program's windows from their dialog templates: the control
// classes of the framework made by class name, with what only they know
// (text limits, focus selection, read-only fields) taken from the template.
#pragma once

#include "platform/gui/dialog_template.h"

namespace quim::ui {

// The template's 8-point dialog font, the bold 8-point face that labels
// and emphasised controls are drawn in, and the bold 8-point face of the
// progress, wait and pick-list windows' lines and buttons.
const gui::Font& dialog_font();
const gui::Font& bold_label_font();
const gui::Font& bold_dialog_font();

// Makes a framework control of the template entry's class ("TBSINGLELINEEDIT",
// "TBDATESLE", "TBFIXEDTEXT", "TBPUSHBUTTON", "TBPUSHBUTTONNOVALIDATION",
// "TBCHECKBOX", "TBRADIOBUTTON", "TBRADIOBUTTONGROUP", "TBGROUPBOX",
// "TBCOMBOBOX", "TBMULTILINEEDIT", "PROGRESSBAR"); null for any other class.
rt::Ref<gui::Control> make_template_control(const gui::ControlTemplate& t);

// Builds `w` from `t`. `special` is asked first for each control and may
// make it itself (a field with its own field spec, a grid); when it answers
// null the framework's class of that name is made.
gui::DialogUnits build_template(gui::Window& w, const gui::DialogTemplate& t,
                                const gui::ControlMaker& special = {});

}  // namespace quim::ui
