// The balance sheet as a user runs it in the accounting edition: Statements,
// "Balance Sheet", the date left as offered, output to the screen, OK: the
// statement view with both sides; a double click on the net profit opens
// the profit and loss account of the same period in a view of its own, and
// a double click on one of its accounts opens that account's statement for
// the period.
#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

int row_with(qt::GridView* view, const QString& text) {
  const auto& rows = view->grid().rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const rt::Usual& c : rows[i].cells)
      if (c.is_string() && QString::fromStdString(c.str()).trimmed().compare(text, Qt::CaseInsensitive) == 0)
        return static_cast<int>(i) + 1;
  return 0;
}

QWidget* view_titled_from(const QString& start) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->isVisible() && w->objectName() == "BALANCELSHEET" && w->windowTitle().startsWith(start)) return w;
  return nullptr;
}

TEST_F(Program, TheBalanceSheetOnScreenDrillsDownFromTheNetProfitToAnAccount) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString sheet_title, pl_title, statement_title;
  int net_profit_row = 0, salaries_row = 0;
  open_from_accounting_menu(script_, "STATEMENT_BALSHEET");
  script_.then("the balance sheet's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the balance sheet on screen", [] { return view_titled_from("Balance Sheet"); }, [&] {
    QWidget* v = view_titled_from("Balance Sheet");
    sheet_title = v->windowTitle();
    qt::GridView* g = grid_of(v, "BALANCESHEETBROWSER");
    ASSERT_NE(g, nullptr);
    net_profit_row = row_with(g, "NET PROFIT");
    ASSERT_GT(net_profit_row, 0);
    double_click_row(g, net_profit_row);
  });
  script_.then("the profit and loss account", [] { return view_titled_from("Profit and Loss Account"); }, [&] {
    QWidget* v = view_titled_from("Profit and Loss Account");
    pl_title = v->windowTitle();
    qt::GridView* g = grid_of(v, "BALANCESHEETBROWSER1");
    ASSERT_NE(g, nullptr);
    salaries_row = row_with(g, "SALARIES");
    ASSERT_GT(salaries_row, 0);
    double_click_row(g, salaries_row);
  });
  script_.then("the account's statement", [] { return grid_titled_from("Account Statement"); }, [&] {
    QWidget* st = grid_titled_from("Account Statement");
    statement_title = st->windowTitle();
    st->close();
  });
  script_.then("back at the views", [] { return !grid_titled_from("Account Statement"); }, [] {
    for (const char* start : {"Profit and Loss Account", "Balance Sheet"})
      if (QWidget* v = view_titled_from(start)) click(part(v, "DESTROY"));
  });
  script_.then("the views closed", [] { return !shown("BALANCELSHEET"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(sheet_title, "Balance Sheet From 01/04/25 Upto 31/03/26");
  EXPECT_EQ(pl_title, "Profit and Loss Account From 01/04/25 Upto 31/03/26");
  EXPECT_EQ(statement_title, "Account Statement from 01/04/25 to 31/03/26");
}

}  // namespace
