// Draws a model window with Qt Widgets: one Qt widget per model control,
// placed by the model's geometry, and Qt's user events handed to the model.
// The model decides focus moves, validation and closing; after every event
// the widgets are brought back in line with the model's state.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/window.h"

class QObject;
class QWidget;

namespace quim::qt {

class WindowView {
 public:
  // Builds the widgets for `model` (which should already be constructed) as
  // children of `parent`, or as a top-level window when there is none.
  explicit WindowView(rt::Ref<gui::Window> model, QWidget* parent = nullptr);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  QWidget* widget() const;
  gui::Window& model() const { return *model_; }
  // The widget drawing `c`; null for a control not on this window.
  QWidget* widget_for(const gui::Control& c) const;

  // Brings every widget in line with the model: captions, values, enabled
  // and visible state, the focus. Hides the window once the model is
  // destroyed and calls the closed callback once.
  void sync();
  void set_on_closed(std::function<void()> f) { on_closed_ = std::move(f); }

  // Qt top-left position of a rectangle given in the model's lower-left,
  // y-upward coordinates inside a canvas `canvas_height` pixels high.
  static int flip_y(int y, int height, int canvas_height) { return canvas_height - y - height; }

 private:
  class Filter;
  struct Item {
    rt::Ref<gui::Control> control;
    QWidget* widget;
  };
  void build();
  QWidget* make_widget(gui::Control& c);
  void sync_control(const Item& item);
  const Item* item_for(const QObject* w) const;
  // Runs a model action started by a Qt event, then syncs; nothing while
  // the view itself is changing widgets.
  void from_user(const std::function<void()>& action);
  bool on_key(const Item* item, int qt_key, unsigned qt_modifiers);
  bool on_close_request();

  rt::Ref<gui::Window> model_;
  std::unique_ptr<QWidget> owned_;  // the top-level widget, when not parented
  QWidget* widget_ = nullptr;
  std::unique_ptr<Filter> filter_;
  std::vector<Item> items_;
  std::function<void()> on_closed_;
  bool syncing_ = false;
  bool closed_ = false;
};

// The model's virtual-key code for a Qt key; 0 when the model has none.
int virtual_key(int qt_key);
// The model's modifier bits for Qt's keyboard modifiers.
unsigned modifiers_of(unsigned qt_modifiers);

}  // namespace quim::qt
