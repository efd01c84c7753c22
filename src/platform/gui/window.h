// The toolkit-neutral window model: windows and their controls as run-time
// objects (created by class name, methods sent by name), the life cycle, the
// tab order, focus moves and field validation on focus loss. Renderers draw
// what this model holds; they decide nothing about focus or validation.
//
// Positions and sizes are pixels in the owner's canvas, origin at its
// lower-left corner, y growing upward.
#pragma once

#include <functional>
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
};

class Control : public rt::Object {
 public:
  Control(ControlKind kind, std::string_view name, std::string_view caption = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  ControlKind kind() const { return kind_; }
  rt::Symbol name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view c) { caption_ = c; }
  const rt::Usual& value() const { return value_; }
  void set_value(rt::Usual v) { value_ = std::move(v); }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool visible() const { return visible_; }
  void set_visible(bool on) { visible_ = on; }
  // The failure text of the control's own field-spec check; empty when its
  // value passes.
  const std::string& status() const { return status_; }
  void set_status(std::string_view s) { status_ = s; }
  Point origin() const { return origin_; }
  Dimension size() const { return size_; }
  void set_geometry(Point o, Dimension s) { origin_ = o, size_ = s; }

  // Fixed texts and group boxes never take the focus.
  bool can_take_focus() const;
  Window* owner() const { return owner_; }

 private:
  friend class Window;
  ControlKind kind_;
  rt::Symbol name_;
  std::string caption_;
  rt::Usual value_;
  bool enabled_ = true;
  bool visible_ = true;
  std::string status_;
  Point origin_;
  Dimension size_;
  Window* owner_ = nullptr;  // cleared when the window is destroyed
};

class Window : public rt::Object {
 public:
  Window();
  ~Window() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds a window: PREINIT, INIT, POSTINIT in that order.
  static void construct(Window& w, rt::Ref<Window> owner);
  // Creates a window by class name and builds it; empty when no such class.
  static rt::Ref<Window> create(rt::Symbol class_name, rt::Ref<Window> owner);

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

  const rt::Ref<Window>& owner() const { return owner_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view c) { caption_ = c; }
  Point origin() const { return origin_; }
  Dimension size() const { return size_; }
  void set_geometry(Point o, Dimension s) { origin_ = o, size_ = s; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool visible() const { return !window_hidden_ && !destroyed_; }
  bool hidden() const { return window_hidden_; }
  bool closing() const { return closing_; }
  bool destroyed() const { return destroyed_; }

  // Controls in tab order.
  Control& add_control(rt::Ref<Control> c);
  const std::vector<rt::Ref<Control>>& controls() const { return controls_; }
  Control* control(rt::Symbol name) const;
  Control& control_or_throw(rt::Symbol name) const;

  // Focus.
  Control* focused() const { return focus_; }
  // Moves the focus; the control losing it gets FocusLost, then (unless the
  // focus was moved elsewhere meanwhile) the new one gets FocusGained.
  void set_focus(Control* c);
  void focus_next();
  void focus_previous();

  // Events. Each dispatch drains the posted work afterwards.
  void dispatch(const Event& e);
  void key_down(int key, unsigned modifiers = ModNone);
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
  // the "TBValid_" + name methods.
  void last_control_validation(Control& c, rt::Object& validator);
  bool last_control_ok() const { return last_control_ok_; }
  void set_last_control_ok(bool ok);
  rt::Symbol last_invalid_control() const { return last_invalid_; }
  void set_last_invalid_control(rt::Symbol s) { last_invalid_ = s; }
  Control* next_control() const { return next_control_.get(); }
  void set_next_control(Control* c) { next_control_ = rt::Ref<Control>(c); }
  void set_first_date_control(Control* c) { first_date_ = rt::Ref<Control>(c); }
  // The object whose methods validate this window's fields (the window
  // itself unless set).
  rt::Object& validator() { return validator_ ? *validator_ : *this; }
  void set_validator(rt::Object* v) { validator_ = v; }

  // Controls enabled by "TBWhen_" + name methods.
  void add_checking_control(Control& c);
  void enable_checking_controls(rt::Object& validator);

  // The control that lost the focus or was clicked last, given the focus
  // back when the window is activated again.
  Control* last_focus() const { return last_focus_.get(); }

  // Status-bar text through the host; nothing without an owner.
  void status_message(std::string_view text);

 protected:
  // Handlers; the defaults give the model's behaviour.
  virtual void on_focus_lost(Control& c);
  virtual void on_focus_gained(Control&) {}
  virtual void on_key_down(const Event& e);
  virtual void on_edit_change(Control&) {}
  // Runs the window's method named like the button, when it has one.
  virtual void on_button_click(Control& c);

 private:
  Control* step_focus(int dir) const;
  void dispatch_now(const Event& e);

  rt::Ref<Window> owner_;
  std::string caption_;
  Point origin_;
  Dimension size_;
  bool enabled_ = true;
  bool window_hidden_ = true;
  bool closing_ = false;
  bool destroyed_ = false;
  bool edit_change_stopped_ = false;
  std::vector<rt::Ref<Control>> controls_;
  Control* focus_ = nullptr;
  rt::Object* validator_ = nullptr;
  bool last_control_ok_ = true;
  rt::Symbol last_invalid_;
  rt::Ref<Control> next_control_;
  rt::Ref<Control> first_date_;
  std::vector<std::pair<rt::Ref<Control>, bool>> checking_;
  std::vector<std::function<void()>> posted_;
  rt::Ref<Control> last_focus_;
};

}  // namespace quim::gui
