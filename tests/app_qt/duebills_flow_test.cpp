// The bill-wise outstanding report as a user runs it in the accounting
// edition: Receivables, "Total OutStanding", the cash and bank balances
// picked from the schedule list, every series ticked in the series list,
// on screen, OK: the open lines of the schedule's accounts on the preview.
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

TEST_F(Program, TheTotalOutstandingOfAScheduleReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString caption, pages, schedule;
  open_from_accounting_menu(script_, "DUEBILLS_TOTOUTSTANDINGS");
  script_.then("the report's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    caption = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "MSCNAME"));
    press(Qt::Key_F4);
  });
  script_.then("the schedule list", [] { return shown("SCHEDULEBROWSER"); }, [] {
    QWidget* list = part(shown("SCHEDULEBROWSER"), "BROWSER");
    QTest::keyClicks(list, "CASH");
    QTest::keyClick(list, Qt::Key_Return);
  });
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return !shown("SCHEDULEBROWSER") && p && !text_of(p, "MSCNAME").trimmed().isEmpty();
  }, [&] {
    schedule = text_of(shown("PARAMETERDATAWINDOW"), "MSCNAME").trimmed();
    // The series list is modal: clicked from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PBSERIES")); });
  });
  script_.then("the series list", [] { return shown("SELECTIONWINDOW"); },
               [] { click(part(shown("SELECTIONWINDOW"), "PBSELECTALL")); });
  script_.then("every series ticked", [] { return shown("SELECTIONWINDOW"); },
               [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
  script_.then("back in the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
  script_.then("the report", [] { return shown("PREVIEWWINDOW"); }, [&] {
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
  EXPECT_EQ(caption, "Total OutStanding");
  EXPECT_TRUE(pages.contains("Total Outstanding As on ")) << pages.toStdString();
  EXPECT_EQ(schedule, "CASH & BANK BALANCES");
  EXPECT_TRUE(pages.contains("CASH & BANK BALANCES")) << pages.left(3000).toStdString();
  // The bank's deposits and withdrawals are open lines of the series ticked.
  EXPECT_TRUE(pages.contains("STATE BANK CURRENT ACCOUNT")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Transaction Id")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Grand Total")) << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
