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

// Runs the desktop program on a shell model (already constructed): draws it
// with a ShellView, installs a QtHost drawing on it as the window host for
// the run, calls `on_start` before the window shows, and runs the event
// loop until the shell is closed (the model agreeing). The model is
// destroyed at the end if it is not already. Returns the exit code.
int run_shell(int argc, char** argv, rt::Ref<gui::ShellWindow> shell,
              const std::function<void(QtHost&, ShellView&)>& on_start = {});

// The same with a plain shell model carrying only `caption`.
int run_shell(int argc, char** argv, const std::string& caption,
              const std::function<void(QtHost&)>& on_start = {});

}  // namespace quim::qt
