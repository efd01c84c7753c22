#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "platform/qt/shell.h"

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
