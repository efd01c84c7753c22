#include "app/main/qt_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>

#include <exception>
#include <iostream>
#include <memory>

#include "app/main/qt_services.h"
#include "app/mainwindow.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"
#include "settings/constants.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/setup.h"
#include "util/expr_util.h"
#include "util/messages.h"

namespace quim::app {

namespace {

// Ends Qt's event loops once the shell model is gone, however it went: its
// frame closed by the user, the menu's Exit, the quit command, or the error
// handler ending the run. Hiding the frame alone would leave the program
// running with no window.
class LoopEnd : public gui::WindowObserver {
 public:
  explicit LoopEnd(gui::Window& shell) : shell_(&shell) { shell.add_observer(this); }
  ~LoopEnd() override { shell_->remove_observer(this); }
  LoopEnd(const LoopEnd&) = delete;
  LoopEnd& operator=(const LoopEnd&) = delete;
  void model_changed(const gui::Change& c) override {
    if (c.kind == gui::ChangeKind::Destroyed && (!c.window || c.window == shell_.get())) QCoreApplication::exit(0);
  }

 private:
  rt::Ref<gui::Window> shell_;
};

}  // namespace

int run_qt_program(const std::vector<std::string>& args, StartOptions base) {
  register_program_vocabulary();
  int rc = 0;
  qt::QtHost host;
  gui::HostGuard guard(host);
  // The host is up: the services only the Qt program has (its own message
  // boxes, the print engine, the bell), until the run is over.
  QtServices services;

  std::unique_ptr<qt::ShellView> view;
  std::unique_ptr<LoopEnd> loop_end;
  auto release_view = [&] {
    loop_end.reset();
    host.set_shell_view(nullptr);
    host.set_shell(nullptr);
    view.reset();
  };

  StartOptions options = std::move(base);
  options.shell_built = [&](MAINWINDOW& shell) {
    view = std::make_unique<qt::ShellView>(rt::Ref<gui::ShellWindow>(&shell));
    host.set_shell(view->main_window());
    host.set_shell_view(view.get());
    loop_end = std::make_unique<LoopEnd>(shell);
    view->main_window()->show();
  };
  // The shell's frame closing must not end the loop before the model
  // agrees; the loop ends when the shell model is gone.
  options.event_loop = [&](MAINWINDOW& shell) {
    if (shell.destroyed()) return rt::Usual();
    return rt::Usual(static_cast<std::int64_t>(QApplication::exec()));
  };
  options.shell_closing = [&](MAINWINDOW&) { release_view(); };

  try {
    rc = run_program(host, args, options);
  } catch (const std::exception& e) {
    std::cerr << "quim: " << e.what() << '\n';
    rc = 1;
  }
  release_view();
  return rc;
}

}  // namespace quim::app
