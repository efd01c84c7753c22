// The shell's own commands as a user reaches them: "Close  &All" of the
// "&Window" pull-down closes the windows opened from the menus and leaves
// the program running.
#include "app_qt/program_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, CloseAllFromTheWindowMenuClosesTheOpenWindowsAndTheProgramGoesOn) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  bool export_was_open = false, shell_stayed = false;
  pick_the_company(script_);
  script_.then(
      "the first transfer menu", [] { return menu_command(shell(), "SETMENUFORSALES"); },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        choose("SETMENUFORSALES");
      });
  script_.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
  script_.then(
      "the sales menu", [] { return !shown("STOCKISTCODEBOX") && menu_command(shell(), "ORXEXPORTSALESFILES"); },
      [] { choose("ORXEXPORTSALESFILES"); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [&export_was_open] {
    export_was_open = true;
    choose("CLOSEALLWINDOW");
  });
  script_.then(
      "every window closed", [] { return !shown("ORXEXPORTFILES") && !shown("MAINOPTIONWINDOW"); },
      [&shell_stayed] {
        shell_stayed = shell() != nullptr && shell()->isVisible();
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(export_was_open);
  EXPECT_TRUE(shell_stayed);
}

}  // namespace
