// The voucher-number utilities as a user runs them in the accounting
// edition: Vouchers, "Copy Voucher No." copies credit note 5 to 8, "Change
// Voucher No." moves the copy to 9, and "ReSequence Voucher No." refuses the
// sample's journals, whose lines have no headers, then numbers the credit
// notes by date, after which the company's tables are re-indexed.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "accounting/ledgerpost.h"
#include "accounting/vouchers/voucherprint.h"
#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

fs::path company_folder(const fs::path& prog) { return prog / sample::kSampleAlias; }

// Two credit notes: 5 of 5 May and 2 of 3 May, each a voucher header with
// two ledger lines; and a debit note posted without its header, which
// the resequencing refuses.
void add_journals(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, company_folder(prog).string() + "/"};
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK",
                        "BKTYPE", "BKDETAIL", "STDPART", "PDCHDR", "PDCDTL", "CHQISSUE", "TDSDTL"})
    list.push_back({n, ""});
  ASSERT_TRUE(data::check_tables(list, false));
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
  for (auto [no, day, amount] : {std::tuple{"000005", 5, 120.0}, std::tuple{"000002", 3, 80.0}}) {
    accounting::Voucher v;
    v.series = "CN ";
    v.number = no;
    v.date = rt::Date::from_ymd(2024, 5, day);
    v.accounts = {"CASH", "CASH"};
    v.amounts = {-amount, amount};
    v.narration = std::string("JOURNAL ") + no;
    ASSERT_TRUE(accounting::LEDGERPOST(v));
    auto h = data::create_table(rt::Symbol("VHEADER"));
    ASSERT_TRUE(h->APPEND());
    h->FIELDPUT(rt::Usual("VHVTSERIES"), rt::Usual("CN "));
    h->FIELDPUT(rt::Usual("VHNO"), rt::Usual(no));
    h->FIELDPUT(rt::Usual("VHDATE"), rt::Usual(v.date));
    h->COMMITANDUNLOCK();
    h->CLOSE();
  }
  accounting::Voucher orphan;
  orphan.series = "DN ";
  orphan.number = "000001";
  orphan.date = rt::Date::from_ymd(2024, 5, 4);
  orphan.accounts = {"CASH", "CASH"};
  orphan.amounts = {-10.0, 10.0};
  ASSERT_TRUE(accounting::LEDGERPOST(orphan));
}

// "number date" of every credit-note header, in record order.
std::vector<std::string> journals(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, company_folder(prog).string() + "/"};
  data::OpenAs how;
  how.order = rt::Usual(0L);
  data::OpenedTable<data::DBFSERVER> h(data::create_table(rt::Symbol("VHEADER"), data::unopened()), how);
  std::vector<std::string> out;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1))
    if (h->FIELDGET(rt::Usual("VHVTSERIES")).str() == "CN ")
      out.push_back(h->FIELDGET(rt::Usual("VHNO")).str() + " " + h->FIELDGET(rt::Usual("VHDATE")).as_date().dtos());
  return out;
}

void pick_type(QWidget* dialog, const char* name) {
  auto* c = qobject_cast<QComboBox*>(part(dialog, "MCOMBONAME"));
  ASSERT_NE(c, nullptr);
  c->setFocus();
  const int wanted = c->findText(name);
  ASSERT_GE(wanted, 0) << name;
  if (c->currentIndex() < 0) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() < wanted) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() > wanted) QTest::keyClick(c, Qt::Key_Up);
}

// One run of a copy or change dialog from the menu: type, old and new
// number, C&HANGE, Yes, then &CANCEL once it is ready for the next voucher.
void number_dialog(Script& script, QStringList& boxes, const char* command, const char* old_no, const char* new_no) {
  script.then(std::string("the menu for ") + command, [command] {
    return !shown("COPYVOUCHERNO") && !shown("CHANGEVOUCHERNO") && menu_command(shell(), command);
  }, [command] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose(command);
  });
  script.then(std::string(command) + " shown", [command] { return shown(command); }, [command, old_no, new_no] {
    QWidget* d = shown(command);
    pick_type(d, "CREDIT NOTE");
    type_into(d, "MOLDCODE", old_no);
    type_into(d, "MNEWCODE", new_no);
    click(part(d, "PBCHANGE"));
  });
  script.then("the question answered", [&boxes] { return answer_box(boxes, {"TBYESNOBOX"}); });
  script.then("ready for the next voucher", [command] {
    QWidget* d = shown(command);
    return d && !shown("TBYESNOBOX") && text_of(d, "MOLDCODE").trimmed().isEmpty();
  }, [command] { click(part(shown(command), "DESTROY")); });
}

TEST_F(Program, VoucherNumbersAreCopiedChangedAndResequencedFromTheAccountingMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_journals(prog_.path());
  QuickLogins quick;
  QStringList boxes;
  std::vector<std::string> after_copy, after_change;
  first_log_in(script_);
  number_dialog(script_, boxes, "COPYVOUCHERNO", "5", "8");
  script_.then("the copy closed", [] { return !shown("COPYVOUCHERNO"); },
               [&] { after_copy = journals(prog_.path()); });
  number_dialog(script_, boxes, "CHANGEVOUCHERNO", "000008", "9");
  script_.then("the change closed", [] { return !shown("CHANGEVOUCHERNO"); },
               [&] { after_change = journals(prog_.path()); });
  script_.then("the menu for RESEQUENCEVOUCHERNO", [] { return menu_command(shell(), "RESEQUENCEVOUCHERNO"); },
               [] { choose("RESEQUENCEVOUCHERNO"); });
  script_.then("the series asked for", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    EXPECT_EQ(w->windowTitle().toStdString(), "ReSequence Voucher No.");
    type_into(w, "MSERIES", "DN");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the journals refused", [&boxes] { return answer_box(boxes, {"TBINFOBOX"}); });
  script_.then("the window kept for another series", [] { return shown("PARAMETERDATAWINDOW") && !shown("TBINFOBOX"); },
               [] {
                 QWidget* w = shown("PARAMETERDATAWINDOW");
                 retype(w, "MSERIES", "CN");
                 click(part(w, "PUSHOKBUTTON"));
               });
  script_.then("the run and the re-index done", [&] {
    answer_boxes(boxes);
    return !shown("PARAMETERDATAWINDOW") && !shown("SCROLLBARPROCESS") &&
           fs::exists(company_folder(prog_.path()) / "VT.DBF");
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(boxes.join("|").contains("Do you Really want to Copy Voucher No. ?")) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.join("|").contains("Do you Really want to Change Voucher No. ?")) << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.join("|").contains("Selected Series has no Entries in Voucher Table.")) << boxes.join("|").toStdString();
  EXPECT_EQ(after_copy, (std::vector<std::string>{"000005 20240505", "000002 20240503", "000008 20240505"}));
  EXPECT_EQ(after_change, (std::vector<std::string>{"000005 20240505", "000002 20240503", "000009 20240505"}));
  // By date, the two of 5 May in the order of their old numbers.
  EXPECT_EQ(journals(prog_.path()),
            (std::vector<std::string>{"000002 20240505", "000001 20240503", "000003 20240505"}));
  EXPECT_TRUE(fs::exists(company_folder(prog_.path()) / "VT.DBF"));
  EXPECT_EQ(visible_windows(), 0);
}

QString view_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

// The print as the voucher list starts it for the voucher under its cursor
// (here over the voucher types' list), run to the preview.
TEST_F(Program, AVoucherPrintsToThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_journals(prog_.path());
  QuickLogins quick;
  rt::Ref<ui::TBTABLE> list;
  QString pages, caption;
  first_log_in(script_);
  script_.then("the accounting menu", [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "COPYVOUCHERNO"); },
               [&list] {
                 if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
                 list = ui::TBTABLE::create(rt::Symbol("VNTYPEBROWSER"), rt::Ref<gui::Window>(app::main_window()));
                 ASSERT_TRUE(list);
                 list->SHOW();
                 accounting::vouchers::open_voucher_print(*list, "CN ", 5);
               });
  script_.then("the print's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&caption] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    caption = w->windowTitle();
    EXPECT_EQ(text_of(w, "INO").trimmed().toStdString(), "5");
    click(part(w, "ZZONSCREEN"));
    click(part(w, "PUSHREPOKBUTTON"));
  });
  script_.then("the preview", [] { return shown("PREVIEWWINDOW"); }, [&pages] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = view_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [&list] {
    if (QWidget* w = shown("PARAMETERDATAWINDOW")) click(part(w, "PUSHREPEXITBUTTON"));
    if (list && !list->destroyed()) list->DESTROY();
    shell()->close();
  });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(caption.toStdString(), "Voucher Printing");
  EXPECT_TRUE(pages.contains("CREDIT NOTE")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("V.No. : 000005")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("JOURNAL 000005")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("[RUPEES ONE HUNDRED TWENTY ONLY]")) << pages.toStdString();
  EXPECT_FALSE(pages.contains("JOURNAL 000002")) << pages.toStdString();
}

}  // namespace
