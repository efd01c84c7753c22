#include "ui/windows/cancelwindow.h"

#include "platform/gui/controls.h"
#include "platform/gui/event.h"

namespace quim::ui {

void CancellableWindow::on_button_click(gui::Control& c) {
  if (c.name() == rt::Symbol("DESTROY")) {
    CANCEL();
    return;
  }
  Window::on_button_click(c);
}

void CancellableWindow::on_key_up(const gui::Event& e) {
  rt::Ref<Window> keep(this);
  Window::on_key_up(e);
  if (!destroyed() && e.key == gui::vk::ESCAPE && !(e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)))
    CANCEL();
}

}  // namespace quim::ui
