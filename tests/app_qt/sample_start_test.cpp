// The program started in a folder that holds the sample company, as
// scripts/run leaves a new user's data folder: the company is listed, opens
// with Enter without the system-constants dialog or any box, and the run
// ends cleanly.
#include "app_qt/program_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, TheSampleCompanyOpensWithoutAskingForItsSettings) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;

  QStringList boxes;
  bool asked_settings = false;
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* list = shown("COMPANYBROWSER");
        EXPECT_EQ(shown("COMPANYWINDOW"), nullptr);  // a company is there: no form for a first one
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script_.then(
      "the sample company open in the shell",
      [&boxes, &asked_settings] {
        if (QWidget* dialog = shown("DEFVXCONST")) {
          asked_settings = true;
          dialog->close();
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (!w->isVisible()) continue;
          if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->windowTitle() + ": " + box->text();
            box->accept();
          } else if (w->objectName() == "TBINFOBOX") {
            boxes << w->windowTitle();
            w->close();
          }
        }
        return is_open(quim::sample::kSampleName);
      },
      [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_FALSE(asked_settings);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
