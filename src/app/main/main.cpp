// The desktop program: the switches that work on the terminal, then the
// whole program over Qt (see qt_main.h).
#include <QApplication>

#include <string>
#include <vector>

#include "app/main/qt_main.h"
#include "platform/qt/faces.h"
#include "commands/terminalcmd.h"

int main(int argc, char** argv) {
  // The switches that work on the terminal come before any window.
  {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto rc = quim::app::run_terminal_command(args)) return *rc;
  }
  QApplication qapp(argc, argv);
  // Windows measure in the program's own faces, never the desktop's.
  quim::qt::use_program_faces();
  // The command line after the program's name ("/D folder", "/S word"),
  // without the switches Qt took for itself.
  std::vector<std::string> args(argv + 1, argv + argc);
  return quim::app::run_qt_program(args);
}
