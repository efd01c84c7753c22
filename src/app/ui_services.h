// The utility library's window services (util::ui_services) filled in from
// the program's window host: the primary screen's size, dropping typed-ahead
// keys, and the call trace of the error box. The run time keeps no routine
// names with line numbers, so the call trace is always empty and the error
// box shows the message alone.
#pragma once

#include "util/winsize.h"

namespace quim::app {

// Fills the services from the installed host (gui::host() at each call, so
// the host may be installed later) for a scope: on leaving, the services and
// the screen scaling settings are as they were before (tests run the
// program many times in one process).
class UiServicesGuard {
 public:
  UiServicesGuard();
  ~UiServicesGuard();
  UiServicesGuard(const UiServicesGuard&) = delete;
  UiServicesGuard& operator=(const UiServicesGuard&) = delete;

 private:
  util::UiServices services_;
  util::ScreenScaling scaling_;
};

// The services filled in until the result goes.
[[nodiscard]] UiServicesGuard install_ui_services();

}  // namespace quim::app
