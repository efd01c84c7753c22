// The two bases of the program's modal dialogs. Both give every dialog the
// same conduct: the program's icon and help, Alt+F1 for the calculator, Esc
// to leave, and the shell told which window is current. The dialog window
// also checks a field against its own field spec when the focus leaves it,
// keeps quiet while it closes, and centres itself.
#pragma once

#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

class TBDIALOGWINDOW : public Window {
 public:
  TBDIALOGWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT(rt::Ref<Window> owner) override;
  void POSTINIT() override;
  // The dialog became the active window.
  virtual void ACTIVATE();
  // The dialog handed the activation to `activated` (null: a window of
  // another program): the shell applies the program's colours or gives the
  // system's back, by the kind of that window.
  virtual void DEACTIVATE(rt::Object* activated);
  void SHOW() override;
  bool SHOWINCENTER();
  bool ENABLE();
  // Keys after the model's own handling.
  virtual void KEYDOWN(int key, unsigned modifiers);
  // Esc (neither Alt nor Ctrl held) runs SYMESCKEYMETHOD, or destroys the
  // dialog when none is set; answers 0 when it took the key.
  virtual int KEYUP(int key, unsigned modifiers);
  // Brings a control that lost the focus up to date and runs its own checks.
  TBDIALOGWINDOW& DOVALIDATE(Control& c);
  bool EDITFOCUSCHANGEISDISABLE() const { return LCLOSINGDOWN; }
  bool CLOSE();
  void ENDDIALOG(rt::Usual result = rt::Usual());
  void DESTROY() override;
  int icon() const { return icon_; }
  const rt::Usual& help_display() const { return help_display_; }

  rt::Symbol SYMESCKEYMETHOD;  // empty: Esc destroys the dialog
  bool LCLOSINGDOWN = false;

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_focus_lost(Control& c) override;
  void on_activate(const gui::Event& e) override;

 private:
  int icon_ = 0;
  rt::Usual help_display_;
};

class TBDATADIALOG : public Window {
 public:
  TBDATADIALOG();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT(rt::Ref<Window> owner) override;
  void POSTINIT() override;
  virtual void ACTIVATE();
  bool ENABLE();
  virtual void KEYDOWN(int key, unsigned modifiers);
  // Esc with neither Shift, Ctrl nor Alt held destroys the dialog.
  virtual void KEYUP(int key, unsigned modifiers);
  // The data-aware controls followed by copies of the radio-button groups;
  // a new list on every read.
  std::vector<rt::Ref<Control>> ALLCONTROLS() const;
  // Adds a control and files the data controls and radio-button groups.
  Control& add_control(rt::Ref<Control> c);
  const std::vector<rt::Ref<Control>>& data_aware_controls() const { return data_aware_; }
  bool max_box() const { return max_box_; }
  int icon() const { return icon_; }

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_activate(const gui::Event& e) override;

 private:
  std::vector<rt::Ref<Control>> data_aware_;
  std::vector<rt::Ref<Control>> radio_groups_;
  bool max_box_ = true;
  int icon_ = 0;
  rt::Usual help_display_;
};

// Alt+F1: F1 with Alt held and neither Ctrl nor Shift.
bool is_calculator_key(int key, unsigned modifiers);
// Starts the calculator through the framework's service or the host.
void start_calculator();

}  // namespace quim::ui
