// The program's own edit, group, radio, combo-box and push-button controls.
// All of them follow the keyboard rules of navigation.h.
//
//   TBSINGLELINEEDIT          base of every single-line field: a click into
//                             an empty field starts at the first position, a
//                             click into a number selects the number
//   TBDATESLE                 a date field
//   TBSINGLELINEEDITKEYPRESS  tells the owner of every key-up while typing
//                             ("TBValid_" + name + "KeyPress")
//   TBMULTILINEEDIT           chooses what is selected on gaining the focus
//   TBGROUPBOX                carries the controls inside it along when shown,
//                             hidden, enabled, disabled or moved
//   TBRADIOBUTTONGROUP        a radio group noting changes of its value
//   TBCOMBOBOX                fills itself from a table server
//   TBPUSHBUTTON, TBPUSHBUTTONNOVALIDATION, TBPUSHBUTTONONFOCUS
//                             plain; acting on the press without checking the
//                             field being left; acting on receiving the focus
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/windows/navigation.h"

namespace quim::ui {

// A key event handed to owner call-backs by name.
class KEYEVENT : public rt::Object {
 public:
  KEYEVENT(int key, unsigned modifiers) : key_(key), modifiers_(modifiers) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  int KEYCODE() const { return key_; }
  unsigned modifiers() const { return modifiers_; }

 private:
  int key_;
  unsigned modifiers_;
};

class TBSINGLELINEEDIT : public TEXTCONTROL {
 public:
  explicit TBSINGLELINEEDIT(std::string_view name, gui::ControlKind kind = gui::ControlKind::Edit);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Left button released: a number field selects its whole text.
  void MOUSEBUTTONUP();
  // The other way of giving a field spec: picture from the edit, else the
  // field spec, else a template from the type and width; the value starts
  // empty of that type and the field unmodified.
  void BADFIELDSPEC(rt::Ref<data::FIELDSPEC> spec);
  // The template picture of a type, width and decimals ("" for none).
  static std::string template_picture(std::string_view type, long width, long decimals);
  // The entry mask of a picture: its digit places ('9', '#') and character
  // places ('A', 'N', 'X', '!') between fixed marks ("99/9999" gives
  // "99/9999", "@R AA-999" gives "XX-999"); none for a picture without
  // marks or with functions other than R.
  static std::string picture_mask(std::string_view picture);
  // Dates are typed into the places of the date format, the year's four
  // digits wide ("99/99/9999");
  // text fields into their picture's mask. Numbers and passwords are typed
  // freely.
  std::string entry_mask() const override;
  // Edit settings of the platform's single-line edit.
  int focus_select() const { return focus_select_; }
  void set_focus_select(int m) { focus_select_ = m; }
  int scroll_mode() const { return scroll_mode_; }
  void set_scroll_mode(int m) { scroll_mode_ = m; }

  void rule_mouse_down(const gui::Event& e) override;
  // On gaining the focus, the caret or selection of focus_select(): 0
  // nothing, 1 the text up to its last non-blank, 2 the caret at the start,
  // 3 at the end, 4 after the last non-blank. The renderer shows it when
  // the focus came from the keyboard or the program; a click puts the caret
  // where it lands.
  void rule_focus(bool gained) override;

  // The most characters the user may type (0: no limit); values the
  // program assigns are not cut. Typed text longer than that is cut; in a
  // text field without a limit of its own the field spec's width limits
  // what is typed: blanks that pad the text beyond the width go, and a
  // change that would still not fit is refused and the value shown again.
  int TEXTLIMIT() const { return text_limit_; }
  void TEXTLIMIT(int n);
  void take_typed_text(std::string_view text) override;

 private:
  int focus_select_ = 1;
  int scroll_mode_ = 0;
  int text_limit_ = 0;
};

class TBDATESLE : public TBSINGLELINEEDIT {
 public:
  explicit TBDATESLE(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class TBSINGLELINEEDITKEYPRESS : public TBSINGLELINEEDIT {
 public:
  explicit TBSINGLELINEEDITKEYPRESS(std::string_view name) : TBSINGLELINEEDIT(name) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void rule_key_up(const gui::Event& e) override;
  // The typed text as the call-back sees it, by the field spec's type.
  rt::Usual typed_value() const;
};

class TBMULTILINEEDIT : public TEXTCONTROL {
 public:
  explicit TBMULTILINEEDIT(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // 0 nothing, 1 the text up to its last non-blank, 2 caret at the start,
  // 3 caret at the end, 4 caret after the last non-blank; anything else
  // is stored as 1.
  unsigned FOCUSSELECT() const { return WFOCUSSEL; }
  unsigned FOCUSSELECT(long mode);
  void rule_focus(bool gained) override;

  unsigned WFOCUSSEL = 0;
};

class TBGROUPBOX : public TEXTCONTROL {
 public:
  explicit TBGROUPBOX(std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using Names = std::vector<std::string>;
  using Extras = std::vector<rt::Ref<Control>>;
  bool SHOW(const Names& exclude = {}, const Names& include = {}, const Extras& extra = {});
  bool HIDE(const Names& exclude = {}, const Names& include = {}, const Extras& extra = {});
  bool ENABLE(const Names& exclude = {}, const Names& include = {}, const Extras& extra = {});
  bool DISABLE(const Names& exclude = {}, const Names& include = {}, const Extras& extra = {});
  bool MOVETO(gui::Point origin, const Names& exclude = {}, const Names& include = {}, const Extras& extra = {});
  bool CONTROLALL(bool on, const Names& exclude, const Names& include, const Extras& extra, bool enable_mode,
                  std::optional<gui::Point> new_origin = std::nullopt);
  // Whether a control's origin lies strictly inside the box.
  bool holds(const Control& c) const;
};

class TBRADIOBUTTONGROUP : public TEXTCONTROL {
 public:
  explicit TBRADIOBUTTONGROUP(std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Binds the group's radio buttons: {button, value} pairs, a button given
  // as the control or by its name on the group's window. The group's value
  // is then the value of the checked button (nil when none is checked), and
  // assigning a value checks the button of that value and no other. False
  // (nothing bound) when a pair names no radio button.
  bool FILLUSING(const rt::Usual& pairs);
  using TEXTCONTROL::VALUE;
  rt::Usual VALUE() override;
  void VALUE(const rt::Usual& v) override;
  struct Binding {
    rt::Ref<Control> button;
    rt::Usual value;
  };
  const std::vector<Binding>& bindings() const { return bindings_; }

 private:
  std::vector<Binding> bindings_;
};

class TBCOMBOBOX : public TEXTCONTROL {
 public:
  explicit TBCOMBOBOX(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The most characters the user may type into the edit part (0: none).
  int TEXTLIMIT() const { return text_limit_; }
  void TEXTLIMIT(int n);
  void take_typed_text(std::string_view text) override;
  // Assigning a value chooses the item that carries it (a text value also
  // matches an item's value or text that differs only by trailing blanks);
  // a value no item carries chooses none and stays as the box's text.
  using TEXTCONTROL::VALUE;
  void VALUE(const rt::Usual& v) override;
  // The dropped list's width: n characters of 8 pixels.
  bool SETDROPPEDWIDTH(int n);
  int dropped_width() const { return dropped_width_; }
  // Asking whether the list is open moves on to the next control (as the
  // dialog's own asking does) and answers false.
  bool ISDROPPED();
  // Opens the list (F4 at the box). True.
  bool SHOWDROPPED();
  bool dropped() const { return dropped_; }
  void close_list() { dropped_ = false; }

  // Fills from the server: a blank item first (or last), then one item per
  // record of the server's pass. True when the list holds an item.
  bool FILLUSINGBLANK(rt::Object& server, const rt::Usual& text_field, const rt::Usual& value_field,
                      bool blank_first = true, const rt::Usual& blank_text = rt::Usual());
  // Fills from the server by blocks (each given the server and the owner):
  // seek, while, for, text, value. Returns the items as {text, value} pairs.
  rt::Array FILLCONDITIONALY(rt::Object& server, const rt::Usual& seek, const rt::Usual& while_,
                             const rt::Usual& for_, const rt::Usual& text, const rt::Usual& value,
                             const rt::Usual& blank, const rt::Usual& blank_text);
  // Replaces the items and makes the first current.
  void fill(const std::vector<std::pair<std::string, rt::Usual>>& items);
  bool rule_key_down(const gui::Event& e) override;

 private:
  int text_limit_ = 0;
  int dropped_width_ = 0;
  bool dropped_ = false;
};

class TBPUSHBUTTON : public TEXTCONTROL {
 public:
  explicit TBPUSHBUTTON(std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class TBPUSHBUTTONNOVALIDATION : public TBPUSHBUTTON {
 public:
  using TBPUSHBUTTON::TBPUSHBUTTON;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void rule_mouse_down(const gui::Event& e) override;
  bool consume_click() override { return std::exchange(ran_on_press_, false); }

 private:
  bool ran_on_press_ = false;
};

class TBPUSHBUTTONONFOCUS : public TBPUSHBUTTON {
 public:
  using TBPUSHBUTTON::TBPUSHBUTTON;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void rule_focus(bool gained) override;

 private:
  bool running_ = false;
};

// Registers the control classes of this file for creation by name.
void register_edit_classes();

}  // namespace quim::ui
