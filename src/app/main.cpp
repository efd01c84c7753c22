// The desktop program.
#include "platform/qt/shell.h"

int main(int argc, char** argv) {
  // The shell's caption is the application's short name, " : " and its text.
  return quim::qt::run_shell(argc, argv, "Application : Application Name");
}
