// The Qt side of the program's shell window. Only this folder and the
// executable include Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/shell_window.h"

class QMainWindow;

namespace quim::qt {

// A plain frame window with the given caption, not yet shown.
std::unique_ptr<QMainWindow> make_shell(const std::string& caption);

class QtHost;
class ShellView;

// Runs the desktop program: installs a QtHost as the window host for the
// run, builds the shell model with `make` (so its start-up may already ask
// the host for screen metrics or show boxes), draws it with a ShellView
// whose frame carries the host's status bar, calls `on_start` before the
// window shows, and runs the event loop until the shell is closed (the
// model agreeing). The model is destroyed at the end if it is not already.
// Returns the exit code; 1 when `make` gives no shell.
int run_shell(int argc, char** argv, const std::function<rt::Ref<gui::ShellWindow>()>& make,
              const std::function<void(QtHost&, ShellView&)>& on_start = {});
// The same with a shell model built already.
int run_shell(int argc, char** argv, rt::Ref<gui::ShellWindow> shell,
              const std::function<void(QtHost&, ShellView&)>& on_start = {});

// The same with a plain shell model carrying only `caption`.
int run_shell(int argc, char** argv, const std::string& caption,
              const std::function<void(QtHost&)>& on_start = {});

}  // namespace quim::qt
