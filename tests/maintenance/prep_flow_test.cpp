// The sample company opened through the real widgets: its start-up
// preparation runs and the shell is usable; in the accounting edition the
// packing-slip note conversion runs from the Maintenance menu and hands the
// shell back.
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "settings/globalvalues.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// The program's windows up besides the shell.
int others_up() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() != "MAINWINDOW" && w->objectName() != "MAINOPTIONWINDOW") ++n;
  return n;
}

TEST_F(Program, TheSampleCompanyIsPreparedWhenItIsOpenedAndItsMenusAnswer) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  std::string series, retseries;
  bool locked_invoice = false, running = false;
  QStringList boxes;
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open in the shell", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName);
  }, [&] {
    series = quim::settings::global_text("TRANSERIES");
    retseries = quim::settings::global_text("TRANRETSR");
    locked_invoice = quim::settings::vxconst().LOCKINVOICE;
    running = quim::settings::global_logic("ISVXRUNNING");
    // The shell answers its menu: the bar holds the company's menu.
    EXPECT_FALSE(shell()->menuBar()->actions().isEmpty());
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(series, "1C\\1S\\1A\\1O\\1P\\1I\\");
  EXPECT_EQ(retseries, "1o\\1t\\1m\\");
  EXPECT_TRUE(locked_invoice);
  EXPECT_TRUE(running);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, ThePackingSlipConversionRunsFromTheMaintenanceMenuAndHandsTheShellBack) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;

  QStringList boxes;
  script_.then("the company list", [] { return shown("COMPANYBROWSER") != nullptr; }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
  script_.then("the accounting menu of the prepared company",
               [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "CONVERTPACKINGCRDREXIST"); },
               [&] {
                 if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
                 choose("CONVERTPACKINGCRDREXIST");
               });
  script_.then("the conversion's notice",
               [] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                   if (w->isVisible() && w->windowTitle() == "Packing Slip Conversion") return true;
                 return false;
               },
               [&boxes] { answer_boxes(boxes); });
  // What follows (the re-indexing, the reposting of the slips with its
  // warning, answered OK) ends with the shell alone again; any box on the
  // way is noted and closed.
  script_.then("the shell handed back", [&boxes] {
    answer_box(boxes, {"TBOKCANCELBOX"});
    answer_boxes(boxes);
    return others_up() == 0;
  }, [] { shell()->close(); });

  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.first().startsWith("Packing Slip Conversion")) << boxes.join(" | ").toStdString();
  // The slips of every series were reposted over the year.
  EXPECT_FALSE(boxes.filter("Please Take Backup").isEmpty()) << boxes.join(" | ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
