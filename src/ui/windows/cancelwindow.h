// A modal window whose Cancel button is named DESTROY and whose Escape
// (without Alt, Ctrl or Shift) cancels too: both run the window's CANCEL,
// which closes it saving nothing.
#pragma once

#include "platform/gui/window.h"

namespace quim::ui {

class CancellableWindow : public gui::Window {
 public:
  virtual bool CANCEL() = 0;

 protected:
  void on_button_click(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;
};

}  // namespace quim::ui
