// The account statement as a user reaches it from the option panel:
// "Account Statement", an account picked in the browser and the period
// left at the financial year, OK, the month-wise grid, a double click on a
// month opening that month's detailed statement, and a double click on an
// entry opening its voucher.
#include <QAbstractButton>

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

// The shown row (1-based) whose cells hold the text; 0 when none does.
int row_with(qt::GridView* view, const QString& text) {
  const auto& rows = view->grid().rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const rt::Usual& c : rows[i].cells)
      if (c.is_string() && QString::fromStdString(c.str()).contains(text)) return static_cast<int>(i) + 1;
  return 0;
}

// The statement grids by their titles.
QWidget* grid_titled(const QString& title) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->isVisible() && w->objectName() == "GRIDWINDOW" && w->windowTitle() == title) return w;
  return nullptr;
}

TEST_F(Program, TheStatementFromThePanelDrillsDownToAVoucher) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  set_company_param(prog_ / sample::kSampleAlias, nullptr, "HIDEMENUWINDOW", "F");
  QuickLogins quick;
  QString caption, month_title, detail_title, voucher_text;
  bool dates_locked = false;
  int month_row = 0, entry_row = 0;
  QStringList boxes;
  pick_the_company(script_);
  script_.then("the option panel", [&boxes] {
    answer_boxes(boxes);
    return shown("MAINOPTIONWINDOW");
  }, [] { click(part(shown("MAINOPTIONWINDOW"), "ACSTGRID")); });
  script_.then("the statement's account browser", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    caption = p->windowTitle();
    dates_locked = !part(p, "ZZDATEFROM")->isEnabled() && !part(p, "ZZDATEUPTO")->isEnabled();
    qt::GridView* view = grid_of(p, "ACBROWSER");
    ASSERT_NE(view, nullptr);
    // The rent account, found in the browser's name order.
    auto* browser = dynamic_cast<ui::TBBROWSER*>(&view->grid());
    ASSERT_NE(browser, nullptr);
    auto* accounts = dynamic_cast<data::DBFSERVER*>(browser->SERVER().get());
    ASSERT_NE(accounts, nullptr);
    ASSERT_TRUE(accounts->SEEK(rt::Usual("RENT OF THE GODOWN")));
    browser->FOLLOWSERVER();
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the month-wise grid", [] { return grid_titled("Account Statement from 01/04/25 to 31/03/26"); },
               [&] {
                 QWidget* g = grid_titled("Account Statement from 01/04/25 to 31/03/26");
                 month_title = g->windowTitle();
                 qt::GridView* view = grid_of(g, "GRIDBROWSER");
                 ASSERT_NE(view, nullptr);
                 month_row = row_with(view, "May");
                 ASSERT_GT(month_row, 0);
                 double_click_row(view, month_row);
               });
  script_.then("May's detailed statement", [] { return grid_titled("Account Statement from 01/05/25 to 31/05/25"); },
               [&] {
                 QWidget* g = grid_titled("Account Statement from 01/05/25 to 31/05/25");
                 detail_title = g->windowTitle();
                 qt::GridView* view = grid_of(g, "GRIDBROWSER");
                 ASSERT_NE(view, nullptr);
                 entry_row = row_with(view, "Rent of the godown");
                 ASSERT_GT(entry_row, 0);
                 double_click_row(view, entry_row);
               });
  script_.then("the voucher", [] { return shown("VOUCHERWINDOW") || shown("VOUCHERBROWSER"); }, [&] {
    QWidget* v = shown("VOUCHERWINDOW") ? shown("VOUCHERWINDOW") : shown("VOUCHERBROWSER");
    voucher_text = v->windowTitle();
    for (QLineEdit* e : v->findChildren<QLineEdit*>()) voucher_text += "|" + e->text().trimmed();
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_EQ(caption, "Account Statement");
  EXPECT_TRUE(dates_locked);
  EXPECT_FALSE(month_title.isEmpty());
  EXPECT_FALSE(detail_title.isEmpty());
  // The rent of May is the year's second journal voucher (rent and salaries each month).
  EXPECT_TRUE(voucher_text.contains("JV")) << voucher_text.toStdString();
  EXPECT_TRUE(voucher_text.contains("31/05/25")) << voucher_text.toStdString();
}

}  // namespace
