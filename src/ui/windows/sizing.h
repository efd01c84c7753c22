// The framework's windows and controls seen by the sizing helpers of the
// utility library (util/winsize.h): a window's owner chain, whether it is a
// data window, its data controls and other controls, its size and origin,
// and each control's owner alignment and font.
//
// The functions below are the helpers called on real windows; each builds
// the views it needs for the call.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/window.h"
#include "util/winsize.h"

namespace quim::ui {

// A control as a UiControl. A control with a font of its own keeps that
// font's face and style and takes the size asked. A caption the size asked
// would cut takes the largest size that shows it whole, never below the
// size the window was laid out for.
class SizingControl final : public util::UiControl {
 public:
  SizingControl(const gui::Window& w, gui::Control& c) : window_(w), control_(c) {}
  void set_owner_alignment(int code) override { control_.set_owner_alignment(code); }
  void set_font(const util::Font& f) override;
  int fitting_size(const util::Font& f) const override;
  gui::Control& control() const { return control_; }

 private:
  const gui::Window& window_;
  gui::Control& control_;
};

// A window of the model as a UiWindow. A data window is a TBDATAWINDOW (or
// a class built on it). Its data controls are the ones it filed as data
// controls (the data-aware ones included), its other controls the ones it
// filed as non-data controls; a window of another class counts the edits,
// lists, combo boxes, check boxes and radio groups as its data controls.
class SizingWindow final : public util::UiWindow {
 public:
  explicit SizingWindow(gui::Window& w) : window_(w) {}
  util::Dimension size() const override;
  void set_size(util::Dimension d) override;
  util::Point origin() const override;
  void set_origin(util::Point p) override;
  bool is_data_window() const override;
  // The owner's view lives as long as this one.
  util::UiWindow* owner() const override;
  std::vector<util::UiControl*> data_controls() override;
  std::vector<util::UiControl*> other_controls() override;
  gui::Window& window() const { return window_; }

 private:
  std::vector<util::UiControl*> views_of(const std::vector<gui::Control*>& cs);
  gui::Window& window_;
  mutable std::unique_ptr<SizingWindow> owner_;
  std::vector<std::unique_ptr<SizingControl>> controls_;
};

// util::MYWINDOWSIZE on `w` (nothing without a window).
bool MYWINDOWSIZE(gui::Window* w);
// util::SETCONTROLSIZE on `w` (nothing without a window).
bool SETCONTROLSIZE(gui::Window* w, bool unused = false, bool screen_font = false);
// The nearest window up the owner chain of `w` that is not a data window
// (`w` itself when it is none); null when the chain ends in data windows.
gui::Window* NONDATAWINDOWOWNER(gui::Window* w);

}  // namespace quim::ui
