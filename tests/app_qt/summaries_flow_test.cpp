// The four-column trial balance, the schedule's monthly account summary
// and the schedule list as a user runs them from the Statements menu on
// the sample company, each shown on the screen.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <functional>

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

class SummaryPrint : public Program {
 protected:
  // Runs the command to the preview: `schedule` (when given) is the
  // schedule field, filled with the first schedule of its list (F4);
  // `button` (when given) opens a pick list in which every row is ticked
  // before OK.
  void print(const char* command, const char* schedule, const char* button, QString& caption, QString& pages,
             std::function<void(QWidget*)> check = {}) {
    const sample::Summary written = test::write_program_sample(prog_.path());
    ASSERT_TRUE(written.ok) << written.error;
    QuickLogins quick;
    open_from_accounting_menu(script_, command);
    script_.then("the parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&, schedule] {
      QWidget* p = shown("PARAMETERDATAWINDOW");
      caption = p->windowTitle();
      if (check) check(p);
      click(part(p, "ZZONSCREEN"));
      if (schedule) {
        click(part(p, schedule));
        press(Qt::Key_F4);
      }
    });
    if (schedule) {
      script_.then("the schedule list", [] { return shown("SCHEDULEBROWSER"); },
                   [] { QTest::keyClick(part(shown("SCHEDULEBROWSER"), "BROWSER"), Qt::Key_Return); });
      script_.then("the schedule taken", [schedule] {
        QWidget* p = shown("PARAMETERDATAWINDOW");
        return !shown("SCHEDULEBROWSER") && p && text_of(p, schedule).trimmed() == "CAPITAL";
      }, [] {});
    }
    if (button)
      script_.then("the pick list's button", [] { return shown("PARAMETERDATAWINDOW"); }, [button] {
        // The pick list is modal: clicked from the event loop.
        QTimer::singleShot(0, [button] { click(part(shown("PARAMETERDATAWINDOW"), button)); });
      });
    if (button) {
      script_.then("the pick list", [] { return shown("SELECTIONWINDOW"); },
                   [] { click(part(shown("SELECTIONWINDOW"), "PBSELECTALL")); });
      script_.then("every row ticked", [] { return shown("SELECTIONWINDOW"); },
                   [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
    }
    script_.then("back in the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
                 [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
    script_.then("the report", [] { return shown("PREVIEWWINDOW"); }, [&] {
      QWidget* p = shown("PREVIEWWINDOW");
      pages = preview_pages(p);
      click(part(p, "PREVIEWDESTROY"));
    });
    script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] { shell()->close(); });
    EXPECT_EQ(run({"/PRAX"}), 0);
    ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  }
};

TEST_F(SummaryPrint, TheFourColumnTrialBalance) {
  QString caption, pages;
  bool summary_disables = false, detail_enables = false;
  print("TRIALBALDETAIL", nullptr, nullptr, caption, pages, [&](QWidget* p) {
    // Summary clears and disables the schedule field; Detail gives it back.
    click(part(p, "SUMMARY"));
    summary_disables = !part(p, "SCNAME")->isEnabled();
    click(part(p, "DETAIL"));
    detail_enables = part(p, "SCNAME")->isEnabled();
  });
  EXPECT_TRUE(summary_disables);
  EXPECT_TRUE(detail_enables);
  EXPECT_EQ(caption, "Trial Balance");
  EXPECT_TRUE(pages.contains("Op. Bal")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("RENT OF THE GODOWN")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Total")) << pages.toStdString();
}

TEST_F(SummaryPrint, TheMonthlySummaryOfASchedule) {
  QString caption, pages;
  print("ACCSUM", "MSCNAME", "PBMONTHLIST", caption, pages);
  EXPECT_EQ(caption, "Schedule Account Wise Summary");
  EXPECT_TRUE(pages.contains("Schedule Account Wise Summary")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Account Name: PROPRIETOR'S CAPITAL")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("April")) << pages.toStdString();
}

TEST_F(SummaryPrint, TheScheduleListOfEverySchedule) {
  QString caption, pages;
  print("MULTISCH", nullptr, "PBSCHEDULE", caption, pages);
  EXPECT_EQ(caption, "Schedule List");
  EXPECT_TRUE(pages.contains("Schedule Wise Account Wise Summary from")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("RENT OF THE GODOWN")) << pages.toStdString();
}

}  // namespace
