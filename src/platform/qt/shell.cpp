#include "platform/qt/shell.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"

namespace quim::qt {

std::unique_ptr<QMainWindow> make_shell(const std::string& caption) {
  auto shell = std::make_unique<QMainWindow>();
  // Program text is single-byte; the caption is shown as Latin-1 bytes.
  shell->setWindowTitle(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
  shell->resize(800, 600);
  shell->statusBar()->showMessage(QStringLiteral("Ready"));
  return shell;
}

int run_shell(int argc, char** argv, const std::function<rt::Ref<gui::ShellWindow>()>& make,
              const std::function<void(QtHost&, ShellView&)>& on_start) {
  QApplication app(argc, argv);
  int rc = 0;
  QtHost host;
  gui::HostGuard guard(host);
  rt::Ref<gui::ShellWindow> shell = make ? make() : rt::Ref<gui::ShellWindow>();
  if (!shell) return 1;
  {
    ShellView view(shell);
    host.set_shell(view.main_window());
    host.set_shell_view(&view);
    if (on_start) on_start(host, view);
    if (!shell->destroyed()) {
      shell->SHOW();
      view.main_window()->show();
      rc = app.exec();
    }
    // Children and the shell go while the host that draws them is still in.
    if (!shell->destroyed()) shell->DESTROY();
    host.set_shell_view(nullptr);
    host.set_shell(nullptr);
  }
  return rc;
}

int run_shell(int argc, char** argv, rt::Ref<gui::ShellWindow> shell,
              const std::function<void(QtHost&, ShellView&)>& on_start) {
  if (!shell) throw std::invalid_argument("run_shell: no shell window");
  return run_shell(
      argc, argv, std::function<rt::Ref<gui::ShellWindow>()>([&] { return shell; }), on_start);
}

int run_shell(int argc, char** argv, const std::string& caption, const std::function<void(QtHost&)>& on_start) {
  auto shell = rt::make_ref<gui::ShellWindow>();
  gui::Window::construct(*shell, {});
  shell->set_caption(caption);
  if (shell->size().width == 0) shell->set_geometry({0, 0}, {800, 600});
  return run_shell(argc, argv, shell, [&](QtHost& h, ShellView&) {
    if (on_start) on_start(h);
  });
}

}  // namespace quim::qt
