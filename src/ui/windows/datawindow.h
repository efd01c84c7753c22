// The data window: base of the entry forms, browse tables and most other
// child windows of the shell. It sits on the window model's Window, which
// already keeps the life cycle, the tab order, focus moves and the
// validation steps (the framework's "TBValid_" / "TBWhen_" protocol, see
// fieldrules.h); this class adds
//
//  - its own lists of data and non-data controls,
//  - the guards that keep edit and focus events quiet while the window is
//    being built, is hidden or is closing,
//  - the wait pointer on the owner while the window is being built,
//  - dialog mode: a data window owned by a dialog runs modally under that
//    dialog's own owner,
//  - the toolbar row of push buttons along its bottom edge,
//  - centring, modality among siblings, the resizable border, scrolling.
//
// Positions are pixels in the owner's canvas, origin at its lower-left
// corner, y growing upward.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/fieldspec.h"
#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

using gui::Control;
using gui::Dimension;
using gui::Point;
using gui::Window;

// Framework-wide services the shell fills in at start. Each is optional:
// when empty the framework does without it (tests install what they watch).
struct FrameworkServices {
  // The shell window, when it exists. The framework sets its CURRENTWINDOW
  // assign and sends it SETAPPCOLOR / RESTORESYSTEMCOLOR when it has them.
  std::function<rt::Object*()> main_window;
  // Starts the calculator (Alt+F1 in dialogs). Unset: util::CALCDISPLAY.
  std::function<void()> calculator;
  // The help display that windows without one take over.
  std::function<rt::Usual()> help_display;
  // The canvas area of the screen, for windows without owner. Unset:
  // util::FULLWINSIZE.
  std::function<Dimension()> screen_size;
};
FrameworkServices& framework_services();
// The screen area that windows without owner are centred on: the service's,
// else util::FULLWINSIZE (the host's screen when no screen service is
// installed).
Dimension screen_area();
// Controls that hold a value the user edits (the data controls of a window).
bool is_data_kind(gui::ControlKind k);
// A point of `w`'s canvas on the screen (both with the origin at the
// lower-left): a window of its own stands on the screen at its origin; a
// child window of the shell, and a tab page, lie inside the window that
// holds them.
Point on_screen(const Window& w, Point p);
// Registers the framework's window, menu and picture classes for creation
// by name.
void register_framework_classes();

// The resource number of the program's icon, given to every window.
inline constexpr int kProgramIcon = 5001;
// Every toolbar button carries this control id; buttons are told apart by name.
inline constexpr int kToolbarButtonId = 6000;

// The data window running in dialog mode that is active, whose keys get the
// dialog's keyboard navigation; null when none.
Window* application_dialog_window();

// A push button of a data window or data dialog was clicked: the method
// named like the button runs on the window, else on the nearest owner that
// has it; else, when a window class has that name, a window of it is built
// with `w` as owner and shown. A name that none of them knows does nothing.
// Answers whether anything ran.
bool run_button_by_name(Window& w, rt::Symbol name);

// Argument helpers of the framework's late-bound class tables.
namespace late {
rt::Usual object_usual(rt::Object* o);
rt::Ref<rt::Object> object_arg(const rt::Usual& v);
bool logic_arg(const rt::Usual& v);  // nil counts as TRUE
unsigned modifiers_arg(const rt::Usual& v);
rt::Ref<data::HyperLabel> label_arg(const rt::Usual& v);
}  // namespace late

// The services every framework window offers by name besides the model's:
// OWNER, ISVISIBLE, the value of a control read or written by the
// control's name, the hyperlabel, the frame switches. The three bases keep
// one of these each.
struct WindowExtras {
  rt::Ref<data::HyperLabel> hyperlabel;
  rt::Ref<rt::Object> server;          // attached by USE
  rt::Ref<rt::Object> pending_server;  // USE before the first show in dialog mode
  bool system_menu = true;
  rt::Symbol view = rt::Symbol("FORMVIEW");
};

// A push button of the toolbar row. Its class is one of the push-button kinds
// the row may be asked for (TBPUSHBUTTON, TBPUSHBUTTONNOVALIDATION or a
// caller's own), kept by name; a no-validation button runs its command on
// the mouse press, before the field being left is checked.
class ToolbarButton : public Control {
 public:
  ToolbarButton(rt::Symbol name, std::string_view caption, rt::Symbol button_class);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Symbol button_class() const { return button_class_; }
  bool runs_on_press() const;
  int control_id() const { return kToolbarButtonId; }
  // Window styles: child, flat, and tab stop when Tab stops at the button.
  std::uint32_t style() const { return style_; }
  // The hyperlabel's help context (the tooltip text).
  const std::string& help_context() const { return help_context_; }
  // The picture shown in place of the caption, when any (the close mark of a
  // window without a toolbar row).
  const rt::Usual& image() const { return image_; }

 private:
  friend class TBDATAWINDOW;
  rt::Symbol button_class_;
  std::uint32_t style_ = 0;
  std::string help_context_;
  rt::Usual image_;
  bool ran_on_press_ = false;  // the click that ends this press is not run again
};

class TBDATAWINDOW : public Window {
 public:
  TBDATAWINDOW();
  ~TBDATAWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- life cycle --------------------------------------------------------
  void PREINIT(rt::Ref<Window> owner) override;
  void POSTINIT() override;
  void SHOW() override;
  // In dialog mode: runs the window modally under its owner; returns it.
  TBDATAWINDOW& SHOWDIALOG();
  Point ORIGINASDIALOG() const;
  // The window became the active one (the model's activation runs it).
  virtual void ACTIVATE();
  void HIDE() override;
  // Gives the owner the arrow pointer back, then closes through QUERYCLOSE.
  bool CLOSE();
  bool ENDWINDOW();
  void DESTROY() override;
  // Repaint: the line above the toolbar row.
  void EXPOSE() override;

  // ---- events ------------------------------------------------------------
  // The model's own handling of a key (the focused control's, the program's
  // control rules, Tab between the fields). Subclasses that handle keys
  // call these for the keys they leave; a subclass's key-up handling may
  // hand a key to KEYDOWN as well. Answer 0.
  int KEYDOWN(int key, unsigned modifiers);
  int KEYUP(int key, unsigned modifiers);
  // The selection of a list or combo box changed (the event names the
  // control). Nothing happens in the base; subclasses extend it.
  virtual void LISTBOXSELECT(const gui::Event& e) {}

  // ---- platform services -------------------------------------------------
  // Attaches a data server. In dialog mode before the first show the server
  // waits and is attached when the window is shown. False for no server.
  bool USE(rt::Ref<rt::Object> server);
  rt::Object* SERVER() const { return extras_.server.get(); }
  // The label whose description stands for the window.
  const rt::Ref<data::HyperLabel>& HYPERLABEL() const { return extras_.hyperlabel; }
  void HYPERLABEL(rt::Ref<data::HyperLabel> label) { extras_.hyperlabel = std::move(label); }
  Point ORIGIN() const { return origin(); }
  void ORIGIN(Point p) { set_geometry(p, size()); }
  Dimension SIZE() const { return size(); }
  void SIZE(Dimension d) { set_geometry(origin(), d); }
  bool ENABLEMAXBOX(bool on);
  void ENABLESYSTEMMENU(bool on);
  bool system_menu() const { return extras_.system_menu; }
  // Only the form view exists: FORMVIEW answers TRUE, any other view FALSE
  // and the window stays a form.
  bool VIEWAS(rt::Symbol view);
  bool ISVISIBLE() const { return visible(); }
  // A control's value by the control's name, for late-bound reads and
  // writes of names the class does not declare.
  rt::Usual no_ivar_get(rt::Symbol name) override;
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override;

  // ---- controls ----------------------------------------------------------
  // Adds a control and files it as a data or non-data control by kind.
  Control& add_control(rt::Ref<Control> c);
  // Files a control already on the window (one a template put there) as a
  // data or non-data control by kind.
  void file_control(Control& c);
  // Called for each control put on the window; return the window.
  TBDATAWINDOW& setup_data_control(Control& c);
  TBDATAWINDOW& setup_non_data_control(Control& c);
  // The data controls followed by copies of the radio-button groups; a new
  // list on every read.
  std::vector<rt::Ref<Control>> ALLCONTROLS() const;
  bool DATAAWARE() const { return LDATAAWARE; }
  bool ENABLEDISABLEEDITCONTROLS(bool enable);
  // Moves values between the data-aware controls and the server's fields
  // (late bound: FIELDPOS, FIELDGET, FIELDPUT, COMMIT).
  TBDATAWINDOW& LOADUNLOADDATA(rt::Object& server, bool load, bool tooltips = false);
  const std::vector<rt::Ref<Control>>& data_aware_controls() const { return data_aware_; }
  const std::vector<rt::Ref<Control>>& radio_groups() const { return radio_groups_; }

  // ---- edit-event guards -------------------------------------------------
  bool EDITCHANGEISDISABLE() const { return edit_change_disabled(); }
  bool EDITFOCUSCHANGEISDISABLE() const { return edit_change_disabled(); }
  TBDATAWINDOW& STOPEDITCHANGE();
  TBDATAWINDOW& STARTEDITCHANGE();

  // ---- validation --------------------------------------------------------
  void LASTCONTROLVALIDATION(Control& c, bool got_focus, rt::Object& validator);
  bool LASTCONTROLOK() const { return last_control_ok(); }
  void LASTCONTROLOK(bool ok) { set_last_control_ok(ok); }
  rt::Symbol LASTINVALIDCONTROL() const { return last_invalid_control(); }
  void LASTINVALIDCONTROL(rt::Symbol s) { set_last_invalid_control(s); }
  Control* NEXTCONTROL() const { return next_control(); }
  void NEXTCONTROL(Control* c) { set_next_control(c); }
  bool ADDCHECKINGCONTROL(Control& c);
  bool ENABLECHECKINGCONTROLS(rt::Object& validator);
  // The entry form's first date field (validated by FIRSTDATEVALIDATION).
  Control* OFIRSTDATECONTROL() const { return first_date_control_.get(); }
  void OFIRSTDATECONTROL(Control* c);

  // ---- focus memory ------------------------------------------------------
  Control* LASTFOCUS() const { return last_focus_override_ ? last_focus_override_.get() : last_focus(); }
  void LASTFOCUS(Control* c) { last_focus_override_ = rt::Ref<Control>(c); }
  // A control lost the focus: remember it (an empty grid is not remembered).
  void CONTROLFOCUSCHANGE(Control& lost);

  // ---- window services ---------------------------------------------------
  TBDATAWINDOW& CHANGEPOINTER(bool wait, Window* window = nullptr);
  void STATUSMESSAGE(const rt::Usual& text, const rt::Usual& type = rt::Usual());
  // The window's menu; set only when the window has an owner.
  const rt::Usual& MENU() const { return menu_; }
  virtual rt::Usual MENU(const rt::Usual& menu);
  TBDATAWINDOW& SETMODAL(bool modal);
  TBDATAWINDOW& SETRESIZEABLE(const rt::Usual& resizable);
  void ENABLEBORDER(int kind);
  bool SHOWINCENTER();
  bool ENABLE();
  bool UPDATESCROLLPOS(int delta, rt::Symbol bar = rt::Symbol("VSCR"));
  virtual bool TBPRINT() { return true; }
  bool ASDIALOG() const { return as_dialog_; }
  // How the window was last shown: 3 maximised, 0 the default show.
  int show_state() const { return show_state_; }

  // Frame state (what the renderer draws).
  int border_kind() const { return border_kind_; }
  bool max_box() const { return max_box_; }
  bool caption_style() const { return caption_style_; }
  bool modal_frame() const { return modal_frame_; }
  int icon() const { return icon_; }
  const rt::Usual& help_display() const { return help_display_; }
  void set_help_display(rt::Usual h) { help_display_ = std::move(h); }
  // The scrolling form frame: range of each bar and the surface's origin.
  struct ScrollBar {
    int position = 0;
    int minimum = 0;
    int maximum = 0;
  };
  bool allow_scroll() const { return allow_scroll_; }
  ScrollBar& scroll_bar(bool horizontal) { return horizontal ? hscroll_ : vscroll_; }
  Point surface_origin() const { return surface_origin_; }
  void set_has_form_frame(bool on) { has_form_frame_ = on; }

  // ---- toolbar row -------------------------------------------------------
  // `kind`: TRUE no-validation button, FALSE or nil plain, a symbol names
  // the class. The image is accepted and not shown.
  bool TBTOOLBARADD(std::string_view caption, rt::Symbol name,
                    const rt::Usual& tooltip = rt::Usual(), const rt::Usual& image = rt::Usual(),
                    const rt::Usual& tab_stop = rt::Usual(), const rt::Usual& kind = rt::Usual());
  bool TBTOOLBARADDGAP();
  bool TBTOOLBARSHOW();
  // The width the laid-out row needs: its buttons, each as wide as the row's
  // width or its caption, its gaps and the margin either side.
  int toolbar_row_width() const;
  bool TBTOOLBARDESTROY();
  bool TBTOOLBARENABLE(rt::Symbol name);
  bool TBTOOLBARDISABLE(rt::Symbol name);
  bool TBTOOLBARISACTIVE(rt::Symbol name) const;
  bool TBTOOLBARSETFOCUS(rt::Symbol name);
  std::string TBTOOLBARCAPTION(rt::Symbol name) const;
  ToolbarButton* TBTOOLBARCONTROL(rt::Symbol name) const;
  bool ADDMISSINGTB();
  bool ADDTRANSQRYTB(std::string_view prefix);
  // The separator line drawn by EXPOSE: y and width; empty when none.
  struct Separator {
    int y = 0;
    int width = 0;
  };
  const std::vector<Separator>& drawn_separators() const { return separators_; }

  // Presses a button with the mouse as a user would: the press, then the
  // click. A no-validation toolbar button runs its command on the press,
  // before the field being left is checked, and not again on the click.
  void press(Control& c);

  // ---- instance variables ------------------------------------------------
  bool LDATAAWARE = false;
  std::vector<rt::Ref<Control>> ACONTROLSDATA;
  std::vector<rt::Ref<Control>> ACONTROLSNONDATA;
  // Toolbar entries; an empty entry stands for a gap.
  std::vector<rt::Ref<ToolbarButton>> ATBBUTTONS;
  std::vector<bool> ATBACTIVE;
  std::uint32_t NTBBUTTONS = 0;
  std::uint32_t NTBGAPS = 0;
  std::uint32_t TBTBWIDTH = 45;
  std::uint32_t TBTBHEIGHT = 20;  // 0: no toolbar row
  std::uint32_t TBTBGAPSIZE = 8;
  std::uint32_t NCHECKINGCONTROLS = 0;

  bool LWINDOWHIDDEN() const { return hidden(); }
  bool LCLOSING() const { return closing(); }

 protected:
  void on_focus_lost(Control& c) override;
  void on_button_click(Control& c) override;
  void on_mouse_down(const gui::Event& e) override;
  void on_activate(const gui::Event& e) override;
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;
  void on_selection_change(const gui::Event& e) override;

 private:
  // A row button's width: `width`, or what its caption needs when more.
  int button_width(const ToolbarButton& b, int width) const;

  WindowExtras extras_;
  rt::Ref<Window> dialog_owner_;
  rt::Ref<Control> first_date_control_;
  rt::Ref<Control> last_focus_override_;
  std::vector<rt::Ref<Control>> data_aware_;
  std::vector<rt::Ref<Control>> radio_groups_;
  std::vector<Separator> separators_;
  rt::Usual menu_;
  rt::Usual help_display_;
  bool as_dialog_ = false;
  // Tells the model's frame what the switches above say.
  void show_frame();
  int border_kind_ = 1;
  bool max_box_ = true;
  bool caption_style_ = true;
  bool modal_frame_ = false;
  int icon_ = 0;
  int show_state_ = 0;
  bool allow_scroll_ = false;
  bool has_form_frame_ = true;
  ScrollBar hscroll_;
  ScrollBar vscroll_;
  Point surface_origin_;
};

}  // namespace quim::ui
