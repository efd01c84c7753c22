// The bank reconciliation as a user works it in the accounting edition:
// Vouchers, "Bank Reconcile Information", the bank account chosen and O&K,
// the balances in the footer, a bank date entered in the line's form with
// the keyboard, and Print showing the statement for that account without
// asking for one, whose balances are the window's.
#include <cstring>

#include <QLineEdit>
#include <QRegularExpression>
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

TEST_F(Program, TheReconciliationShowsTheBalancesAndPrintsTheStatementForItsAccount) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString books, bank_before, bank_after, period_end, pages, title;
  bool form_focus_on_date = false, had_date = false, keyboard_back = false;
  bool print_disabled_first = false, asks_account = true;
  open_from_accounting_menu(script_, "BANKRECONCILEBROWSER");
  script_.then("Bank Reconcile Information", [] { return shown("BANKRECONCILEBROWSER"); }, [&] {
    QWidget* w = shown("BANKRECONCILEBROWSER");
    print_disabled_first = !part(w, "TBPRINT")->isEnabled();
    type_into(w, "MACISNO", "BANK");
    click(part(w, "PBOK"));
  });
  script_.then("the account's lines", [] {
    QWidget* w = shown("BANKRECONCILEBROWSER");
    return w && part(w, "TBMODIFY")->isEnabled() && !text_of(w, "MBANKBAL").trimmed().isEmpty();
  }, [&] {
    QWidget* w = shown("BANKRECONCILEBROWSER");
    books = text_of(w, "MLEDGERBAL").trimmed();
    EXPECT_TRUE(books.endsWith("Dr") || books.endsWith("Cr")) << books.toStdString();
    bank_before = text_of(w, "MBANKBAL").trimmed();
    period_end = text_of(w, "MTODATE").trimmed();
    // Enter on the grid's line opens its bank-date form.
    press(Qt::Key_Return);
  });
  script_.then("the bank-date form", [] { return shown("BANKRECONCILEWINDOW"); }, [&] {
    QWidget* f = shown("BANKRECONCILEWINDOW");
    form_focus_on_date = focused() == part(f, "MGLBDATE");
    had_date = text_of(f, "MGLBDATE").contains(QRegularExpression("[0-9]"));
    // Cleared on the period's last day, or no longer cleared; Tab out of
    // the date, the form's last open field, saves.
    retype(f, "MGLBDATE", had_date ? QString() : period_end);
  });
  script_.then("the line saved", [] {
    return !shown("BANKRECONCILEWINDOW") && shown("BANKRECONCILEBROWSER");
  }, [&] {
    QWidget* w = shown("BANKRECONCILEBROWSER");
    bank_after = text_of(w, "MBANKBAL").trimmed();
    keyboard_back = w->isAncestorOf(focused());
    click(part(w, "TBPRINT"));
  });
  script_.then("the statement's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    asks_account = part(p, "MACISNO") != nullptr;
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the statement", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("back at the window", [] { return !shown("PREVIEWWINDOW") && shown("BANKRECONCILEBROWSER"); }, [] {
    click(part(shown("BANKRECONCILEBROWSER"), "TBEXIT"));
  });
  script_.then("the window closed", [] { return !shown("BANKRECONCILEBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(print_disabled_first);
  EXPECT_EQ(title, "Bank Reconciliation Statement");
  EXPECT_FALSE(asks_account);
  EXPECT_TRUE(pages.contains("Balance As Per Account Books:")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance As Per Bank Statement:")) << pages.toStdString();
  EXPECT_FALSE(bank_before.isEmpty());
  // The statement's balances are the window's, on the sample's own lines.
  auto printed = [&](const char* caption) {
    const qsizetype at = pages.indexOf(caption);
    return at < 0 ? QString() : pages.mid(at + qsizetype(std::strlen(caption))).section('\n', 0, 0).trimmed();
  };
  EXPECT_EQ(printed("Balance As Per Account Books:"), books);
  EXPECT_TRUE(form_focus_on_date);
  EXPECT_NE(bank_after, bank_before) << "bank date " << (had_date ? "taken out" : "entered");
  EXPECT_TRUE(keyboard_back);
  EXPECT_EQ(printed("Balance As Per Bank Statement:"), bank_after);
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
