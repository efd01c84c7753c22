// The general ledger as a user prints it in the accounting edition: Books,
// "General Ledger", the account list opened with "&Account List...", the
// first account ticked and confirmed, the screen chosen and OK: the preview
// shows that account's ledger, closing at the account's balance. And the
// voucher check list of the year, from the same menu, to the preview.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString ledger_pages(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

// The current balance of the account, as the footer prints it.
QString closing_of(const fs::path& prog, const char* code) {
  dbf::Table t;
  if (!t.open(company_file(prog, "ACCOUNT.DBF").string(), {.shared = true, .read_only = true})) return {};
  QString out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && util::trim(t.field_get("ACISNO").str()) == code)
      out = QString::fromStdString(util::trim(util::ACTTRANS(t.field_get("ACCURBAL").as_double(), "999999999.99")));
  t.close();
  return out;
}

TEST_F(Program, TheGeneralLedgerOfAnAccountPickedFromTheListReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, list_title, pages;
  bool list_enabled = false;
  open_from_accounting_menu(script_, "LEDGER_GENERAL");
  script_.then("the ledger's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    list_enabled = part(p, "PBACLIST") && part(p, "PBACLIST")->isEnabled();
    // The list is modal: pressed from the event loop, not inside this step.
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PBACLIST")); });
  });
  script_.then("the account list", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    list_title = pick->windowTitle();
    click(part(pick, "PBSELECT"));  // the first account, CASH
    click(part(pick, "PBOK"));
  });
  script_.then("back at the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] {
                 QWidget* p = shown("PARAMETERDATAWINDOW");
                 click(part(p, "ZZONSCREEN"));
                 click(part(p, "PUSHREPOKBUTTON"));
               });
  script_.then("the ledger", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = ledger_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "General Ledger");
  EXPECT_TRUE(list_enabled);
  EXPECT_EQ(list_title, "ACCOUNT LIST");
  EXPECT_TRUE(pages.contains("Ledger (From ")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("(CASH)")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("Balance b/f")) << pages.toStdString();
  const QString closing = closing_of(prog_.path(), "CASH");
  ASSERT_FALSE(closing.isEmpty());
  const qsizetype at = pages.indexOf("Balance as on ");
  ASSERT_GE(at, 0) << pages.toStdString();
  EXPECT_TRUE(pages.mid(at).section(QLatin1Char(10), 0, 0).simplified().endsWith(": " + closing))
      << pages.mid(at).section('\n', 0, 0).toStdString() << " / " << closing.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, TheVoucherCheckListOfTheYearReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, pages;
  open_from_accounting_menu(script_, "VNPRINT");
  script_.then("the check list's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the check list", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = ledger_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Check List");
  EXPECT_TRUE(pages.contains("Voucher Check List From ")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Amount (Rs.)"));
  EXPECT_TRUE(pages.contains(" Dr") && pages.contains(" Cr"));
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
