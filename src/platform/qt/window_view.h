// Draws a model window with Qt Widgets: one Qt widget per model control,
// placed by the model's geometry, and Qt's user events handed to the model.
// The model decides focus moves, validation and closing. The view observes
// the model: every change the model reports is carried to the widgets at
// once, and nothing is polled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QMargins>
#include <QString>

#include "platform/gui/window.h"
#include "platform/qt/faces.h"

class QMouseEvent;
class QObject;
class QWidget;

class QMenuBar;

namespace quim::qt {

class WindowView : public gui::WindowObserver {
 public:
  // How a window of its own is drawn from the start, before it is shown
  // once: run modally (application-modal, with a dialog's frame), and the
  // window it stays above (see keep_above), so that nothing about its
  // frame changes once the window manager has it.
  struct TopLevel {
    bool modal = false;
    QWidget* above = nullptr;
  };
  // Builds the widgets for `model` (which should already be constructed) as
  // children of `parent`, or as a top-level window when there is none.
  explicit WindowView(rt::Ref<gui::Window> model, QWidget* parent = nullptr);
  WindowView(rt::Ref<gui::Window> model, TopLevel top);
  ~WindowView() override;
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  QWidget* widget() const;
  gui::Window& model() const { return *model_; }
  // The widget drawing `c`; null for a control not on this window.
  QWidget* widget_for(const gui::Control& c) const;
  // The view drawing a tab page's window; null when there is none.
  WindowView* page_view(const gui::Window& page) const;

  // Brings every widget in line with the model: captions, values, enabled
  // and visible state, geometry, the focus. Hides the window once the model
  // is destroyed and calls the closed callback once.
  void sync();
  void set_on_closed(std::function<void()> f) { on_closed_ = std::move(f); }
  // A frame drawn around the window by its container (a sub-window of the
  // shell's client area): the model's position and size then place the
  // frame, whose margins are added to the size, inside the frame's parent.
  void set_frame(QWidget* frame);
  // What the frame adds around the window on each side (none without one).
  QMargins frame_margins() const;
  bool closed() const { return closed_; }
  // A window of its own stays above `above` (its owner's window, or the
  // modal window it was opened from), as the window manager stacks a
  // transient window: a click on the window behind never buries it.
  void keep_above(QWidget* above);
  // Gives the keyboard to the widget of the model's focused control. A
  // window in a sub-window of the shell takes it only while its sub-window
  // is the active one and it is shown: a list behind the form it opened
  // keeps its focus to itself until it is active again.
  void sync_focus();

  void model_changed(const gui::Change& c) override;

  // Qt top-left position of a rectangle given in the model's lower-left,
  // y-upward coordinates inside a canvas `canvas_height` pixels high.
  static int flip_y(int y, int height, int canvas_height) { return canvas_height - y - height; }

  // Runs a model action started by a Qt event; nothing while the view
  // itself is changing widgets or once the window is gone.
  void from_user(const std::function<void()>& action);

 private:
  WindowView(rt::Ref<gui::Window> model, QWidget* parent, TopLevel top);
  class Filter;
  struct Item {
    rt::Ref<gui::Control> control;
    QWidget* widget;
    std::vector<std::unique_ptr<WindowView>> pages;  // tab pages' windows
    // What the item widgets were last filled from; they are filled again
    // only when it changes, so a selection never rebuilds a list under
    // the user's click.
    QString shape;
    bool filled = false;
    // The font, alignment and colours the widget was last given.
    std::optional<gui::Font> font;
    gui::TextAlignment alignment = gui::TextAlignment::Default;
    std::optional<gui::Colour> background;
    std::optional<gui::Colour> text_colour;
    // Whether the widget filled its own background before it was given a
    // colour, so removing the colour gives it back its own look.
    bool own_fill = false;
    // The serial of the model's last caret or selection request shown.
    unsigned selection_shown = 0;
    // The input mask a line edit was last given (Qt reads it back without
    // its blank).
    QString input_mask;
  };
  void add_item(gui::Control& c);
  void remove_item(const gui::Control& c);
  QWidget* make_widget(gui::Control& c);
  void place(const Item& item);
  void place_all();
  void sync_control(Item& item);
  void sync_items(Item& item);
  void sync_look(Item& item);
  // Shows the control's caret or selection request once (line edits).
  void show_selection(Item& item);
  // A press on a line edit: the model hears of it before the field takes
  // the focus; the caret the model asks for is put after Qt's own handling
  // of the press.
  // True: the press was handled (Qt's own handling included).
  bool on_edit_press(const Item& item, QMouseEvent& press, int x, int y, unsigned modifiers);
  void sync_window();
  Item* item_of(const gui::Control* c);
  const Item* item_for(const QObject* w) const;
  void watch(QWidget* w);
  bool on_key(const Item* item, int qt_key, unsigned qt_modifiers, const QString& text, bool release,
              bool autorepeat);
  bool on_close_request();
  // The widget of the first control after `label` that takes the focus.
  QWidget* field_after(const gui::Control& label) const;
  void on_context_menu(const Item* item, QWidget* at, int x, int y);
  void retire_pages(Item& it);
  void purge_retired();
  // The window's own menu bar, when the model asks for one; drawn again
  // after the current event, since a command chosen from it may change it.
  void sync_menu_bar();
  void schedule_menu_bar();

  rt::Ref<gui::Window> model_;
  std::unique_ptr<QWidget> owned_;  // the top-level widget, when not parented
  QWidget* widget_ = nullptr;
  QWidget* frame_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  bool menu_bar_pending_ = false;
  std::optional<gui::Point> placed_;  // where a top-level window was put
  std::optional<gui::Font> window_font_;  // the model's window font last given
  // The frame flags last asked of the top widget. Qt adds hints of its own
  // to what it is asked for, so its answer is never compared: setting the
  // flags again would hide the window and show it anew, and a window
  // manager can lose a window unmapped and mapped again at once.
  QWidget* flags_top_ = nullptr;
  Qt::WindowFlags asked_flags_;
  std::unique_ptr<Filter> filter_;
  std::vector<std::unique_ptr<Item>> items_;
  // Tab pages taken off their control, deleted after the current event.
  std::vector<std::unique_ptr<WindowView>> retired_views_;
  std::vector<QWidget*> retired_holders_;
  std::function<void()> on_closed_;
  // Keys pressed in this window and not yet released (virtual-key codes).
  std::vector<int> pressed_;
  bool syncing_ = false;
  bool closed_ = false;
  bool observing_ = false;
  // Cleared when the view goes: an event whose handling closed the window
  // and took the view with it does not touch it afterwards.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The Qt window flags of a window drawn as a window of its own, or as a
// sub-window of the shell's area when `sub`: the window's kind gives the
// frame (a dialog's when it runs `modal`), and the model's frame style
// takes off the caption bar, the border, the close box and the boxes.
Qt::WindowFlags frame_flags(const gui::Window& w, bool sub, bool modal);

// The model's virtual-key code for a Qt key; 0 when the model has none.
// `keypad` tells the number-pad digits, which have codes of their own.
int virtual_key(int qt_key, bool keypad = false);
// The model's modifier bits for Qt's keyboard modifiers.
unsigned modifiers_of(unsigned qt_modifiers);

}  // namespace quim::qt
