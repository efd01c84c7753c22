// Keyboard navigation and the extensions every control and window of the
// program shares.
//
// The rules act on every text control of every window once installed
// (install_control_rules(), done at start and by tests):
//  - Enter moves to the next control as Tab does, except in multi-line and
//    rich edits, list boxes and on push buttons;
//  - Up and Down in a single-line edit switch the window's arrow-key mode
//    on and move to the previous / next control; the next Tab switches the
//    mode off again;
//  - a control marked FOCUSWHENUPARROW is passed over going forward (Tab,
//    Enter) and reached only backwards;
//  - Esc in an edit or list shows its value afresh and keeps its marks;
//  - the control with the focus gets the focus colour, its description goes
//    to the status bar and its window learns it as LASTFOCUS.
// The owner window sees every key first (its own key handling runs before
// the control's); a key it consumes never reaches these rules.
//
// TEXTCONTROL is the base of the program's own controls (edits, combo
// boxes, group boxes, push buttons ...): the modified and changed marks,
// the field spec and picture, the hyperlabel, the font and alignment, and
// the value assignment that notes a change of the shown value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/fieldspec.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

// Installs the program's control rules into the window model; idempotent.
void install_control_rules();
// The arrow-key mode of a window (Up and Down move between its controls).
bool arrow_key_mode(const Window& w);
void set_arrow_key_mode(Window& w, bool on);
// True between an arrow key that switched a window's mode on and the next Tab.
bool arrow_mode_flag();

// A font by face name and point size.
class FONT : public rt::Object {
 public:
  FONT(std::string name = "MS Sans Serif", int size = 8, bool bold = false)
      : name_(std::move(name)), size_(size), bold_(bold) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  int SIZE() const { return size_; }
  const std::string& NAME() const { return name_; }
  bool bold() const { return bold_; }
  void set_bold(bool on) { bold_ = on; }
  // Marks the font to be made again by the renderer at its next use.
  bool CREATEFORCED() {
    ++generation_;
    return true;
  }
  int generation() const { return generation_; }

 private:
  std::string name_;
  int size_;
  bool bold_;
  int generation_ = 0;
};

// The model colour of a colour object (RED, GREEN, BLUE) or of a number
// holding red in its low byte; none for anything else.
std::optional<gui::Colour> model_colour(const rt::Usual& v);

class TEXTCONTROL : public Control {
 public:
  TEXTCONTROL(gui::ControlKind kind, std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- hyperlabel and its extension record --------------------------------
  const rt::Ref<data::HyperLabel>& HYPERLABEL() const { return hyperlabel_; }
  // Assigning a hyperlabel gives the control a fresh extension record (the
  // FOCUSWHENUPARROW mark off again), takes the description as tooltip and
  // status text, names the field spec after the caption, and makes buttons
  // and wide fixed texts transparent.
  virtual void HYPERLABEL(rt::Ref<data::HyperLabel> label);
  bool FOCUSWHENUPARROW() const { return focus_when_up_arrow_; }
  void FOCUSWHENUPARROW(bool on) { focus_when_up_arrow_ = on; }
  bool transparent() const { return transparent_; }

  // ---- field spec, picture and value --------------------------------------
  const rt::Ref<data::FIELDSPEC>& FIELDSPEC() const { return field_spec_; }
  virtual void FIELDSPEC(rt::Ref<data::FIELDSPEC> spec);
  // The field spec's type letter; "C" without one.
  std::string value_type() const;
  const std::string& PICTURE() const { return picture_; }
  void PICTURE(std::string p) { picture_ = std::move(p); }
  // The value the program reads; subclasses that keep a text of their own
  // (month/year fields, signed amounts) convert here.
  virtual rt::Usual VALUE();
  // Stores a value; VALUECHANGED is set exactly when the value's text form
  // differs from before.
  virtual void VALUE(const rt::Usual& v);
  // Stores a value without touching the marks, as the platform's inner
  // setter does; the text shown follows.
  void store_value(const rt::Usual& v) { set_value(v); }
  // The value as the field shows it: while the user types, the text typed.
  std::string TEXTVALUE() const;
  bool MODIFIED() const { return modified_; }
  void MODIFIED(bool on) { modified_ = on; }
  virtual bool VALUECHANGED() const { return value_changed_; }
  void VALUECHANGED(bool on) { value_changed_ = on; }
  // Brings the value up to date from what was typed (typing already does).
  virtual void __UPDATE() {}
  // The field spec's checks on the value; true without a field spec. A
  // failure leaves the field spec's status text in STATUS.
  bool PERFORMVALIDATIONS();
  void take_typed_text(std::string_view text) override;
  // Shows the value afresh and keeps the marks and the status (Esc).
  void refresh_shown();
  // A date field whose typed text is no date (an impossible day or month,
  // letters) is not left: an error box says so, and the text stays for the
  // user to put right. A field left empty, or only blanks and the date
  // marks, is the empty date. True when the field may be left.
  bool may_leave();

  // ---- state the renderer draws -------------------------------------------
  bool READONLY() const { return read_only_; }
  void READONLY(bool on);
  int OWNERALIGNMENT() const { return owner_alignment_; }
  void OWNERALIGNMENT(int a) { owner_alignment_ = a; }
  const rt::Ref<ui::FONT>& FONT() const { return font_; }
  void FONT(rt::Ref<ui::FONT> f);
  // Background while the control has the focus (nil: the default one).
  const rt::Usual& background() const { return background_; }
  // The balloon tip shown while the control has the focus; empty: none.
  const std::string& balloon_tip() const { return balloon_; }
  // The text selection (start, end) asked for; -1, -1 when none was.
  std::pair<int, int> selection_range() const { return {sel_start_, sel_end_}; }
  void set_selection_range(int start, int end);
  // Whether the push button shows as the default button.
  bool default_look() const { return default_look_; }
  void set_default_look(bool on) { default_look_ = on; }

  // Disables an enabled control; one with the focus first passes the focus
  // on (push buttons keep it). A disabled control is left alone. True.
  bool DISABLE();
  // The radio group that holds the control when it is one of its owner's
  // radio buttons, else the control itself.
  Control& UPDATEDSELF();

  // Hooks of the control rules, run after the window's own handling: the
  // key taken (true) or left; a key-up; a focus move; a mouse press.
  virtual bool rule_key_down(const gui::Event&) { return false; }
  virtual void rule_key_up(const gui::Event&) {}
  virtual void rule_focus(bool /*gained*/) {}
  virtual void rule_mouse_down(const gui::Event&) {}

 protected:
  // The value typed text stands for, by the field spec's type.
  rt::Usual value_of_text(std::string_view text) const;
  // Whether the text typed into a date field stands for no date; false for
  // a date, an empty text and every other kind of field.
  bool typed_date_unreadable() const;

 private:
  rt::Ref<data::HyperLabel> hyperlabel_;
  rt::Ref<data::FIELDSPEC> field_spec_;
  std::string picture_;
  bool focus_when_up_arrow_ = false;
  bool transparent_ = false;
  bool modified_ = false;
  bool value_changed_ = false;
  bool read_only_ = false;
  bool default_look_ = false;
  int owner_alignment_ = 0;
  rt::Ref<ui::FONT> font_;
  rt::Usual background_;
  std::string balloon_;
  int sel_start_ = -1;
  int sel_end_ = -1;
  friend class ControlRulesImpl;
  void focus_marks(bool gained);
};

// ---- tab order and geometry of any control ---------------------------------

// The condition symbol of ENABLEWHEN that holds when the control is empty.
inline const rt::Symbol kWhenEmpty{"ISEMPTY"};
// Shows or enables by a condition (a logical, or kWhenEmpty); with `hide`
// true the control is shown or hidden, else enabled or disabled (it stays
// visible). True.
bool ENABLEWHEN(Control& c, const rt::Usual& condition, bool hide = false);
bool SETTABSTOP(Control& c, bool on = true);
// The first control of the window's tab order; null on an empty window.
Control* FIRSTCONTROLINTABORDER(const Control& c);
// The next or previous control Tab would reach: visible, enabled, a tab
// stop; wrapping around; the control itself when no other qualifies.
Control* NEXTCONTROLINTABORDER(const Control& c);
Control* PREVCONTROLINTABORDER(const Control& c);
// The next or previous control in the tab order whatever it is; null at
// either end.
Control* NEXTEDITCONTROLINTABORDER(const Control& c);
Control* PREVEDITCONTROLINTABORDER(const Control& c);
// Moves `c` directly after `after` in the tab order.
bool SETTABORDERAFTER(Control& c, Control& after);
bool ORIGINSIZE(Control& c, const Control& from);
gui::Dimension SIZENEW(const Control& c, int dw, int dh);
gui::Point ORIGINNEW(const Control& c, int dx, int dy);
bool ISSHOWED(const Control& c);
// The data window's current control (the focused one).
Control* CURRENTCONTROL(const Window& w);

// ---- window frame switches --------------------------------------------------

namespace ws {
inline constexpr std::uint32_t TABSTOP = 0x10000;
inline constexpr std::uint32_t MAXIMIZEBOX = 0x10000;
inline constexpr std::uint32_t MINIMIZEBOX = 0x20000;
inline constexpr std::uint32_t THICKFRAME = 0x40000;
inline constexpr std::uint32_t SYSMENU = 0x80000;
inline constexpr std::uint32_t BORDER = 0x800000;
inline constexpr std::uint32_t CAPTION = 0xC00000;
}  // namespace ws
// The frame style of a window: caption, system menu, boxes and sizing frame
// unless switched.
std::uint32_t window_style(const Window& w);
// How often the frame was redrawn after a switch (the renderer follows it).
int frame_redraws(const Window& w);
void ENABLESYSTEMMENU(Window& w, bool on = true);
bool ENABLEMINBOX(Window& w, bool on = true);
bool ENABLEMAXBOX(Window& w, bool on = true);
// 0 no border, 1 sizing frame, 2 thin fixed frame; others change nothing.
void ENABLEBORDER(Window& w, int kind = 1);
// Drops queued key messages of the window. The window model queues no
// keys (posted work runs within the event that posted it), so nothing is
// waiting. True.
bool REMOVEKEYEVENTS(Window& w, bool key_downs);
bool SETTABORDERAFTER(Window& w, Control& after);
bool ISENABLED(const Window& w);
void ABNORMALDESTROY(Window& w);

// ---- small services of other classes ---------------------------------------

// True when the menu holds an item with that command id.
bool ISVISIBLE(const gui::Menu& m, int id);
// Commits the server; when that succeeds unlocks and answers the unlock's
// result, else false with the record still locked.
bool COMMITANDUNLOCK(rt::Object& server);

// The standard font dialog through the host.
class STANDARDFONTDIALOG : public rt::Object {
 public:
  explicit STANDARDFONTDIALOG(Window* owner) : owner_(owner) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Presets the dialog.
  void FONT(rt::Ref<ui::FONT> f) { font_ = std::move(f); }
  const rt::Ref<ui::FONT>& FONT() const { return font_; }
  int family() const { return family_; }
  void set_family(int f) { family_ = f; }
  // Shows the dialog; false when cancelled.
  bool SHOW();
  int FONTSIZE() const { return font_ ? font_->SIZE() : 0; }
  std::string FONTFACE() const { return font_ ? font_->NAME() : std::string(); }
  int FONTFAMILY() const { return family_; }

 private:
  Window* owner_;
  rt::Ref<ui::FONT> font_;
  int family_ = 0;
};

// During a focus move: the control that has just lost the focus (null when
// none did); valid only inside rule_focus(true).
Control* control_that_lost_focus();

// Posts a Tab at `c`: after the current event the focus moves from `c` to
// the next control in the tab order.
void post_tab(Control& c);

// The value of a window's control by name: a text control's VALUE, any
// other control's own value; none when the window has no such control.
rt::Usual control_value(const Window& w, std::string_view name);
// Stores `v` the same way; nothing happens without such a control.
void set_control_value(Window& w, std::string_view name, const rt::Usual& v);

}  // namespace quim::ui
