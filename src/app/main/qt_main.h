// The program run over Qt: the Qt window host, the program's own message
// boxes, the whole start (package choice, program folder, working date,
// shell and company list), the shell drawn as a Qt main window and Qt's
// event loop until the shell closes.
//
// The executable calls it after the terminal switches; the offscreen
// end-to-end test calls the same function, so what it drives is exactly
// what a user gets.
#pragma once

#include <string>
#include <vector>

#include "app/startup.h"

namespace quim::app {

// Runs the whole program in the QApplication that exists now. `args` is the
// command line after the program's name ("/D folder", "/S word"). `base`
// may name the program folder and the clock's date (empty: the working
// folder and today); the renderer's hooks in it are replaced. Answers the
// exit code: 0 for a normal end, 1 when the start failed with an error that
// no window could report.
int run_qt_program(const std::vector<std::string>& args, StartOptions base = {});

}  // namespace quim::app
