// The payment performance and the outstanding statement as a user runs
// them in the accounting edition, the company keeping a voucher type for its
// sales series. Receivables, "Party Payment Performance": OK without a
// series is refused, and so is OK without a schedule; ticking due bills
// offers interest on them, clearing late payments withdraws timely ones; the
// sales series and the debtors' schedule picked from their lists, the year
// and the screen chosen, OK shows how each debtor paid its bills in the
// preview. Receivables, "Outstanding Statement": OK before a series is
// chosen is refused, and so is OK without an account or a schedule; with
// every series ticked in "Select Series..." and the debtors' schedule
// picked, OK shows each debtor's open bills and their total.
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/accounting/vntype.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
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

std::string british(rt::Date d) { return d.dtoc(); }

// In the list the F4 of a look-up field opened: down the list, by name, to
// the row showing `text`, and Return.
void pick_from_list(Script& script, const char* list_name, const char* text) {
  script.then(std::string("the list ") + list_name, [list_name] { return shown(list_name); }, [list_name, text] {
    EXPECT_GE(down_to(shown(list_name), text, 80), 0) << text;
  });
}

// The sample's sales invoices are posted in series "1SA"; the company
// keeps a voucher type for it so that its bills can be chosen by name.
void add_sales_voucher_type(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  data::OpenedTable<data::accounting::VNTYPE> types;
  ASSERT_TRUE(types);
  ASSERT_TRUE(types->APPEND());
  types->FIELDPUT(Usual("VTSERIES"), Usual("1SA"));
  types->FIELDPUT(Usual("VTNAME"), Usual("SALES INVOICES"));
  types->FIELDPUT(Usual("VTCREDITDY"), Usual(30L));
  ASSERT_TRUE(types->COMMITANDUNLOCK());
}

TEST_F(Program, ThePaymentPerformanceOfTheDebtorsReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_sales_voucher_type(prog_.path());
  const std::vector<Row> companies = stored_rows(prog_.path());
  ASSERT_FALSE(companies.empty());
  const QString from = QString::fromStdString(british(companies.front().from));
  const QString upto = QString::fromStdString(british(companies.front().upto));
  QuickLogins quick;
  QStringList boxes;
  QString title, refusal, no_schedule, series, schedule, pages;
  bool interest_before = true, interest_after = false, timely_after = true;
  open_from_accounting_menu(script_, "PPP");
  script_.then("the parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no series yet", [] { return shown("TBERRORBOX"); }, [&] {
    refusal = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    retype(p, "ZZDATEFROM", from);
    retype(p, "ZZDATEUPTO", upto);
    QWidget* field = part(p, "MVTNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  pick_from_list(script_, "VNTYPEBROWSER", "SALES INVOICES");
  script_.then("the series taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return p && !shown("VNTYPEBROWSER") && text_of(p, "MVTNAME").trimmed() == "SALES INVOICES";
  }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    interest_before = part(p, "INTDUE")->isEnabled();
    click(part(p, "INCLUDEDUE"));
    interest_after = part(p, "INTDUE")->isEnabled();
    click(part(p, "INCLUDELATE"));
    timely_after = part(p, "INCLUDEONTIME")->isEnabled();
    click(part(p, "INCLUDELATE"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no schedule yet", [] { return shown("TBERRORBOX"); }, [&] {
    no_schedule = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the schedule next", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* field = part(shown("PARAMETERDATAWINDOW"), "MSCNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  pick_from_list(script_, "SCHEDULEBROWSER", "SUNDRY DEBTORS");
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return p && !shown("SCHEDULEBROWSER") && text_of(p, "MSCNAME").trimmed() == "SUNDRY DEBTORS";
  }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    series = text_of(p, "MVTNAME").trimmed();
    schedule = text_of(p, "MSCNAME").trimmed();
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the payment performance", [&] {
    answer_boxes(boxes);
    return shown("PREVIEWWINDOW");
  }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(title, "Party Payment Performance");
  EXPECT_TRUE(refusal.contains("Empty Series")) << refusal.toStdString();
  EXPECT_FALSE(interest_before) << "interest on the overdue part only with due bills";
  EXPECT_TRUE(interest_after);
  EXPECT_FALSE(timely_after) << "timely payments only with late ones";
  EXPECT_TRUE(no_schedule.contains("Empty Schedule Name")) << no_schedule.toStdString();
  EXPECT_EQ(series, "SALES INVOICES");
  EXPECT_EQ(schedule, "SUNDRY DEBTORS");
  EXPECT_TRUE(pages.contains("Party Payment Performance From " + from + " Upto " + upto)) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("P.V. No.")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("DP -")) << "the receipts that paid late: " << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Over Due")) << "the bills left unpaid: " << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains(" Dr")) << pages.left(3000).toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, TheOutstandingStatementOfTheDebtorsReachesThePreview) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_sales_voucher_type(prog_.path());
  const std::vector<Row> companies = stored_rows(prog_.path());
  ASSERT_FALSE(companies.empty());
  const QString from = QString::fromStdString(british(companies.front().from));
  const QString upto = QString::fromStdString(british(companies.front().upto));
  QuickLogins quick;
  QStringList boxes;
  QString title, no_series, no_account, pick_title, pages;
  open_from_accounting_menu(script_, "REMINDER");
  script_.then("the parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("no series yet", [] { return shown("TBERRORBOX"); }, [&] {
    no_series = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the parameters again", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [] {
    // The pick list is modal: pressed from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PBSERIES")); });
  });
  script_.then("the series list", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    pick_title = pick->windowTitle();
    click(part(pick, "PBSELECTALL"));
  });
  script_.then("every series ticked", [] { return shown("SELECTIONWINDOW"); },
               [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
  script_.then("back at the parameters", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
  script_.then("no account yet", [] { return shown("TBERRORBOX"); }, [&] {
    no_account = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the dates", [] { return !shown("TBERRORBOX") && shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    retype(p, "ZZDATEFROM", from);
    retype(p, "ZZDATEUPTO", upto);
    retype(p, "FDATE", upto);
    QWidget* field = part(p, "MSCNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  pick_from_list(script_, "SCHEDULEBROWSER", "SUNDRY DEBTORS");
  script_.then("the schedule taken", [] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    return p && !shown("SCHEDULEBROWSER") && text_of(p, "MSCNAME").trimmed() == "SUNDRY DEBTORS";
  }, [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPOKBUTTON")); });
  script_.then("the statements", [&] {
    answer_boxes(boxes);
    return shown("PREVIEWWINDOW");
  }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_pages(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(title, "Outstanding Statement");
  EXPECT_TRUE(no_series.contains("Select Series")) << no_series.toStdString();
  EXPECT_EQ(pick_title, "SELECT SERIES");
  EXPECT_TRUE(no_account.contains("Empty Account Name")) << no_account.toStdString();
  EXPECT_TRUE(pages.contains("Outstanding Statement")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("Over Due By")) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains(" days")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains("Total")) << pages.left(3000).toStdString();
  EXPECT_TRUE(pages.contains(" Dr")) << pages.left(3000).toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
