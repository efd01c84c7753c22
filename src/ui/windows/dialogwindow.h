// The two bases of the program's modal dialogs. Both give every dialog the
// same conduct: the program's icon and help, Alt+F1 for the calculator, Esc
// to leave, and the shell told which window is current. The dialog window
// also checks a field against its own field spec when the focus leaves it,
// keeps quiet while it closes, and centres itself.
#pragma once

#include <vector>

#include "data/fieldspec.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

using gui::Control;
using gui::Window;

class TBDIALOGWINDOW : public Window {
 public:
  // `modal`: SHOW runs the dialog in a loop of its own and returns when the
  // dialog has been destroyed (DESTROY, ENDDIALOG, Esc). Without it SHOW
  // shows the dialog and returns at once (a window left open in the
  // background), and a subclass may run its own modal show.
  explicit TBDIALOGWINDOW(bool modal = false);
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
  bool MODAL() const { return modal_dialog_; }
  void set_modal_dialog(bool on) { modal_dialog_ = on; }
  bool SHOWINCENTER();
  bool ENABLE();
  bool DISABLE();
  // The selection of a list or combo box changed, and a list box was
  // clicked; nothing in the base, which subclasses extend.
  virtual void LISTBOXSELECT(const gui::Event& e) {}
  virtual void LISTBOXCLICK(const gui::Event& e) {}
  const rt::Ref<data::HyperLabel>& HYPERLABEL() const { return hyperlabel_; }
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) { hyperlabel_ = std::move(label); }
  // A control's value by the control's name, for late-bound reads and
  // writes of names the class does not declare.
  rt::Usual no_ivar_get(rt::Symbol name) override;
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override;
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
  void on_selection_change(const gui::Event& e) override;
  void on_mouse_down(const gui::Event& e) override;

 private:
  int icon_ = 0;
  rt::Usual help_display_;
  bool modal_dialog_ = false;
  rt::Ref<data::HyperLabel> hyperlabel_;
};

class TBDATADIALOG : public Window {
 public:
  // `modal` (the default): SHOW returns when the dialog has closed. A
  // data dialog built modeless is shown and left open.
  explicit TBDATADIALOG(bool modal = true);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void PREINIT(rt::Ref<Window> owner) override;
  void POSTINIT() override;
  virtual void ACTIVATE();
  // Shows the dialog: modal ones return when closed. Show state 3 centres
  // the dialog on its owner (the screen without one) first; 0 and any
  // other state show it where it is. Nothing happens once it is closing.
  void SHOW() override { SHOW(0); }
  void SHOW(int show_state);
  bool MODAL() const { return modal_dialog_; }
  void set_modal_dialog(bool on) { modal_dialog_ = on; }
  bool SHOWINCENTER();
  bool ENABLE();
  bool DISABLE();
  // The selection of a list or combo box changed, and a list box was
  // clicked; nothing in the base. A push button's click runs the method
  // named like the button on the dialog or an owner (run_button_by_name).
  virtual void LISTBOXSELECT(const gui::Event& e) {}
  virtual void LISTBOXCLICK(const gui::Event& e) {}
  // Attaches a data server (the dialog's SERVER).
  bool USE(rt::Ref<rt::Object> server);
  rt::Object* SERVER() const { return server_.get(); }
  const rt::Ref<data::HyperLabel>& HYPERLABEL() const { return hyperlabel_; }
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) { hyperlabel_ = std::move(label); }
  // The system menu (and with it the close box) on or off.
  void ENABLESYSTEMMENU(bool on);
  bool system_menu() const { return system_menu_; }
  bool VIEWAS(rt::Symbol view) { return view == rt::Symbol("FORMVIEW"); }
  rt::Usual no_ivar_get(rt::Symbol name) override;
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override;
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
  void on_button_click(Control& c) override;
  void on_selection_change(const gui::Event& e) override;
  void on_mouse_down(const gui::Event& e) override;

 private:
  bool modal_dialog_ = true;
  bool system_menu_ = true;
  rt::Ref<rt::Object> server_;
  rt::Ref<data::HyperLabel> hyperlabel_;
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
