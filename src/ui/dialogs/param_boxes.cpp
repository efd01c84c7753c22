#include "ui/dialogs/param_boxes.h"

#include "platform/gui/host.h"
#include "util/messages.h"

namespace quim::ui::boxes {

void error(gui::Window* owner, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

void info(gui::Window* owner, std::string_view title, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(owner, text, title, gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box(title, text);
}

bool yes_no(gui::Window* owner, std::string_view title, std::string_view text) {
  if (gui::has_host())
    return gui::host().message_box(owner, text, title, gui::mb::YESNO | gui::mb::ICONQUESTION) == gui::id::YES;
  return util::yes_no_box(title, text);
}

bool retry_cancel(gui::Window* owner, std::string_view title, std::string_view text) {
  if (gui::has_host())
    return gui::host().message_box(owner, text, title, gui::mb::RETRYCANCEL | gui::mb::ICONEXCLAMATION) ==
           gui::id::RETRY;
  return util::retry_cancel_box(title, text);
}

}  // namespace quim::ui::boxes
