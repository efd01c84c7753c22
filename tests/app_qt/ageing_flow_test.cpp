// The ageing analysis as a user runs it in the accounting edition:
// Receivables, "Ageing Analysis", the debtors' schedule picked from its
// list, the account list confirmed with every debtor ticked, the screen
// chosen and OK: the preview shows each debtor's balance by age and the
// totals line. Periods that do not fall from left to right keep the window
// open with the reason.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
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

// In the schedule list the F4 of the schedule field opened: down the list,
// by name, to the debtors, and Return.
void pick_debtors(Script& script, int& debtors_row) {
  script.then("the schedule list", [] { return shown("SCHEDULEBROWSER"); }, [&debtors_row] {
    debtors_row = down_to(shown("SCHEDULEBROWSER"), "SUNDRY DEBTORS", 60);
    ASSERT_GE(debtors_row, 0);
  });
}

TEST_F(Program, TheAgeingAnalysisOfTheDebtorsReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, list_title, refusal, pages;
  int debtors_row = -1;
  open_from_accounting_menu(script_, "AGEINGBAL_AGEINGANALYSIS");
  script_.then("the ageing parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "MSCNAME"));
    press(Qt::Key_F4);
  });
  pick_debtors(script_, debtors_row);
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return !shown("SCHEDULEBROWSER") && p && text_of(p, "MSCNAME").trimmed() == "SUNDRY DEBTORS";
  }, [] {
    // The account list is modal: pressed from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PBACLIST")); });
  });
  script_.then("the account list", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    list_title = pick->windowTitle();
    click(part(pick, "PBOK"));  // every debtor starts ticked
  });
  script_.then("back at the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] {
                 QWidget* p = shown("PARAMETERDATAWINDOW");
                 retype(p, "MPERIOD", "30,60,90");
                 click(part(p, "PUSHREPOKBUTTON"));
               });
  script_.then("the periods refused", [] { return shown("TBERRORBOX"); }, [&] {
    refusal = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    retype(p, "MPERIOD", "121,91,61,31,0");
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the ageing analysis", [] { return shown("PREVIEWWINDOW"); }, [&] {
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
  EXPECT_EQ(title, "Age Wise Due Balances");
  EXPECT_EQ(list_title, "Select Accounts");
  EXPECT_TRUE(refusal.contains("Ageing Periods Must Be In Descending Order")) << refusal.toStdString();
  EXPECT_TRUE(pages.contains("Age Wise Analysis as on ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("121 Or More")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("0-30 DAYS"));
  EXPECT_TRUE(pages.contains(" Dr")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Total"));
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, TheBalancesDueOfTheDebtorsReachThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, refusal, pages;
  int debtors_row = -1;
  open_from_accounting_menu(script_, "BALQR");
  script_.then("the parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no schedule yet", [] { return shown("TBERRORBOX"); }, [&] {
    refusal = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* field = part(shown("PARAMETERDATAWINDOW"), "MSCNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  pick_debtors(script_, debtors_row);
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return !shown("SCHEDULEBROWSER") && p && text_of(p, "MSCNAME").trimmed() == "SUNDRY DEBTORS";
  }, [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
  script_.then("the balances due", [] { return shown("PREVIEWWINDOW"); }, [&] {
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
  EXPECT_EQ(title, "Balance Due");
  EXPECT_TRUE(refusal.contains("Empty schedule")) << refusal.toStdString();
  EXPECT_TRUE(pages.contains("Balances Due From ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("SUNDRY DEBTORS")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Dr.")) << pages.left(2000).toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
