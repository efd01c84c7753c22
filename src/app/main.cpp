// The desktop program.
#include "platform/qt/shell.h"
#include "util/expr_util.h"

int main(int argc, char** argv) {
  // Stored text may call the utility library's functions by name.
  quim::util::_WINSYSEXTERNALS();
  // The shell's caption is the application's short name, " : " and its text.
  return quim::qt::run_shell(argc, argv, "Application : Application Name");
}
