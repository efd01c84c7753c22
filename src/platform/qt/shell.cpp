#include "platform/qt/shell.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/qt/qt_host.h"

namespace quim::qt {

std::unique_ptr<QMainWindow> make_shell(const std::string& caption) {
  auto shell = std::make_unique<QMainWindow>();
  // Program text is single-byte; the caption is shown as Latin-1 bytes.
  shell->setWindowTitle(QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())));
  shell->resize(800, 600);
  shell->statusBar()->showMessage(QStringLiteral("Ready"));
  return shell;
}

int run_shell(int argc, char** argv, const std::string& caption,
              const std::function<void(QtHost&)>& on_start) {
  QApplication app(argc, argv);
  auto shell = make_shell(caption);
  QtHost host(shell.get());
  gui::HostGuard guard(host);
  if (on_start) on_start(host);
  shell->show();
  return app.exec();
}

}  // namespace quim::qt
