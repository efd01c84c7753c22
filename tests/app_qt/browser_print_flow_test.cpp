// A browse list printed as a user prints it in the sample company: the
// schedule list's Print, a condition set in the condition window, and the
// preview holding the rows that meet it under the condition's heading.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

// Picks the item of a combo box by its text, with the keys a user presses.
void choose_item(QWidget* window, const char* box, const QString& item) {
  auto* c = qobject_cast<QComboBox*>(part(window, box));
  ASSERT_NE(c, nullptr) << box;
  c->setFocus();
  const int wanted = c->findText(item, Qt::MatchStartsWith);
  ASSERT_GE(wanted, 0) << item.toStdString();
  while (c->currentIndex() < wanted) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() > wanted) QTest::keyClick(c, Qt::Key_Up);
}

TEST_F(Program, AScheduleListPrintedWithAConditionShowsOnlyTheRowsThatMeetIt) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open", [] { return is_open(sample::kSampleName); },
               [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("SCHEDULEBROWSER")); });
  script_.then("Schedule List", [] { return shown("SCHEDULEBROWSER"); }, [] {
    QWidget* list = shown("SCHEDULEBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_P, Qt::AltModifier);
  });
  script_.then("the print's parameters", [] { return shown("PARAMETERWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERWINDOW");
    EXPECT_EQ(w->windowTitle(), "Schedule List");
    click(part(w, "LPRINTSNO"));
    click(part(w, "LGOTOP"));
    click(part(w, "SETCONDITIONS"));
  });
  script_.then("the condition window", [] { return shown("SETCONDITIONWINDOW"); }, [] {
    QWidget* c = shown("SETCONDITIONWINDOW");
    EXPECT_EQ(c->windowTitle(), "Set Condition for the columns to Print");
    choose_item(c, "COLUMNLIST", "Schedule No.");
    EXPECT_EQ(text_of(c, "MTYPE").trimmed(), "N");
    EXPECT_FALSE(part(c, "VAL1")->isEnabled());
    click(part(c, "APPLY1"));
    EXPECT_TRUE(part(c, "VAL1")->isEnabled());
    retype(c, "VAL1", "3");
    click(part(c, "APPLY2"));
    retype(c, "VAL2", "4");
    click(part(c, "PBSAVE"));
    click(part(c, "PBEXIT"));
  });
  script_.then("the parameters again", [] { return !shown("SETCONDITIONWINDOW") && shown("PARAMETERWINDOW"); },
               [] {
                 QWidget* w = shown("PARAMETERWINDOW");
                 click(part(w, "ZZONSCREEN"));
                 click(part(w, "PUSHREPOKBUTTON"));
               });
  QString pages;
  script_.then("the preview", [] { return shown("PREVIEWWINDOW"); }, [&pages] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the list again", [] { return !shown("PREVIEWWINDOW") && shown("SCHEDULEBROWSER"); },
               [] { click(part(shown("SCHEDULEBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("SCHEDULEBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(pages.contains("For Schedule No. >= 3 and  <= 4")) << pages.toStdString();
  // Schedules 3 and 4, the debtors and creditors; the others are left out.
  EXPECT_TRUE(pages.contains("SUNDRY DEBTORS")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("SUNDRY CREDITORS")) << pages.toStdString();
  EXPECT_FALSE(pages.contains("CAPITAL")) << pages.toStdString();
  EXPECT_FALSE(pages.contains("FIXED ASSETS")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("S.No.")) << pages.toStdString();
}

}  // namespace
