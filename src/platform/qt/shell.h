// The Qt side of the program's shell window: a frame window whose caption is
// set by the shell model. Only this folder and the executable include Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QMainWindow;

namespace quim::qt {

// The shell window with its caption, not yet shown.
std::unique_ptr<QMainWindow> make_shell(const std::string& caption);

class QtHost;

// Runs the desktop program: opens the shell window with the given caption,
// installs a QtHost drawing on it as the window host for the run, calls
// `on_start` with that host before the window shows, and runs the event
// loop until the window is closed. Returns the exit code.
int run_shell(int argc, char** argv, const std::string& caption,
              const std::function<void(QtHost&)>& on_start = {});

}  // namespace quim::qt
