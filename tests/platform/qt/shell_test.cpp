#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell.h"
#include "platform/qt/shell_view.h"

TEST(Shell, OpensWithCaptionAndQuitsWhenClosed) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "quim";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  auto shell = quim::qt::make_shell("Application : Application Name");
  EXPECT_EQ(shell->windowTitle().toStdString(), "Application : Application Name");
  shell->show();
  bool was_visible = false;
  QTimer::singleShot(0, [&] {
    was_visible = shell->isVisible();
    shell->close();
  });
  EXPECT_EQ(app.exec(), 0);
  EXPECT_TRUE(was_visible);
  EXPECT_FALSE(shell->isVisible());
}

TEST(Shell, RunInstallsTheHostDrawingOnTheShell) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char name[] = "quim";
  char* argv[] = {name, nullptr};
  ASSERT_FALSE(quim::gui::has_host());
  QString status;
  bool installed = false;
  const int rc = quim::qt::run_shell(1, argv, "Shell", [&](quim::qt::QtHost& h) {
    installed = quim::gui::has_host() && &quim::gui::host() == &h;
    h.status_text("Opening the books");
    QTimer::singleShot(0, [&] {
      auto* shell = qobject_cast<QMainWindow*>(QApplication::activeWindow());
      if (!shell)
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* m = qobject_cast<QMainWindow*>(w)) shell = m;
      ASSERT_NE(shell, nullptr);
      status = shell->statusBar()->currentMessage();
      shell->close();
    });
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(status, "Opening the books");
  EXPECT_FALSE(quim::gui::has_host());
}

TEST(Shell, RunBuildsTheShellModelWithTheHostInAndClosesWhenTheModelAgrees) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char name[] = "quim";
  char* argv[] = {name, nullptr};
  int screen_width = 0;
  QString title, status;
  quim::rt::Ref<quim::gui::ShellWindow> built;
  const int rc = quim::qt::run_shell(
      1, argv,
      [&] {
        // The shell's start-up may already ask the host.
        screen_width = quim::gui::host().screen_width();
        built = quim::rt::make_ref<quim::gui::ShellWindow>();
        quim::gui::Window::construct(*built, {});
        built->set_caption("Application : Quim");
        built->set_geometry({0, 0}, {640, 480});
        return built;
      },
      [&](quim::qt::QtHost& host, quim::qt::ShellView& view) {
        host.status_text("Opening the books");
        QTimer::singleShot(0, [&] {
          title = view.main_window()->windowTitle();
          status = view.main_window()->statusBar()->currentMessage();
          view.main_window()->close();
        });
      });
  EXPECT_EQ(rc, 0);
  EXPECT_GT(screen_width, 0);
  EXPECT_EQ(title, "Application : Quim");
  EXPECT_EQ(status, "Opening the books");
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->destroyed());
  EXPECT_FALSE(quim::gui::has_host());
}
