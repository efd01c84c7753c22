// The shell window drawn with Qt: a main window whose menu bar, toolbar and
// status bar mirror the shell model, and whose client area (an MDI area)
// holds a sub-window for each child window of the shell. Choices and
// window activation go to the model; model changes come back through its
// change notifications.
#pragma once

#include <map>
#include <memory>

#include "platform/gui/shell_window.h"
#include "platform/qt/window_view.h"

class QLabel;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace quim::qt {

class ShellView : public gui::WindowObserver {
 public:
  // Builds the main window for `model` (already constructed), not yet shown.
  explicit ShellView(rt::Ref<gui::ShellWindow> model);
  ~ShellView() override;
  ShellView(const ShellView&) = delete;
  ShellView& operator=(const ShellView&) = delete;

  QMainWindow* main_window() const { return main_.get(); }
  QMdiArea* client_area() const { return mdi_; }
  gui::ShellWindow& model() const { return *model_; }

  // Shows a child of the shell in the client area (once; later calls
  // bring it forward) and keeps every other child's sub-window in line
  // with the model: children that are gone lose theirs.
  void show_child(gui::Window& child);
  void sync_children();
  // The view of a child window; null when it has none.
  WindowView* child_view(const gui::Window& child) const;
  QMdiSubWindow* sub_window(const gui::Window& child) const;

  // Arranges the children's frames in the client area: overlapping, or
  // side by side.
  void cascade();
  void tile();
  // As the model asks: cascaded, side by side (vertical tiling) or one
  // above the other (horizontal tiling), each filling the client area's
  // width or height.
  void arrange(gui::Arrangement how);

  void model_changed(const gui::Change& c) override;

 private:
  void rebuild_menu();
  void schedule_menu();
  void rebuild_toolbar();
  void sync_status();
  void sync_frame();
  // Deletes the frames and views of children that are gone.
  void purge();

  class AreaFilter;
  class KeyboardKeeper;
  rt::Ref<gui::ShellWindow> model_;
  std::unique_ptr<QMainWindow> main_;
  std::unique_ptr<AreaFilter> area_filter_;
  std::unique_ptr<KeyboardKeeper> keeper_;
  QMdiArea* mdi_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  struct Child {
    std::unique_ptr<WindowView> view;
    QMdiSubWindow* sub = nullptr;
  };
  std::map<const gui::Window*, Child> children_;
  std::map<rt::Symbol, QLabel*> status_items_;
  // The model's status text last shown: when the model empties it, the bar
  // is cleared if it still shows that text.
  QString shown_status_;
  bool observing_ = false;
  bool building_ = false;
  bool menu_pending_ = false;
  bool purge_pending_ = false;
};

}  // namespace quim::qt
