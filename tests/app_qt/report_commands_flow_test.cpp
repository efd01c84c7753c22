// A report command from the option panel while its report is not part of
// the program yet: the box names the report and the panel comes back.
#include "program_support.h"

namespace {

using namespace quim::apptest;

QMessageBox* message_box_up() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

TEST_F(Program, TheCheckListButtonSaysTheReportIsNotAvailableAndThePanelComesBack) {
  FirstStart first;
  first_start(script_, first, prog_.path(), [] { shell()->close(); });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  set_company_param(prog_ / first_alias(), nullptr, "HIDEMENUWINDOW", "F");

  QString title, text;
  bool panel_back = false, panel_away = false;
  Script second;
  pick_the_company(second);
  second.then(
      "the option panel", [] { return shown("MAINOPTIONWINDOW"); },
      [] { click(part(shown("MAINOPTIONWINDOW"), "CMLIST")); });
  second.then(
      "the box about the check list", [] { return message_box_up() != nullptr; },
      [&] {
        QMessageBox* box = message_box_up();
        panel_away = !shown("MAINOPTIONWINDOW");
        title = box->windowTitle();
        text = box->text();
        box->accept();
      });
  second.then(
      "the panel again", [] { return !message_box_up() && shown("MAINOPTIONWINDOW"); },
      [&panel_back] {
        panel_back = true;
        click(part(shown("MAINOPTIONWINDOW"), "PBEXIT"));
      });
  second.then(
      "the quit question", [] { return shown("TBYESNOBOX"); },
      [] { click(part(shown("TBYESNOBOX"), "PBYES")); });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_EQ(title, "Report Not Available");
  EXPECT_EQ(text, "The report \"Check List\" is not available in this version.");
  EXPECT_TRUE(panel_away);
  EXPECT_TRUE(panel_back);
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
