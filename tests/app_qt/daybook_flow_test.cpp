// The day books as a user prints them in the accounting edition: Books,
// "Day Book Print", the list of books by name, Print on a book, its
// parameters with the screen as output, and the book in the preview.
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

#include "app_qt/program_support.h"
#include "platform/dbf/table.h"
#include "util/strings.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The account's opening balance and its ledger lines (date, amount).
struct AccountLines {
  double opening = 0;
  std::vector<std::pair<rt::Date, double>> lines;
};
AccountLines account_lines(const fs::path& prog, const char* account) {
  AccountLines a;
  dbf::Table t;
  if (t.open(company_file(prog, "ACCOUNT.DBF").string(), {.shared = true, .read_only = true})) {
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && util::trim(t.field_get("ACISNO").to_text()) == account)
        a.opening = t.field_get("ACOPBAL").as_double();
    t.close();
  }
  if (t.open(company_file(prog, "GRLEDGER.DBF").string(), {.shared = true, .read_only = true})) {
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && util::trim(t.field_get("GLACISNO").to_text()) == account)
        a.lines.emplace_back(t.field_get("GLDATE").as_date(), t.field_get("GLAMOUNT").as_double());
    t.close();
  }
  return a;
}

// The amount on the first line of the text that holds `caption`, or the
// last such line.
QString amount_on(const QString& pages, const char* caption, bool last) {
  const QStringList lines = pages.split('\n');
  QString found;
  for (const QString& l : lines) {
    if (!l.contains(caption)) continue;
    found = l.section(caption, 1).simplified();
    if (!last) break;
  }
  return found;
}

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

TEST_F(Program, DayBookPrintOpensTheListAndPrintsTheChosenBookToThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, pages, from, upto;
  bool asks_account = true;
  open_from_accounting_menu(script_, "BK_PRINT");
  script_.then("the day-book list", [] { return shown("DAYBOOKBROWSER"); }, [] {
    // The books by name: the bank book first.
    click(part(shown("DAYBOOKBROWSER"), "TBPRINT"));
  });
  script_.then("the book's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    asks_account = part(p, "MACNAME") != nullptr;
    from = text_of(p, "ZZDATEFROM").trimmed();
    upto = text_of(p, "ZZDATEUPTO").trimmed();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the book", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("back at the list", [] { return !shown("PREVIEWWINDOW") && shown("DAYBOOKBROWSER"); }, [] {
    click(part(shown("DAYBOOKBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("DAYBOOKBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title.trimmed(), "BANK BOOK");
  EXPECT_FALSE(asks_account);  // the bank book names its account
  // A book that skips a page each date names the day in its title.
  EXPECT_TRUE(pages.contains("BANK BOOK for ")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Deposits")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance b/f") || pages.contains("Balance c/f")) << pages.toStdString();
  // The first balance brought forward is the opening balance and the lines
  // before the period; the last carried forward the balance at its end.
  const rt::Date start = rt::Date::ctod(from.toStdString()), end = rt::Date::ctod(upto.toStdString());
  ASSERT_FALSE(start.empty()) << from.toStdString();
  const AccountLines bank = account_lines(prog_.path(), "BANK");
  double before = bank.opening, after = bank.opening;
  for (const auto& [date, amount] : bank.lines) {
    if (date < start) before += amount;
    if (date <= end) after += amount;
  }
  EXPECT_EQ(amount_on(pages, "Balance b/f", false), QString::asprintf("%.2f", std::fabs(before)))
      << pages.toStdString();
  EXPECT_EQ(amount_on(pages, "Balance c/f", true), QString::asprintf("%.2f", std::fabs(after)))
      << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace

namespace {

TEST_F(Program, AMultiColumnBookPrintsItsColumnsToThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, pages;
  bool has_forms = false;
  open_from_accounting_menu(script_, "BK_PRINT");
  script_.then("the day-book list", [] { return shown("DAYBOOKBROWSER"); }, [] {
    // The second book by name: the cash and bank columns.
    press(Qt::Key_Down);
    click(part(shown("DAYBOOKBROWSER"), "TBPRINT"));
  });
  script_.then("the book's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    has_forms = part(p, "MDETAIL") && part(p, "MDSUMMARY") && part(p, "MMSUMMARY") && part(p, "MPAGEBREAK");
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the book", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("back at the list", [] { return !shown("PREVIEWWINDOW") && shown("DAYBOOKBROWSER"); }, [] {
    click(part(shown("DAYBOOKBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("DAYBOOKBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title.trimmed(), "CASH AND BANK COLUMNS");
  EXPECT_TRUE(has_forms);
  EXPECT_TRUE(pages.contains("CASH AND BANK COLUMNS (From")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Net Amount")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Cash")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Bank")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Total")) << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
