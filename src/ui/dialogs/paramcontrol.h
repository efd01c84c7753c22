// Parameter rows: the inputs of a parameter window described one row at a
// time and turned into controls when the window is laid out.
//
// A row sits on a grid of text rows (LINEHEIGHT + 2 pixels) and character
// columns (7.5 pixels) and keeps its place in pixels from the moment it is
// made. When the window lays itself out, each row builds one control (a
// fixed text, a check box, a push button, a group box, a grid, a radio
// button or a radio-button group) or a label and a control (an edit field,
// a combo box), names them, gives them their value and enters them in the
// window's control lists.
//
// Positions are pixels from the lower-left corner of the window, y upward.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

class PARAMETERCONTROL;

// What a row needs of the window that holds it: its size, its rows, its
// two control lists and the radio buttons waiting for their group. Both
// parameter windows are one.
class ParamHost {
 public:
  virtual ~ParamHost() = default;
  virtual Window& param_window() = 0;
  // Puts a control on the window (the data window files it as data or
  // non-data control).
  virtual Control& put_control(rt::Ref<Control> c) = 0;

  // The rows in layout order.
  std::vector<rt::Ref<PARAMETERCONTROL>> APARAMARR;
  // Every control the rows built, labels included, in creation order.
  std::vector<rt::Ref<Control>> MYCONTROLS;
  // The controls that take input; the first one gets the focus.
  std::vector<rt::Ref<Control>> ALLEDITCONTROL;
  // Height of one text line in pixels.
  int LINEHEIGHT = 20;
  // Radio buttons built and not yet taken by a group row. Kept per window:
  // buttons of one window never join a group of another.
  std::vector<rt::Ref<Control>> pending_radio_buttons;
};

// Makes the control of a row whose class is one of the program's own edit
// controls (a date field, a lookup field ...). The control libraries
// register theirs; a class without a maker gets the window model's plain
// control of the row's kind.
using ParamControlMaker = std::function<rt::Ref<Control>(rt::Symbol name)>;
void register_param_control(rt::Symbol class_name, ParamControlMaker make);
// The maker registered for a class; empty when none.
ParamControlMaker param_control_maker(rt::Symbol class_name);

// One row of a parameter window.
class PARAMETERCONTROL : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The fifteen arguments of a row, nil where the default applies: owner,
  // row number, column, caption, caption width, field symbol, field width,
  // default value, field spec, kind, extra value, extra lines, actual
  // class, help context, line height. A kind outside the nine shows an
  // error box and leaves a row that builds nothing.
  PARAMETERCONTROL& INIT(ParamHost& owner, std::span<const rt::Usual> args);

  // The control-building methods, each given the row's control id; true.
  bool FIXEDTEXT(int id);
  bool SINGLELINEEDIT(int id);
  bool COMBOBOX(int id);
  bool CHECKBOX(int id);
  bool RADIOBUTTONANDGROUP(int id);
  bool PUSHBUTTON(int id);
  bool GROUPBOX(int id);
  bool BBROWSER(int id);
  // Builds by SYMCLASS; false for a row that builds nothing.
  bool build(int id);
  // False for a row whose kind was refused.
  bool valid() const { return valid_; }

  // For a radio-button group: its buttons with their values, once bound.
  struct RadioPair {
    rt::Ref<Control> button;
    rt::Usual value;
  };
  const std::vector<RadioPair>& radio_pairs() const { return radio_pairs_; }

  ParamHost* OWNER = nullptr;
  int ROW = 0;
  int COL = 0;
  std::string CAPTION;
  int CAPTIONWIDTH = 0;
  rt::Symbol SYMFIELD;
  int SYMFIELDWIDTH = 0;
  rt::Usual DEFAULTVAL;
  rt::Usual FIELDSPEC;
  rt::Symbol SYMCLASS;
  rt::Usual UEXTRA;
  int NEXTRALINES = 0;
  rt::Symbol SYMACTUALCLASS;
  int LASTROW = 0;
  int LASTCOL = 0;
  int LINEHEIGHT = 20;
  std::string CHELPCONTEXT;

 private:
  // The base line of the row's controls in the laid-out window.
  int base_line() const;
  rt::Ref<Control> make(rt::Symbol cls, gui::ControlKind kind, rt::Symbol name, std::string_view caption);
  void label(int id);
  Control& put(rt::Ref<Control> c, bool edit_list);

  bool valid_ = false;
  std::vector<RadioPair> radio_pairs_;
};

// The nine kinds of row, by symbol.
bool is_param_kind(rt::Symbol kind);
gui::ControlKind param_control_kind(rt::Symbol kind);

// The value a control holds as its row's field spec reads it: an edit of a
// date field spec answers a date, of a numeric field spec a number; radio-button groups
// the value of the checked button; other controls their value.
rt::Usual param_control_value(const Control& c, const PARAMETERCONTROL* row);

}  // namespace quim::ui
