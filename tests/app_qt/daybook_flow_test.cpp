// The day books as a user prints them in the accounting edition: Books,
// "Day Book Print", the list of books by name, Print on a book, its
// parameters with the screen as output, and the book in the preview.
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

TEST_F(Program, DayBookPrintOpensTheListAndPrintsTheChosenBookToThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const int iterations = data::inventory::user_table_settings().hash_iterations;
  data::inventory::user_table_settings().hash_iterations = 1000;
  QString title, pages;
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
  data::inventory::user_table_settings().hash_iterations = iterations;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title.trimmed(), "BANK BOOK");
  EXPECT_FALSE(asks_account);  // the bank book names its account
  // A book that skips a page each date names the day in its title.
  EXPECT_TRUE(pages.contains("BANK BOOK for ")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Deposits")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance b/f") || pages.contains("Balance c/f")) << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
