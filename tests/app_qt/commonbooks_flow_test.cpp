// The two books of the Books menu as a user runs them on the sample
// company: "Cash and Bank Book" with the cash and the bank account chosen
// and a month typed, O&K, the preview showing both accounts' columns and
// their balances, and the accounts offered again when the book is opened
// next; "Common Day Book" for the same month, the preview showing
// the day book with the cash balance carried from date to date.
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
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

class CommonBooksFlow : public Program {
 protected:
  // Runs the book of the Books menu's `command`: `fill` types its
  // parameters, then Screen and O&K; the preview's text comes back.
  // With `reopened`, the book is opened a second time and its first two
  // fields' texts come back there.
  QString run_book(const char* command, QString& title, std::function<void(QWidget*)> fill,
                   QString* reopened = nullptr);
};

QString CommonBooksFlow::run_book(const char* command, QString& title, std::function<void(QWidget*)> fill,
                                  QString* reopened) {
  Script& script = script_;
  QString pages;
  open_from_accounting_menu(script, command);
  script.then("the book's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&title, fill] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    title = w->windowTitle();
    retype(w, "ZZDATEFROM", "01/10/25");
    retype(w, "ZZDATEUPTO", "31/10/25");
    fill(w);
    click(part(w, "ZZONSCREEN"));
    click(part(w, "PUSHREPOKBUTTON"));
  });
  script.then("the preview", [] { return shown("PREVIEWWINDOW"); }, [&pages] {
    QWidget* w = shown("PREVIEWWINDOW");
    pages = preview_text(w);
    click(part(w, "PREVIEWDESTROY"));
  });
  script.then("the parameters again", [] { return !shown("PREVIEWWINDOW") && shown("PARAMETERDATAWINDOW"); }, [] {
    click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPEXITBUTTON"));
  });
  if (reopened) {
    script.then("closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [command] { choose(command); });
    script.then("the parameters of the next run", [] { return shown("PARAMETERDATAWINDOW"); }, [reopened] {
      QWidget* w = shown("PARAMETERDATAWINDOW");
      *reopened = text_of(w, "MACISNO1").trimmed() + "/" + text_of(w, "MACISNO2").trimmed();
      click(part(w, "PUSHREPEXITBUTTON"));
    });
  }
  script.then("closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  EXPECT_TRUE(script.finished()) << "steps done: " << script.done();
  return pages;
}

TEST_F(CommonBooksFlow, TheCashAndBankBookShowsBothAccountsSideBySide) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, reopened;
  const QString pages = run_book(
      "CBPRINT", title,
      [](QWidget* w) {
        type_into(w, "MACISNO1", "CASH");
        type_into(w, "MACISNO2", "BANK");
      },
      &reopened);
  EXPECT_EQ(title, "CASH BOOK");
  EXPECT_TRUE(pages.contains("CASH & BANK BOOK (From 01/10/25 Upto 31/10/25)")) << pages.toStdString();
  // Both accounts' columns on both halves, and their balances.
  EXPECT_TRUE(pages.contains("Receipts") && pages.contains("Deposits")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Payments") && pages.contains("Withdrawls")) << pages.toStdString();
  EXPECT_GE(pages.count("Balance b/f"), 2);
  EXPECT_GE(pages.count("Balance c/f"), 2);
  EXPECT_TRUE(pages.contains("Total"));
  // The accounts of the run are offered again.
  EXPECT_EQ(reopened, "CASH/BANK");
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(CommonBooksFlow, TheCommonDayBookShowsTheMonthWithTheCashBalance) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title;
  // The cash book woven in: "All Transactions Except Cash Book" cleared,
  // and one page for the month.
  const QString pages = run_book("DBPRINT", title, [](QWidget* w) {
    click(part(w, "INCLUDECASH"));
    click(part(w, "MPAGEBREAK"));
  });
  EXPECT_EQ(title, "Common Day Book");
  EXPECT_TRUE(pages.contains("DAY BOOK")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("TO Cash Balance b/f")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("By Cash Balance c/f"));
  EXPECT_TRUE(pages.contains("Total for date"));
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
