// The cheque lists as a user opens them in the accounting edition: Books,
// "Pending Cheques Received" lists the sample company's received cheques
// still to be presented, View shows one in its entry form and Print gives
// the list of the period in the preview; Books, "Missing Cheque List" for
// the bank account gives the cheque numbers its payments left out.
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include "accounting/ledgerpost.h"
#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

QString preview_pages(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

// The received cheques of the sample still pending, by their numbers.
std::vector<std::string> pending_receipts(const fs::path& prog) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "PDCHDR.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && t.field_get("PDCSR").str() == "Rp " && !t.field_get("PDCPRESENT").as_logic())
      out.push_back(util::trim(t.field_get("PDCCHQNO").str()));
  return out;
}

TEST_F(Program, PendingReceivedChequesAreListedViewedAndPrinted) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::vector<std::string> pending = pending_receipts(prog_.path());
  ASSERT_FALSE(pending.empty());
  QuickLogins quick;
  QStringList boxes;
  QString caption, viewed, title, pages;
  int rows = -1;
  bool no_add = false;
  open_from_accounting_menu(script_, "PDCRECEIPTLISTBROWSER");
  script_.then("the pending cheques", [] { return shown("PDCRECEIPTLISTBROWSER"); }, [&] {
    QWidget* list = shown("PDCRECEIPTLISTBROWSER");
    caption = list->windowTitle();
    no_add = part(list, "TBADD") == nullptr || !part(list, "TBADD")->isVisible();
    if (auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"))) rows = static_cast<int>(grid->grid().rows().size());
    click(part(list, "TBVIEW"));
  });
  script_.then("the cheque's form", [&] {
    answer_boxes(boxes);
    return shown("PDCHDRWINDOW");
  }, [&] {
    QWidget* f = shown("PDCHDRWINDOW");
    viewed = text_of(f, "PDCCHQNO").trimmed();
    click(part(f, "TBCANCEL"));
  });
  script_.then("the list again", [] { return !shown("PDCHDRWINDOW") && shown("PDCRECEIPTLISTBROWSER"); }, [] {
    click(part(shown("PDCRECEIPTLISTBROWSER"), "TBPRINT"));
  });
  script_.then("the cheque list's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    // The sample's cheques are entered in March and dated in April and May.
    retype(p, "ZZDATEFROM", "01/03/26");
    retype(p, "ZZDATEUPTO", "31/05/26");
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the preview", [&] {
    answer_boxes(boxes);
    return shown("PREVIEWWINDOW");
  }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("back at the list", [] { return !shown("PREVIEWWINDOW") && shown("PDCRECEIPTLISTBROWSER"); }, [] {
    click(part(shown("PDCRECEIPTLISTBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("PDCRECEIPTLISTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(caption, "Post Dated Cheques Receipt List");
  EXPECT_TRUE(no_add);
  EXPECT_EQ(rows, static_cast<int>(pending.size()));
  // The list opens on the newest cheque.
  EXPECT_EQ(viewed.toStdString(), pending.back());
  EXPECT_EQ(title, "Post Dated Cheques List");
  EXPECT_TRUE(pages.contains("List Of Pending Post Dated Cheques For")) << pages.toStdString();
  for (const std::string& n : pending) EXPECT_TRUE(pages.contains(QString::fromStdString(n))) << n << "\n" << pages.toStdString();
  EXPECT_FALSE(pages.contains("100001")) << "an issued cheque";
  EXPECT_EQ(visible_windows(), 0);
}

// Three payments from the bank on cheques 100001, 100002 and 100004.
void pay_by_cheques(const fs::path& prog, rt::Date day) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  long n = 990001;
  for (const char* cheque : {"100001", "100002", "100004"}) {
    accounting::Voucher v;
    v.series = "WD";
    v.number = std::to_string(n++);
    v.date = day;
    v.accounts = {"S00001", "BANK"};
    v.amounts = {-1000, 1000};
    v.references = std::vector<std::string>{cheque, ""};
    v.narration = "Paid by cheque";
    const accounting::Posted p = accounting::LEDGERPOST(v);
    ASSERT_TRUE(p) << p.reason;
  }
}

TEST_F(Program, TheMissingChequeListOfTheBankAccount) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::vector<Row> companies = stored_rows(prog_.path());
  ASSERT_FALSE(companies.empty());
  pay_by_cheques(prog_.path(), companies.front().from + 40);
  QuickLogins quick;
  QStringList boxes;
  QString title, bank, pages;
  open_from_accounting_menu(script_, "MISSINGCHEQUES");
  script_.then("the parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    auto* e = qobject_cast<QLineEdit*>(part(p, "MBANKNAME"));
    ASSERT_NE(e, nullptr);
    click(e);
    QTest::keyClicks(e, "S");
  });
  script_.then("the account list", [] { return shown("ACCOUNTBROWSER"); }, [] {
    QWidget* grid = part(shown("ACCOUNTBROWSER"), "BROWSER");
    ASSERT_NE(grid, nullptr);
    QTest::keyClicks(focused(), "TATE BANK");
    QTest::keyClick(grid, Qt::Key_Return);
  });
  script_.then("the bank taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return p && !shown("ACCOUNTBROWSER") && text_of(p, "MBANKNAME").trimmed().startsWith("STATE");
  }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    bank = text_of(p, "MBANKNAME").trimmed();
    retype(p, "MSTARTVNO", "100001");
    retype(p, "MLASTVNO", "100006");
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the preview", [&] {
    answer_boxes(boxes);
    return shown("PREVIEWWINDOW");
  }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the parameters again", [] { return !shown("PREVIEWWINDOW") && shown("PARAMETERDATAWINDOW"); }, [] {
    click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPEXITBUTTON"));
  });
  script_.then("closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(title, "Missing Cheques");
  EXPECT_EQ(bank, "STATE BANK CURRENT ACCOUNT");
  EXPECT_TRUE(pages.contains("MISSING CHEQUES DETAILS")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("STATE BANK CURRENT ACCOUNT")) << pages.toStdString();
  EXPECT_TRUE(pages.contains(QRegularExpression("1\\.\\s+100003\\s*\\n"))) << pages.toStdString();
  EXPECT_TRUE(pages.contains(QRegularExpression("2\\.\\s+100005\\s+To 100006"))) << pages.toStdString();
  EXPECT_FALSE(pages.contains("100001 ")) << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
