// Parameter windows: forms built at run time from rows.
//
// The caller creates the window, adds rows with ADDPARAM, lays the window
// out with DRAWPARAM (title, origin, call-back object, buttons, prefix,
// help context, font), shows it, and reads the values back by field name
// with GETPARAMVALUE or GETCONTROL. While the window is open it calls the
// call-back object's methods by name: prefix + "PostInit", "EditFocusChange",
// "ButtonClick", "ListBoxSelect", "CellDoubleClick", "UpdateParam",
// "Destroy" and "GlobalUniqueCheck"; a missing call-back means the default.
//
//   auto w = make_ref<PARAMETERWINDOW>();
//   Window::construct(*w, owner);
//   w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, from, spec);
//   w->DRAWPARAM("Period", {}, Usual(report));
//   if (w->SHOW({})) use(w->GETPARAMVALUE(Symbol("IDATE")));
//
// PARAMETERWINDOW is a modal dialog; PARAMETERDATAWINDOW is the same form
// on a data window, shown among the shell's windows without waiting: its
// work is done in the "UpdateParam" call-back.
#pragma once

#include <optional>
#include <string>

#include "platform/gui/host.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"

namespace quim::ui {

// What both parameter windows share: the rows, the layout, the call-backs,
// the OK and Exit buttons and the Alt keys.
class ParamWindowBase : public ParamHost {
 public:
  // ADDPARAM: row, column, caption, caption width, field symbol, field
  // width, default value, field spec, kind, extra value, extra lines, insert
  // position (0 appends), actual class, help context. True.
  bool ADDPARAM(const rt::Usual& row = {}, const rt::Usual& col = {}, const rt::Usual& caption = {},
                const rt::Usual& caption_width = {}, const rt::Usual& field = {}, const rt::Usual& field_width = {},
                const rt::Usual& default_value = {}, const rt::Usual& field_spec = {}, const rt::Usual& kind = {},
                const rt::Usual& extra = {}, const rt::Usual& extra_lines = {}, const rt::Usual& position = {},
                const rt::Usual& actual_class = {}, const rt::Usual& help_context = {});
  // Lays the window out; false when there was nothing to show (the window
  // is then closed). `buttons`: TRUE (default) OK and Exit, FALSE none, 1 or
  // 2 buttons and OK or Exit run by themselves at the first exposure.
  // `font`: TRUE the bold dialog font, a font object as given.
  bool DRAWPARAM(const rt::Usual& title = {}, const rt::Usual& origin = {}, const rt::Usual& callback = {},
                 const rt::Usual& buttons = {}, const rt::Usual& prefix = {}, const rt::Usual& help_context = {},
                 const rt::Usual& font = {});
  bool PUSHOKBUTTON();
  bool PUSHEXITBUTTON();
  // The first control of that name among the rows' controls; null when none.
  Control* GETCONTROL(rt::Symbol name) const;
  // The control's value as its row reads it; nil when there is no such control.
  rt::Usual GETPARAMVALUE(rt::Symbol name) const;
  bool SHIFTALLROWS(int count = 1);
  rt::Usual GLOBALUNIQUECHECK(const rt::Usual& number, const rt::Usual& control, const rt::Usual& flag);
  bool ISAPPENDMODE() const { return true; }
  // Valid only once DRAWPARAM has made the buttons.
  void OKBUTTONCAPTION(std::string_view caption);
  void EXITBUTTONCAPTION(std::string_view caption);
  bool RETURNVAL() const { return LRETURNVAL; }
  // The row that built a control; null when none did.
  const PARAMETERCONTROL* row_of(const Control& c) const;

  rt::Ref<rt::Object> OCALLBACKOBJECT;
  std::string CCALLBACKPREFIX;
  bool LRETURNVAL = false;
  rt::Ref<Control> OOKBUTTON;
  rt::Ref<Control> OEXITBUTTON;
  int NAUTOACTION = 0;
  int MAXROW = 0;
  int MAXCOL = 0;
  // The help context of the window's label.
  std::string HELPCONTEXT;
  // The font DRAWPARAM was given for the texts and buttons; the renderer
  // draws uses_font() controls in it. None: the template's font.
  std::optional<gui::FontChoice> FONT;
  bool uses_font(const Control& c) const;
  // FONT as the renderer draws it.
  gui::Font drawn_font() const;

  // The call-backs, by kind.
  enum Callback { EditFocusChange, ButtonClick, ListBoxSelect, CellDoubleClick, PostInit, UpdateParam, Destroy };
  bool has_callback(Callback k) const { return callbacks_[k].present; }
  rt::Symbol callback_name(Callback k) const { return callbacks_[k].name; }

 protected:
  virtual void destroy_window() = 0;
  // Steps of DRAWPARAM that differ by window: before "PostInit", and
  // before the window is fitted to the screen.
  virtual void before_post_init() {}
  virtual void before_screen_fit() {}
  rt::Usual call_back(Callback k, std::initializer_list<rt::Usual> args);
  rt::Usual self_usual();
  // Shared event handling.
  void param_button_click(Control& c);
  // True when a click on `c` belongs to the receiver alone: a push button,
  // not the window's own OK or Exit, named like one of the receiver's
  // methods. The window then runs nothing of its own for it.
  bool receiver_takes_button(const Control& c) const;
  // Alt+F1, Alt+O and Alt+X (Alt alone held); true when taken.
  bool param_alt_key(int key, unsigned modifiers);
  // A radio button clicked: it is checked, the others of its group not.
  void check_radio(Control& button);
  // Destroy call-back at most once.
  void run_destroy_callback();
  // The automatic action at the first exposure.
  void auto_action();
  // Centres the OK and Exit buttons on the window's width, as wide as
  // their captions need.
  void place_buttons();

 private:
  struct CallbackSlot {
    rt::Symbol name;
    bool present = false;
  };
  CallbackSlot callbacks_[7];
  bool destroy_called_ = false;
  std::vector<rt::Ref<Control>> fonted_;
};

class PARAMETERWINDOW : public TBDIALOGWINDOW, public ParamWindowBase {
 public:
  PARAMETERWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Makes the window visible (the host's modal run calls it).
  void SHOW() override { TBDIALOGWINDOW::SHOW(); }
  // Runs the window modally; LRETURNVAL when it has closed.
  bool SHOW(const rt::Usual& show_state);
  void EXPOSE() override;
  void DESTROY() override;
  int KEYUP(int key, unsigned modifiers) override;

  Window& param_window() override { return *this; }
  Control& put_control(rt::Ref<Control> c) override { return Window::add_control(std::move(c)); }

 protected:
  void destroy_window() override { DESTROY(); }
  void on_button_click(Control& c) override;
  void on_focus_lost(Control& c) override;
  void on_focus_gained(Control& c) override;
  void on_key_down(const gui::Event& e) override;
  void on_selection_change(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;
  void on_edit_change(Control& c) override;
};

class PARAMETERDATAWINDOW : public TBDATAWINDOW, public ParamWindowBase {
 public:
  PARAMETERDATAWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Uses a data server for the form; nil leaves it without one.
  void USE(const rt::Usual& server);
  const rt::Usual& server() const { return server_; }
  // Shows the window without waiting; its result is what "UpdateParam"
  // does later, so RETURNVAL() answers FALSE here.
  void SHOW() override;
  void EXPOSE() override;
  void DESTROY() override;
  // The lookup fields' validation and pick hooks.
  rt::Usual TBSLEVALID(const rt::Usual& text, Control& field, const rt::Usual& flag);
  rt::Usual TBSLECELLDOUBLECLICK(const rt::Usual& text, Control& field);

  Window& param_window() override { return *this; }
  Control& put_control(rt::Ref<Control> c) override { return TBDATAWINDOW::add_control(std::move(c)); }

 protected:
  void destroy_window() override { DESTROY(); }
  void before_post_init() override { ENABLEBORDER(2); }
  // The controls take the screen's font size first.
  void before_screen_fit() override;
  void on_button_click(Control& c) override;
  void on_focus_lost(Control& c) override;
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_selection_change(const gui::Event& e) override;
  void on_cell_event(const gui::Event& e) override;
  void on_edit_change(Control& c) override;

 private:
  rt::Usual server_;
};

void register_param_window_classes();

}  // namespace quim::ui
