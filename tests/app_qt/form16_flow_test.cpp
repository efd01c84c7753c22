// The TDS prints as a user runs them in the accounting edition: Statutory,
// "Form 16A", OK without a party is refused, a party ticked in the account
// list, OK: the preview shows the party's certificate. Statutory, "TDS
// Register", OK: the preview shows the register with its challan details.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString preview_pages(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

TEST_F(Program, AForm16AOfATickedPartyReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, refusal, list_title, pages;
  open_from_accounting_menu(script_, "FORMTDS16A");
  script_.then("the certificate parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no party yet", [] { return shown("TBERRORBOX"); }, [&] {
    refusal = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    // The account list is modal: pressed from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PBACLIST")); });
  });
  script_.then("the account list", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    list_title = pick->windowTitle();
    click(part(pick, "PBSELECT"));  // the first party ticked
    click(part(pick, "PBOK"));
  });
  script_.then("back at the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
  script_.then("the certificate", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "FORM TDS-16A");
  EXPECT_TRUE(refusal.contains("Please Select Account From Account List")) << refusal.toStdString();
  EXPECT_EQ(list_title, "ACCOUNT LIST");
  EXPECT_TRUE(pages.contains("FORM NO. 16A")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Name and address of the person deducting tax")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Certified that a sum of")) << pages.left(6000).toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, TheTdsRegisterReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString pages;
  open_from_accounting_menu(script_, "TDSREGISTER");
  script_.then("the register parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the register", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(pages.contains("TDS Return (From ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Challan Details")) << pages.left(4000).toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
