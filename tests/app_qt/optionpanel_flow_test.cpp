// The option panel as a user meets it: up once the company is current, the
// company's name on its banner, Exit asking Quit, No keeping it and Yes
// ending the program.
#include "program_support.h"
#include "settings/params.h"

namespace {

using namespace quim::apptest;

// Switches the company's hide-panel setting off.
void show_the_panel(const fs::path& folder) { set_company_param(folder, nullptr, "HIDEMENUWINDOW", "F"); }

TEST_F(Program, TheOptionPanelComesUpWithTheCompanyAndExitAsksQuit) {
  FirstStart first;
  first_start(script_, first, prog_.path(), [] { shell()->close(); });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  show_the_panel(prog_ / first_alias());

  QString banner, question;
  bool still_up_after_no = false;
  Script second;
  pick_the_company(second);
  second.then("the option panel", [] { return shown("MAINOPTIONWINDOW"); }, [&banner] {
    QWidget* panel = shown("MAINOPTIONWINDOW");
    auto* b = qobject_cast<QAbstractButton*>(part(panel, "CHANGECOMPANY"));
    ASSERT_NE(b, nullptr);
    banner = b->text();
    click(part(panel, "PBEXIT"));
  });
  second.then("the quit question", [] { return shown("TBYESNOBOX"); }, [&question] {
    QWidget* box = shown("TBYESNOBOX");
    question = box_text(box);
    click(part(box, "PBNO"));
  });
  second.then("the panel again", [] { return !shown("TBYESNOBOX") && shown("MAINOPTIONWINDOW"); },
              [&still_up_after_no] {
                still_up_after_no = true;
                click(part(shown("MAINOPTIONWINDOW"), "PBEXIT"));
              });
  second.then("the quit question again", [] { return shown("TBYESNOBOX"); },
              [] { click(part(shown("TBYESNOBOX"), "PBYES")); });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_EQ(banner, "Alpha Traders");
  EXPECT_EQ(question, "Quit");
  EXPECT_TRUE(still_up_after_no);
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);
}

}  // namespace
