// Starting outside programs.
//
// A program is always started from an argument vector (never through a
// shell), in a session of its own, and not waited for: the caller gets back
// at once whether the start worked. Programs that differ between Windows and
// this system (the text viewer, the calculator, the scheduled-tasks view) are
// configurable commands: each is an argument vector whose first element is
// the program, found on PATH when it holds no "/".
#pragma once

#include <string>
#include <vector>

namespace quim::os {

// Starts argv[0] with the arguments and returns at once: 0 when the program
// was started, else the operating system's error code (ENOENT when it was not
// found ...). The started program is not a child left to reap.
int start_program(const std::vector<std::string>& argv);

// The result code of a Windows-style start call for a start_program result:
// 33 (above 31) when started, 2 program not found, 3 path not found,
// 5 access denied, 11 not a program, 0 any other failure.
int start_result_code(int error);

// Configurable outside commands. Each is an argument vector; an empty one
// means "not available on this system".
struct OutsideCommands {
  // Shows a text file; the file name is appended as the last argument.
  std::vector<std::string> text_viewer{"xdg-open"};
  // A text editor started without a file.
  std::vector<std::string> text_editor{"gnome-text-editor"};
  std::vector<std::string> calculator{"gnome-calculator"};
  // Shows a saved document (a workbook) in the desktop's program for its
  // kind; the file name is appended as the last argument.
  std::vector<std::string> document_viewer{"xdg-open"};
  // The view of scheduled tasks; none by default.
  std::vector<std::string> scheduler{};
};
OutsideCommands& outside_commands();

}  // namespace quim::os
