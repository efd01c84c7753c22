// The desktop program: the Qt window host, the program's message boxes and
// the whole start (package choice, program folder, working date, shell and
// company list) followed by Qt's event loop until the shell closes.
#include <QApplication>
#include <QMainWindow>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/terminalcmd.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"
#include "settings/constants.h"
#include "ui/msgbox.h"
#include "ui/setup.h"
#include "util/expr_util.h"
#include "util/messages.h"

namespace {

// What stored text and late-bound calls reach by name.
void register_vocabulary() {
  quim::util::_WINSYSEXTERNALS();
  quim::data::register_field_specs();
  quim::data::register_server_classes();
  quim::data::register_table_check();
  quim::settings::register_settings_classes();
  quim::ui::register_ui();
}

}  // namespace

int main(int argc, char** argv) {
  // The switches that work on the terminal come before any window.
  {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto rc = quim::app::run_terminal_command(args)) return *rc;
  }
  register_vocabulary();
  QApplication qapp(argc, argv);
  // The shell's frame closing must not end the loop before the model agrees;
  // the loop ends when the shell model is gone.
  int rc = 0;
  {
    quim::qt::QtHost host;
    quim::gui::HostGuard guard(host);
    // The host is up: the utility library's boxes go through the program's
    // own box windows.
    quim::util::BoxHandler previous = quim::ui::install_message_boxes();

    std::unique_ptr<quim::qt::ShellView> view;
    auto release_view = [&] {
      host.set_shell_view(nullptr);
      host.set_shell(nullptr);
      view.reset();
    };

    quim::app::StartOptions options;
    options.shell_built = [&](quim::app::MAINWINDOW& shell) {
      view = std::make_unique<quim::qt::ShellView>(quim::rt::Ref<quim::gui::ShellWindow>(&shell));
      host.set_shell(view->main_window());
      host.set_shell_view(view.get());
      view->main_window()->show();
    };
    options.event_loop = [&](quim::app::MAINWINDOW& shell) {
      if (shell.destroyed()) return quim::rt::Usual();
      return quim::rt::Usual(static_cast<std::int64_t>(qapp.exec()));
    };
    options.shell_closing = [&](quim::app::MAINWINDOW&) { release_view(); };

    // The command line after the program's name ("/D folder", "/S word").
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    try {
      rc = quim::app::run_program(host, args, options);
    } catch (const std::exception& e) {
      std::cerr << "quim: " << e.what() << '\n';
      rc = 1;
    }
    release_view();
    // The host goes next: boxes go back to the standard error stream.
    quim::util::set_box_handler(std::move(previous));
  }
  return rc;
}
