// The message boxes the parameter, selection, progress and password windows
// raise: through the host when one is installed (owned by the window given,
// the shell when none), else through the utility library's box handler.
#pragma once

#include <string_view>

#include "platform/gui/window.h"

namespace quim::ui::boxes {

// "Error" box with the text.
void error(gui::Window* owner, std::string_view text);
void info(gui::Window* owner, std::string_view title, std::string_view text);
// True for Yes.
bool yes_no(gui::Window* owner, std::string_view title, std::string_view text);
// True for Retry.
bool retry_cancel(gui::Window* owner, std::string_view title, std::string_view text);

}  // namespace quim::ui::boxes
