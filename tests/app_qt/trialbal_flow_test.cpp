// The trial balance as a user runs it in the accounting edition:
// Statements, "Trial Balance", the date left as offered, OK: the detailed
// trial balance on the preview with its totals; and in a grid, where a
// double click on an account opens its statement from the start of the
// year to the trial balance's date, and a schedule's total line asks for
// that schedule as on the same date.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "accounting/finals/drilldown.h"
#include "accounting/trialbal/trialbalance.h"
#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "ui/grid/grid.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

int row_with(qt::GridView* view, const QString& text) {
  const auto& rows = view->grid().rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const rt::Usual& c : rows[i].cells)
      if (c.is_string() && QString::fromStdString(c.str()).contains(text, Qt::CaseInsensitive))
        return static_cast<int>(i) + 1;
  return 0;
}

QString date_field(QWidget* params) {
  if (auto* e = dynamic_cast<QLineEdit*>(part(params, "FDATE"))) return e->text().trimmed();
  return {};
}

TEST_F(Program, TheDetailedTrialBalanceReachesThePreviewWithItsTotals) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, date, pages;
  bool sub_ledger_enabled = true, sub_ledger_after = false;
  open_from_accounting_menu(script_, "STATEMENT_TRIALBAL");
  script_.then("the trial balance's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    date = date_field(p);
    sub_ledger_enabled = part(p, "MSCNAME") && part(p, "MSCNAME")->isEnabled();
    click(part(p, "MSUBLEDGER"));
    sub_ledger_after = part(p, "MSCNAME") && part(p, "MSCNAME")->isEnabled();
    click(part(p, "MDETAILED"));
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the trial balance", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the preview closed", [] { return !shown("PREVIEWWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Trial Balance");
  EXPECT_FALSE(sub_ledger_enabled);
  EXPECT_TRUE(sub_ledger_after);
  ASSERT_FALSE(date.isEmpty());
  EXPECT_TRUE(pages.contains("Trial Balance as on " + date)) << pages.left(2000).toStdString();
  EXPECT_TRUE(pages.contains("(Detailed)"));
  // The totals line: the two columns agree on the sample company.
  const qsizetype at = pages.lastIndexOf("Total");
  ASSERT_GE(at, 0) << pages.toStdString();
  const QStringList figures = pages.mid(at).section(QLatin1Char(10), 0, 0).simplified().split(' ');
  ASSERT_GE(figures.size(), 3) << pages.mid(at).toStdString();
  EXPECT_EQ(figures[figures.size() - 1], figures[figures.size() - 2]);
  EXPECT_EQ(visible_windows(), 0);
}

TEST_F(Program, AnAccountOfTheTrialBalanceGridOpensItsStatementToTheDate) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString date, statement_title;
  int account_row = 0;
  open_from_accounting_menu(script_, "STATEMENT_TRIALBAL");
  script_.then("the trial balance's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    date = date_field(p);
    click(part(p, "ZZONGRID"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the trial balance's grid", [] { return grid_titled_from("Trial Balance as on "); }, [&] {
    QWidget* g = grid_titled_from("Trial Balance as on ");
    qt::GridView* view = grid_of(g, "GRIDBROWSER");
    ASSERT_NE(view, nullptr);
    account_row = row_with(view, "Ambuja Chemists");  // the first account by name
    ASSERT_GT(account_row, 0);
    double_click_row(view, account_row);
  });
  script_.then("the account's statement", [] { return grid_titled_from("Account Statement from "); }, [&] {
    statement_title = grid_titled_from("Account Statement from ")->windowTitle();
    shell()->close();
  });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(statement_title, "Account Statement from 01/04/25 to " + date);
}

TEST_F(Program, AScheduleLineOfTheGeneralLedgerTypeAsksForItsScheduleAsOnTheDate) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  long asked = 0;
  rt::Date asked_for;
  QString date;
  open_from_accounting_menu(script_, "STATEMENT_TRIALBAL");
  script_.then("the trial balance's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    // In place of the schedule print the program installed at its start.
    accounting::trialbal::set_schedule_view_hook([&](gui::Window*, long schedule, rt::Date as_on) {
      asked = schedule;
      asked_for = as_on;
    });
    QWidget* p = shown("PARAMETERDATAWINDOW");
    date = date_field(p);
    click(part(p, "MGENLEDGER"));
    click(part(p, "ZZONGRID"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the trial balance's grid", [] { return grid_titled_from("Trial Balance as on "); }, [&] {
    QWidget* g = grid_titled_from("Trial Balance as on ");
    qt::GridView* view = grid_of(g, "GRIDBROWSER");
    ASSERT_NE(view, nullptr);
    const int row = row_with(view, "SUNDRY DEBTORS");
    ASSERT_GT(row, 0);
    double_click_row(view, row);
  });
  script_.then("the schedule asked for", [&] { return asked != 0; }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  accounting::finals::install_drill_down_views();
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(QString::fromStdString(asked_for.dtoc()), date);
}

}  // namespace
