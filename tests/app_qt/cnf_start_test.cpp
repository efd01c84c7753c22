// The C&F start through the running program: the sample company opened
// with the C&F switches on (the accounting start sets them from its
// argument) takes the principal's head-office heading; the company
// selection keeps the switches the start set.
#include "app_qt/program_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "settings/vxconst.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, ACompanyOpenedInCnfModeTakesThePrincipalsHeadOfficeHeading) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;

  QStringList boxes;
  QString title;
  bool transfer_build = false;
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        quim::settings::VXCONSTCLASS& vx = quim::settings::vxconst();
        vx.CNFFLAG = true;
        vx.CNFHOFLAG = true;
        vx.HOVEXFLAG = true;
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script_.then(
      "the company open under the principal's name",
      [&boxes, &title, &transfer_build] {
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
        if (!shell() || shown("COMPANYBROWSER")) return false;
        title = shell()->windowTitle();
        transfer_build = quim::settings::vxconst().ORXSALETRANSFER;
        return title.contains("(HVX)  HOVEX LTD.MUMBAI (HO)");
      },
      [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " title: " << title.toStdString()
                                  << " boxes: " << boxes.join(", ").toStdString();
  EXPECT_FALSE(title.contains(quim::sample::kSampleName)) << title.toStdString();
  EXPECT_TRUE(transfer_build);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
