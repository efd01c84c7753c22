// The printed account statements as a user runs them from the Books menu:
// "Account Statement" with an account typed by name, and "Account
// Statement by Schedule" with a master account, each shown on the screen.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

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

class StatementPrint : public Program {
 protected:
  // The statement of the command run for the rent account: the parameter
  // window's caption and the pages shown.
  void print(const char* command, const char* name_field, QString& caption, QString& pages) {
    const sample::Summary written = test::write_program_sample(prog_.path());
    ASSERT_TRUE(written.ok) << written.error;
    QuickLogins quick;
    open_from_accounting_menu(script_, command);
    script_.then("the statement's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&, name_field] {
      QWidget* p = shown("PARAMETERDATAWINDOW");
      caption = p->windowTitle();
      auto* e = qobject_cast<QLineEdit*>(part(p, name_field));
      ASSERT_NE(e, nullptr);
      click(e);
      QTest::keyClicks(e, "R");
    });
    // Typing opens the account list; the rest of the name finds the
    // account there and Enter picks it.
    script_.then("the account list", [] { return shown("ACCOUNTBROWSER"); }, [] {
      QWidget* list = shown("ACCOUNTBROWSER");
      QWidget* grid = part(list, "BROWSER");
      QTest::keyClicks(focused() ? focused() : (grid ? grid : list), "ENT");
    });
    script_.then("the account found", [] {
      QWidget* list = shown("ACCOUNTBROWSER");
      return list && focused();
    }, [] {
      QTest::qWait(200);
      QTest::keyClick(focused(), Qt::Key_Return);
    });
    script_.then("the account picked", [name_field] {
      QWidget* p = shown("PARAMETERDATAWINDOW");
      return !shown("ACCOUNTBROWSER") && p && text_of(p, name_field).trimmed() == "RENT OF THE GODOWN";
    }, [] {
      QWidget* p = shown("PARAMETERDATAWINDOW");
      click(part(p, "ZZONSCREEN"));
      click(part(p, "PUSHREPOKBUTTON"));
    });
    script_.then("the statement", [] { return shown("PREVIEWWINDOW"); }, [&] {
      QWidget* p = shown("PREVIEWWINDOW");
      pages = preview_pages(p);
      click(part(p, "PREVIEWDESTROY"));
    });
    script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] { shell()->close(); });
    EXPECT_EQ(run({"/PRAX"}), 0);
    ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  }
};

TEST_F(StatementPrint, TheAccountStatementOfAnAccountTypedByName) {
  QString caption, pages;
  print("ACST", "MACNAME", caption, pages);
  EXPECT_EQ(caption, "Account Statement");
  EXPECT_TRUE(pages.contains("RENT OF THE GODOWN(RENT)")) << "[" << pages.toStdString() << "]";
  EXPECT_TRUE(pages.contains("To  Rent of the godown")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance as on Mar 31,2026 :")) << pages.toStdString();
}

TEST_F(StatementPrint, TheScheduleStatementWithAMasterAccount) {
  QString caption, pages;
  print("ACSTSCH", "MACNAME", caption, pages);
  EXPECT_EQ(caption, "Account Statement-Schedule");
  EXPECT_TRUE(pages.contains("RENT OF THE GODOWN")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance as on Mar 31,2026 :")) << pages.toStdString();
}

}  // namespace
