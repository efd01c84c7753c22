// The toolkit-neutral window model: windows and their controls as run-time
// objects (created by class name, methods sent by name), the life cycle, the
// tab order, focus moves and field validation on focus loss. Renderers draw
// what this model holds; they decide nothing about focus or validation.
//
// Positions and sizes are pixels in the owner's canvas, origin at its
// lower-left corner, y growing upward.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/event.h"
#include "platform/runtime/object.h"

namespace quim::gui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Dimension {
  int width = 0;
  int height = 0;
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

class Window;
class Menu;
class Toolbar;

// What changed in the model, for a renderer that mirrors it.
enum class ChangeKind {
  ControlAdded,
  ControlRemoved,
  Value,
  Caption,
  Enabled,
  Visible,
  Geometry,
  Focus,
  Items,  // list items, tab pages, tree nodes, grid columns or rows, progress
  Menu,   // the window's menu bar, a menu item's state or caption
  Toolbar,
  WindowCaption,
  WindowGeometry,
  WindowVisible,
  WindowEnabled,
  Destroyed,
  Children,  // a child window joined or left a shell
  Backdrop,  // what a shell paints behind its children changed
};

struct Change {
  ChangeKind kind;
  Window* window = nullptr;
  Control* control = nullptr;  // the control concerned; null for window changes
};

// Told of every change of one window's model, so a view resyncs without
// polling. Observers are not owned; one removes itself before it dies.
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void model_changed(const Change& c) = 0;
};

enum class ControlKind {
  FixedText,
  Edit,
  MultiLineEdit,
  ButtonEdit,
  ComboBox,
  ListBox,
  CheckBox,
  RadioButton,
  RadioGroup,
  PushButton,
  GroupBox,
  TabControl,
  TreeView,
  ListView,
  RichEdit,
  ProgressBar,
  Grid,
  PageCanvas,
};

// How a window appears: a shell frame, a child data window inside a shell, a
// dialog (modal when run through show_modal, modeless otherwise), a pop-up
// with a caption, or a borderless pop-up (drop-down lists, splash panels).
enum class WindowKind { Child, Shell, Dialog, Popup, BorderlessPopup };

// What a window's frame shows, as the program switches it: a caption bar,
// a border, the system menu with the close box, and the minimise and
// maximise boxes (ordinary windows only). Every part shows unless
// switched off; a window without border has no caption bar either.
struct FrameStyle {
  bool caption = true;
  bool border = true;
  bool system_menu = true;
  bool min_box = true;
  bool max_box = true;
  friend bool operator==(const FrameStyle&, const FrameStyle&) = default;
};

// The font a control asks to be drawn in: face name, point size and style.
// An empty face or a size of 0 keeps the renderer's default for that part;
// a face the machine lacks is replaced by the renderer's nearest one (a
// fixed-pitch face by a fixed-pitch one).
struct Font {
  std::string face;
  int point_size = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// How a control places its text across its width. Default leaves it to
// the kind of control (edits and fixed texts left, buttons centred).
enum class TextAlignment { Default, Left, Right, Centre };

// How a control follows its window when the window is resized (by the user,
// or fitted to the screen: Window::resize). 0: it keeps its place and size,
// seen from the window's top edge. The proportional code: its edges move in
// proportion to the window's width and height, so it grows and moves with
// the window. Other codes act as 0. A window the program places at a new
// size (set_geometry) lays its controls out itself: they keep their place
// seen from the top edge whatever their code.
inline constexpr int kOwnerAlignNone = 0;
inline constexpr int kOwnerAlignProportional = 0xFF80;

// A colour as red, green and blue.
struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// One entry of a list box or combo box: its text and the value it stands for.
struct ListItem {
  std::string text;
  rt::Usual value;
};

class Control : public rt::Object {
 public:
  Control(ControlKind kind, std::string_view name, std::string_view caption = {});
  ~Control() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  ControlKind kind() const { return kind_; }
  rt::Symbol name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view c);
  const rt::Usual& value() const { return value_; }
  // Stores a value the program assigns; text the user was typing gives way
  // to the value's own text.
  void set_value(rt::Usual v);
  // The text the user is typing into the control, shown as typed (a date
  // or number half entered) until the focus leaves the control or the
  // program assigns a value; none while the value's own text is shown.
  const std::optional<std::string>& typed_text() const { return typed_; }
  // Ends the typing: the value's own text is shown again.
  void end_typing();
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool visible() const { return visible_; }
  void set_visible(bool on);
  // The failure text of the control's own field-spec check; empty when its
  // value passes.
  const std::string& status() const { return status_; }
  void set_status(std::string_view s) { status_ = s; }
  Point origin() const { return origin_; }
  Dimension size() const { return size_; }
  void set_geometry(Point o, Dimension s);
  const std::string& tooltip() const { return tooltip_; }
  void set_tooltip(std::string_view t) { tooltip_ = t; }
  // The help or status text of the control's hyperlabel.
  const std::string& description() const { return description_; }
  void set_description(std::string_view d) { description_ = d; }
  // Whether Tab stops at the control (push buttons of a toolbar row may not).
  bool tab_stop() const { return tab_stop_; }
  void set_tab_stop(bool on) { tab_stop_ = on; }
  // The push button that Enter presses when the control with the focus
  // leaves the key, and the one that Esc presses.
  bool default_button() const { return default_button_; }
  void set_default_button(bool on) { default_button_ = on; }
  bool cancel_button() const { return cancel_button_; }
  void set_cancel_button(bool on) { cancel_button_ = on; }
  // The letter marked with "&" in the caption, upper-cased ("E&xit" gives
  // 'X'; "&&" is a plain ampersand); 0 when there is none.
  char mnemonic() const;
  // A masked entry: the text typed is shown as placeholder marks.
  bool password() const { return password_; }
  void set_password(bool on);
  // Letters typed into the control become capitals.
  bool upper_case() const { return upper_case_; }
  void set_upper_case(bool on) { upper_case_ = on; }
  // A multi-line edit breaks long lines at its width unless told not to;
  // text laid out in fixed columns then scrolls sideways instead.
  bool word_wrap() const { return word_wrap_; }
  void set_word_wrap(bool on) { word_wrap_ = on; }
  // A combo box is a drop-down list unless made editable: the user picks
  // one of its items and types nothing, and the box shows the picked
  // item's text while its value is the item's value.
  bool editable() const { return editable_; }
  void set_editable(bool on);
  // The name of the picture a push button shows (see bitmap_provider);
  // empty: its caption only.
  const std::string& bitmap() const { return bitmap_; }
  void set_bitmap(std::string_view name);
  // The font the control's text is drawn in; none: the window's own.
  // Changes are reported as caption changes (the text looks different).
  const std::optional<Font>& font() const { return font_; }
  void set_font(std::optional<Font> f);
  TextAlignment alignment() const { return alignment_; }
  void set_alignment(TextAlignment a);
  // The colour the control's area is filled with and the colour of its
  // text; none: the look of the window it sits in. Reported as caption
  // changes, like the font.
  const std::optional<Colour>& background_colour() const { return background_colour_; }
  void set_background_colour(std::optional<Colour> c);
  // How the control follows its window's size (kOwnerAlign...).
  int owner_alignment() const { return owner_alignment_; }
  void set_owner_alignment(int code) { owner_alignment_ = code; }
  const std::optional<Colour>& text_colour() const { return text_colour_; }
  void set_text_colour(std::optional<Colour> c);

  // The caret or text selection the program asks an edit to show: from
  // `start` to `end` in characters (equal: the caret alone, there). Each
  // request counts up `serial`, so a renderer applies every request once,
  // after its own handling of the event that led to it; 0: none yet.
  struct SelectionRequest {
    int start = 0;
    int end = 0;
    unsigned serial = 0;
  };
  const SelectionRequest& selection_request() const { return selection_request_; }
  void request_selection(int start, int end);

  // Items of a list box or combo box, and the selected one (0-based, -1 none).
  const std::vector<ListItem>& items() const { return items_; }
  void add_item(std::string_view text, rt::Usual value = {});
  void clear_items();
  int selection() const { return selection_; }
  // Selects an item; a list box's value becomes the item's value (its text
  // when it has none). Out-of-range indexes select nothing. Tab controls,
  // list views and tree views select their own pages, rows or nodes.
  virtual void set_selection(int index);

  // The menu shown on a right-click over the control; its commands go to
  // the control's window.
  const rt::Ref<Menu>& context_menu() const { return context_menu_; }
  void set_context_menu(rt::Ref<Menu> m);

  // Fixed texts and group boxes never take the focus.
  bool can_take_focus() const;
  Window* owner() const { return owner_; }

  // Key handling of the control itself, after the window has seen the key;
  // true when the control used it (grids move their current cell).
  virtual bool handle_key(const Event&) { return false; }
  // The control's size or position changed (grids show more or fewer rows).
  virtual void geometry_changed() {}
  // The window holding the control is being destroyed; controls that own
  // windows of their own (tab pages) destroy them here.
  virtual void owner_destroyed() {}
  // Text the user typed into the control: edits with a field spec turn it
  // into a value of their type; the default stores the text itself.
  virtual void take_typed_text(std::string_view text);
  // The fixed shape of what is typed into an edit, one character a place:
  // '9' takes a digit, 'X' any character, and anything else is a mark that
  // stands where it is ("99/99/99"). Typing fills the places in turn and
  // steps over the marks. Empty: the text is typed freely.
  virtual std::string entry_mask() const { return {}; }
  // True (once) when the control has already acted on the mouse press that
  // this click ends: the click then neither moves the focus nor runs again.
  virtual bool consume_click() { return false; }

 protected:
  // Tells the owning window's observers of a change to this control.
  void changed(ChangeKind k);
  void store_selection(int index) { selection_ = index; }
  // Stores what the user typed: the text as typed, shown until the typing
  // ends, and the value it stands for.
  void store_typed(std::string_view text, rt::Usual value);

 private:
  friend class Window;
  ControlKind kind_;
  rt::Symbol name_;
  std::string caption_;
  rt::Usual value_;
  std::optional<std::string> typed_;
  bool enabled_ = true;
  bool visible_ = true;
  std::string status_;
  Point origin_;
  Dimension size_;
  std::string tooltip_;
  std::string description_;
  bool tab_stop_ = true;
  bool default_button_ = false;
  bool cancel_button_ = false;
  bool password_ = false;
  bool upper_case_ = false;
  bool word_wrap_ = true;
  bool editable_ = false;
  std::string bitmap_;
  std::optional<Font> font_;
  TextAlignment alignment_ = TextAlignment::Default;
  int owner_alignment_ = kOwnerAlignNone;
  std::optional<Colour> background_colour_;
  std::optional<Colour> text_colour_;
  std::vector<ListItem> items_;
  int selection_ = -1;
  SelectionRequest selection_request_;
  rt::Ref<Menu> context_menu_;
  Window* owner_ = nullptr;  // cleared when the window is destroyed
};

// A reference to a window that does not keep it alive: lock() answers the
// window while it exists and is not destroyed, else null. Timers and
// posted work hold these.
class WeakWindow {
 public:
  WeakWindow() = default;
  explicit WeakWindow(const Window* w);
  Window* lock() const;
  bool expired() const { return lock() == nullptr; }
  // The window while the object exists, destroyed or not; null after.
  Window* peek() const;

 private:
  std::weak_ptr<Window*> life_;
};

// Rules the program lays over every control of every window: Enter moving
// on as Tab does, arrow keys between fields, fields skipped going forward,
// focus marks and mouse rules. A window asks them after its own handling of
// a key (and after the control's handle_key), after each focus move and
// after each mouse press. None is installed unless the program installs one.
class ControlRules {
 public:
  virtual ~ControlRules() = default;
  // True when the rule took the key: the window's own Tab move is skipped.
  virtual bool key_down(Window& w, Control& c, const Event& e) = 0;
  virtual void key_up(Window& w, Control& c, const Event& e) = 0;
  virtual void focus_changed(Window& w, Control& c, bool gained) = 0;
  // Whether the focus may leave `c` for another control. A control whose
  // text stands for no value of its kind refuses, after telling the user;
  // it then keeps the focus and its text, and nothing else runs for the move.
  virtual bool may_leave(Window&, Control&) { return true; }
  // A press, or the second press of a double click (e.kind tells which).
  virtual void mouse_down(Window& w, Control& c, const Event& e) = 0;
};
// Installs `r` (may be null; not owned); returns the one it replaces.
ControlRules* set_control_rules(ControlRules* r);
ControlRules* control_rules();

// How the window framework above checks a field when the focus leaves it,
// and which of a window's checking controls it wants enabled. The model runs
// the protocol (who is checked when, where the focus goes after a refusal);
// the framework says what a check is. None installed: no field is checked,
// every value is accepted, and checking controls keep their state.
class FieldRules {
 public:
  enum class Check {
    None,    // nothing checks this field: its value is accepted
    Own,     // the control checks itself and keeps the focus where it wants it
    Window,  // the window's validator checks it; a refusal brings the focus back
  };
  virtual ~FieldRules() = default;
  // The check for `c` leaving the focus; `validator` is the window's
  // validating object, `first_date` tells that `c` is its first date field.
  virtual Check check_of(Control& c, rt::Object& validator, bool first_date) = 0;
  // Runs the check `k` (never None); true when the value is accepted.
  virtual bool run(Check k, Control& c, rt::Object& validator, bool first_date) = 0;
  // Whether the checking control `c` should be enabled now.
  virtual bool wanted_enabled(Control& c, rt::Object& validator) = 0;
};
// Installs `r` (may be null; not owned); returns the one it replaces.
FieldRules* set_field_rules(FieldRules* r);
FieldRules* field_rules();

class Window : public rt::Object {
 public:
  Window();
  ~Window() override;
  friend class WeakWindow;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds a window: PREINIT, INIT, POSTINIT in that order.
  static void construct(Window& w, rt::Ref<Window> owner);
  // Creates a window by class name and builds it; empty when no such class.
  static rt::Ref<Window> create(rt::Symbol class_name, rt::Ref<Window> owner);
  // How create() builds a window of this class: as construct() does. A
  // class whose build takes further arguments builds itself here with the
  // defaults those arguments take.
  virtual void construct_by_name(rt::Ref<Window> owner);

  // Life cycle. Subclasses override and call the base.
  virtual void PREINIT(rt::Ref<Window> owner);
  virtual void INIT() {}  // subclasses add their controls here
  virtual void POSTINIT() {}
  virtual void SHOW();
  virtual void HIDE();
  virtual void EXPOSE() {}
  // TRUE when the window may close; the default asks nothing.
  virtual bool QUERYCLOSE() { return true; }
  // Asks QUERYCLOSE and destroys the window when it agrees; returns whether
  // it closed.
  bool CLOSE();
  virtual void DESTROY();
  // Runs the window modally through the host; returns its result.
  rt::Usual show_modal();
  // Ends a dialog with a result: stored for show_modal, then the window is
  // destroyed.
  void end_dialog(rt::Usual result = {});
  const rt::Usual& result() const { return result_; }
  void set_result(rt::Usual r) { result_ = std::move(r); }
  // True while the window runs through show_modal.
  bool modal() const { return modal_; }

  // The kind is set before the window is built: a child window whose owner
  // is a shell joins the shell's children in PREINIT.
  WindowKind window_kind() const { return kind_; }
  void set_window_kind(WindowKind k) { kind_ = k; }
  bool is_dialog() const { return kind_ == WindowKind::Dialog; }
  // A window drawn inside a control of another (a tab page): hosts never
  // show it as a window of its own.
  bool embedded() const { return embedded_; }
  const FrameStyle& frame_style() const { return frame_style_; }
  void set_frame_style(const FrameStyle& f);
  void set_embedded(bool on) { embedded_ = on; }
  WeakWindow weak() const { return WeakWindow(this); }

  // Activation: the window became (or stopped being) the active one. The
  // control that had the focus last gets it back on activation.
  void activate();
  void deactivate();
  bool active() const { return active_; }
  // The window was resized (by the user, or fitted to the screen): its
  // controls follow as their owner alignment says; a Resize event follows.
  void resize(Dimension s);

  const rt::Ref<Window>& owner() const { return owner_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view c);
  Point origin() const { return origin_; }
  Dimension size() const { return size_; }
  void set_geometry(Point o, Dimension s);
  // True once the window was put somewhere: its origin set to another
  // place than the one it had. A dialog never placed opens centred on its
  // owner (or the screen); one placed stays where it was put.
  bool placed() const { return placed_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // The font the window's controls are drawn in unless they have their own
  // (a template's font); none: the renderer's default.
  const std::optional<Font>& font() const { return font_; }
  void set_font(std::optional<Font> f);
  bool visible() const { return !window_hidden_ && !destroyed_; }
  bool hidden() const { return window_hidden_; }
  bool closing() const { return closing_; }
  bool destroyed() const { return destroyed_; }

  // Controls in tab order.
  Control& add_control(rt::Ref<Control> c);
  // Takes a control off the window; false when it is not there.
  bool remove_control(Control& c);
  const std::vector<rt::Ref<Control>>& controls() const { return controls_; }
  // Moves `c` in the tab order to directly after `after` (to the front when
  // null); false when either is not on the window.
  bool move_control_after(Control& c, Control* after);
  Control* control(rt::Symbol name) const;
  Control& control_or_throw(rt::Symbol name) const;

  // Focus.
  Control* focused() const { return focus_; }
  // The push button Enter presses when no button has the focus: the one
  // marked default, shown and enabled; null when there is none.
  Control* default_button() const;
  // Moves the focus; the control losing it gets FocusLost, then (unless the
  // focus was moved elsewhere meanwhile) the new one gets FocusGained.
  void set_focus(Control* c);
  void focus_next();
  void focus_previous();
  // The control Tab (dir +1) or Shift+Tab (-1) reaches from `from` (null:
  // from before the first control): visible, enabled, a tab stop, a radio
  // group entered at its checked button and left as a whole; wrapping
  // round. Null when no control qualifies but `from` itself.
  Control* tab_target(const Control* from, int dir) const;

  // Menus. The menu bar and the window's context menu send their commands
  // to this window.
  const rt::Ref<Menu>& menu() const { return menu_; }
  void set_menu(rt::Ref<Menu> m);
  // A window that is not the shell's draws its own menu bar only when it
  // asks to: across its width, this many pixels below the top of its
  // client area (the controls above it are laid out to leave the room).
  // -1, the default: the menu goes to the shell's bar as before.
  int menu_bar_top() const { return menu_bar_top_; }
  void set_menu_bar_top(int pixels);
  const rt::Ref<Menu>& context_menu() const { return context_menu_; }
  void set_context_menu(rt::Ref<Menu> m);
  // The menu a right-click over `c` shows: the control's own, else the
  // window's; null when there is none.
  Menu* context_menu_for(Control* c) const;
  // The platform toolbar of the window, when it has one.
  const rt::Ref<Toolbar>& toolbar() const { return toolbar_; }
  void set_toolbar(rt::Ref<Toolbar> t);
  // Runs a command chosen from a menu or toolbar: a MenuCommand event, whose
  // default handling runs the window's method of that name. Returns whether
  // a handler took it.
  bool command(rt::Symbol name, int id = 0);

  // Events. Each dispatch drains the posted work afterwards.
  void dispatch(const Event& e);
  // Answers whether the model used the key (a handler took it or it moved
  // the focus or closed the window); a renderer passes on only keys it did
  // not use.
  bool key_down(int key, unsigned modifiers = ModNone);
  // Marks the key being handled as used; key handlers that act on a key
  // call it.
  void use_key() { key_used_ = true; }
  void key_up(int key, unsigned modifiers = ModNone);
  // A typed character, as a Char event to the focused control.
  void key_char(char c, unsigned modifiers = ModNone);
  void mouse_down(Control* c, int x, int y, MouseButton b = MouseButton::Left, unsigned modifiers = ModNone);
  // The second press of a double click: a MouseDoubleClick event, which
  // the control rules hear of as they hear of a press.
  void mouse_double_click(Control* c, int x, int y, MouseButton b = MouseButton::Left, unsigned modifiers = ModNone);
  // Selects item `index` of a list, combo, tab control, tree or list view
  // as the user would, with a SelectionChange event.
  void select(Control& c, int index);
  // Puts text into an edit as typing would: focus to the control, the value,
  // then an edit-change event.
  void type_text(Control& c, std::string_view text);
  void click(Control& c);

  // Work to run after the current event; dropped when the window is destroyed.
  void post(std::function<void()> work);
  void drain_posted();
  std::size_t posted_count() const { return posted_.size(); }

  // Event guards.
  bool edit_change_disabled() const { return closing_ || window_hidden_ || edit_change_stopped_; }
  void stop_edit_change() { edit_change_stopped_ = true; }
  void start_edit_change() { edit_change_stopped_ = false; }

  // Field validation when the focus leaves `c`, with `validator` answering
  // the checks of the installed FieldRules.
  void last_control_validation(Control& c, rt::Object& validator);
  bool last_control_ok() const { return last_control_ok_; }
  void set_last_control_ok(bool ok);
  rt::Symbol last_invalid_control() const { return last_invalid_; }
  // Whether the control with the focus may be left now; a refusal has told
  // the user. Commands that read the fields without moving the focus (keys
  // that press a button) ask first.
  bool focus_may_leave();
  void set_last_invalid_control(rt::Symbol s) { last_invalid_ = s; }
  Control* next_control() const { return next_control_.get(); }
  void set_next_control(Control* c) { next_control_ = rt::Ref<Control>(c); }
  void set_first_date_control(Control* c) { first_date_ = rt::Ref<Control>(c); }
  // The object whose methods validate this window's fields (the window
  // itself unless set).
  rt::Object& validator() { return validator_ ? *validator_ : *this; }
  void set_validator(rt::Object* v) { validator_ = v; }

  // Controls enabled as the installed FieldRules want them.
  void add_checking_control(Control& c);
  void enable_checking_controls(rt::Object& validator);

  // The control that lost the focus or was clicked last, given the focus
  // back when the window is activated again.
  Control* last_focus() const { return last_focus_.get(); }

  // Status-bar text through the host; nothing without an owner.
  void status_message(std::string_view text);

  // Observers of the model (renderers); not owned.
  void add_observer(WindowObserver* o);
  void remove_observer(WindowObserver* o);
  // Tells every observer of a change; controls and menus call it.
  void notify(ChangeKind k, Control* c = nullptr);

 protected:
  // Handlers; the defaults give the model's behaviour.
  virtual void on_focus_lost(Control& c);
  virtual void on_focus_gained(Control&) {}
  virtual void on_key_down(const Event& e);
  virtual void on_edit_change(Control&) {}
  // Runs the window's method named like the button, when it has one.
  virtual void on_button_click(Control& c);
  virtual void on_key_up(const Event& e);
  virtual void on_char(const Event&) {}
  virtual void on_mouse_down(const Event&) {}
  virtual void on_selection_change(const Event&) {}
  virtual void on_cell_event(const Event&) {}
  virtual void on_activate(const Event&) {}
  virtual void on_deactivate(const Event&) {}
  virtual void on_resize(const Event&) {}
  virtual void on_timer(const Event&) {}
  // Runs the window's method named like the command, when it has one;
  // returns whether it did.
  virtual bool on_menu_command(const Event& e);

 private:
  Control* step_focus(int dir) const;
  // Moves the controls for a change of the window's size: each as its
  // owner alignment says when the window was resized, else kept where it
  // is seen from the top edge.
  void follow_size(Dimension new_size, bool resized);
  void mouse_event(EventKind kind, Control* c, int x, int y, MouseButton b, unsigned modifiers);
  // The run of radio buttons side by side in the tab order that holds the
  // control at index `i`: the indexes of its first and last button.
  std::pair<int, int> radio_run(int i) const;
  // Enter: the focused push button, else the default button, is pressed.
  bool press_default_button(Control* focused);
  // An arrow key on a radio button: the next button of its group takes
  // the focus and the choice.
  void move_in_radio_group(Control& from, int dir);
  // Alt and a letter: the button marked with it is pressed, the field
  // after a label marked with it takes the focus.
  bool press_mnemonic(int key);
  void dispatch_now(const Event& e);
  // Whether `c` refuses to be left (ControlRules::may_leave), having told
  // the user; it is then the field to put right.
  bool refuses_leaving(Control& c);
  // The focus has just been given to another control: true when `left`
  // refused to be left and has it back.
  bool leave_refused(Control& left);

  rt::Ref<Window> owner_;
  WindowKind kind_ = WindowKind::Child;
  bool active_ = false;
  bool was_left_ = false;  // deactivated at least once
  bool modal_ = false;
  bool command_taken_ = false;
  bool key_used_ = false;
  bool embedded_ = false;
  FrameStyle frame_style_;
  rt::Usual result_;
  rt::Ref<Menu> menu_;
  int menu_bar_top_ = -1;
  rt::Ref<Menu> context_menu_;
  rt::Ref<Toolbar> toolbar_;
  std::vector<WindowObserver*> observers_;
  std::shared_ptr<Window*> life_;
  std::string caption_;
  Point origin_;
  Dimension size_;
  bool enabled_ = true;
  bool placed_ = false;
  std::optional<Font> font_;
  bool window_hidden_ = true;
  bool closing_ = false;
  bool destroyed_ = false;
  bool edit_change_stopped_ = false;
  std::vector<rt::Ref<Control>> controls_;
  Control* focus_ = nullptr;
  rt::Object* validator_ = nullptr;
  bool last_control_ok_ = true;
  bool leave_refused_ = false;  // by the last move of the focus
  rt::Symbol last_invalid_;
  rt::Ref<Control> next_control_;
  rt::Ref<Control> first_date_;
  std::vector<std::pair<rt::Ref<Control>, bool>> checking_;
  std::vector<std::function<void()>> posted_;
  rt::Ref<Control> last_focus_;
};

}  // namespace quim::gui
