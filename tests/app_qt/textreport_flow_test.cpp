// A text-mode report from the running program: its parameter window as a
// dialog of the shell, OK with the printer chosen, the print file on the
// printer port, the window back for the next run, its print options, and
// Exit.
#include <fstream>

#include "app/mainwindow.h"
#include "program_support.h"
#include "report_textreport/textreport_support.h"
#include "support/temp_dir.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, ATextModeReportPrintsToItsPortAndComesBackForTheNextRun) {
  FirstStart first;
  test::TempDir port{"textrep_port"};
  const std::string device = port.path() + "/lp0";
  std::ofstream(device) << "";
  rt::Ref<test::LEDGERLIST> report;
  bool back_after_printing = false, skips_missing_settings = false;
  first_start(script_, first, prog_.path(), [&report, device] {
    report = rt::make_ref<test::LEDGERLIST>();
    report->INIT(app::main_window(), true, true);
    report->REPONAME = "Ledger List";
    report->device = device;  // the station's printer port
    report->ask();
  });
  script_.then("the parameter window", [] { return shown("PARAMETERWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERWINDOW");
    retype(w, "NLINES", "25");
    click(part(w, "ZZONPRINTER"));
    click(part(w, "PUSHREPOKBUTTON"));
  });
  script_.then("the window again after printing",
               [&report] { return report && report->runs == 1 && shown("PARAMETERWINDOW"); },
               [&back_after_printing] {
                 back_after_printing = true;
                 click(part(shown("PARAMETERWINDOW"), "F2OPTIONS"));
               });
  script_.then("the print options", [] { return shown("F2OPTIONSWINDOW"); }, [&skips_missing_settings] {
    QWidget* o = shown("F2OPTIONSWINDOW");
    skips_missing_settings = part(o, "PRINTPRINTERCODES") && !part(o, "PRINTPRINTERCODES")->isVisible() &&
                             part(o, "F2PRINTERPORT") && !part(o, "F2PRINTERPORT")->isVisible();
    click(part(o, "DESTROY"));
  });
  script_.then("the parameter window after the options",
               [] { return !shown("F2OPTIONSWINDOW") && shown("PARAMETERWINDOW"); },
               [] { click(part(shown("PARAMETERWINDOW"), "PUSHREPEXITBUTTON")); });
  script_.then("the shell", [] { return !shown("PARAMETERWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(back_after_printing);
  EXPECT_TRUE(skips_missing_settings);
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->last_run().delivered) << report->last_run().error;
  const std::string printed = test::read_file(device);
  EXPECT_NE(printed.find("Alpha Traders"), std::string::npos) << printed;
  EXPECT_NE(printed.find("  25  Entry 25\r\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("  26  Entry 26"), std::string::npos);
}

}  // namespace
