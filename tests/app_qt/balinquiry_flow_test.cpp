// The balance inquiry as a user works it in the accounting edition: Books,
// "Inquire Account Balance", a debit balance range, S&how Details with the
// count and totals under the grid, and Print showing the balance list of
// the listed accounts in the preview.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString label_text(QWidget* window, const char* name) {
  auto* l = qobject_cast<QLabel*>(part(window, name));
  return l ? l->text() : QString();
}

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

TEST_F(Program, TheBalanceInquiryListsADebitRangeAndPrintsItsBalances) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString count_before, count_after, debit_total, credit_total, pages, title;
  bool inquire_off_first = false, inquire_on_after = false, fields_off = false;
  open_from_accounting_menu(script_, "INQUIREBALANCEWINDOW");
  script_.then("Inquire Account Balance", [] { return shown("INQUIREBALANCEWINDOW"); }, [&] {
    QWidget* w = shown("INQUIREBALANCEWINDOW");
    count_before = label_text(w, "FTTOTNO");
    inquire_off_first = !part(w, "INQUIRE")->isEnabled();
    type_into(w, "MDRBAL1", "1");
    click(part(w, "SHOWDETAILS"));
  });
  script_.then("the listed accounts", [] {
    QWidget* w = shown("INQUIREBALANCEWINDOW");
    return w && part(w, "INQUIRE")->isEnabled();
  }, [&] {
    QWidget* w = shown("INQUIREBALANCEWINDOW");
    inquire_on_after = true;
    fields_off = !part(w, "MDRBAL1")->isEnabled();
    count_after = label_text(w, "FTTOTNO");
    debit_total = label_text(w, "FTCURDRBAL");
    credit_total = label_text(w, "FTCURCRBAL");
    click(part(w, "PBPRINT"));
  });
  script_.then("what to print", [] { return shown("INQBALPRINT"); }, [&] {
    click(part(shown("INQBALPRINT"), "PUSHOKBUTTON"));
  });
  script_.then("the balance list's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the balance list", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("back at the inquiry", [] { return !shown("PREVIEWWINDOW") && shown("INQUIREBALANCEWINDOW"); },
               [] { click(part(shown("INQUIREBALANCEWINDOW"), "DESTROY")); });
  script_.then("the window closed", [] { return !shown("INQUIREBALANCEWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(inquire_off_first);
  EXPECT_TRUE(inquire_on_after);
  EXPECT_TRUE(fields_off);
  EXPECT_EQ(count_before.simplified(), "Total : 0");
  EXPECT_TRUE(count_after.startsWith("Total : ")) << count_after.toStdString();
  EXPECT_NE(count_after.simplified(), "Total : 0");
  // Only debit balances pass a debit bound.
  EXPECT_EQ(credit_total.trimmed(), "0.00");
  EXPECT_NE(debit_total.trimmed(), "0.00");
  EXPECT_EQ(title, "Account Balances");
  EXPECT_TRUE(pages.contains("For Dr. Balance :>=")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Dr")) << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
