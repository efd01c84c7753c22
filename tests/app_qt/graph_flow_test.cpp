// A chart as a user draws one: the trial balance run to the grid, "Show
// Graph", the account names moved to the captions with an arrow button,
// the credit amounts dragged onto the value list, OK, the chart options' OK, and the chart
// window opens with one point per account.
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/page_canvas_view.h"
#include "report/graph/graphwindow.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "ui/grid/grid.h"

namespace {

using namespace quim;
using namespace quim::apptest;

qt::GridView* grid_of(QWidget* window, const char* name) { return dynamic_cast<qt::GridView*>(part(window, name)); }

// Clicks the row of a list that shows `text`; false when none does.
bool click_row(qt::GridView* view, const QString& text) {
  const gui::Grid& g = view->grid();
  const auto& rows = g.rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const rt::Usual& c : rows[i].cells)
      if (c.is_string() && QString::fromStdString(c.str()).trimmed() == text) {
        const QPoint at(40, g.caption_height() + static_cast<int>(i) * g.row_height() + g.row_height() / 2);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        return true;
      }
  return false;
}

QStringList list_texts(qt::GridView* view) {
  QStringList out;
  for (const auto& r : view->grid().rows())
    for (const rt::Usual& c : r.cells)
      if (c.is_string()) out << QString::fromStdString(c.str()).trimmed();
  return out;
}

TEST_F(Program, AGridOfTheTrialBalanceIsChartedFromShowGraph) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList captions, values;
  QString chart_title;
  long points = 0, series = 0;
  open_from_accounting_menu(script_, "STATEMENT_TRIALBAL");
  script_.then("the trial balance's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    click(part(p, "ZZONGRID"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the trial balance's grid", [] { return shown("GRIDWINDOW"); }, [&] {
    click(part(shown("GRIDWINDOW"), "PBSHOWGRAPH"));
  });
  script_.then("the column chooser", [] { return shown("SELECTCOLUMN"); }, [&] {
    QWidget* c = shown("SELECTCOLUMN");
    qt::GridView* columns = grid_of(c, "COLBROWSER");
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(click_row(columns, "Account Name")) << list_texts(columns).join(", ").toStdString();
    click(part(c, "PBDESELECTCOL"));
    // A row dragged from the column list and dropped onto the value list.
    qt::GridView* value_list = grid_of(c, "VALBROWSER");
    const gui::Grid& cg = columns->grid();
    int cr_row = 0;
    const auto& rows = cg.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (const rt::Usual& cell : rows[i].cells)
        if (cell.is_string() && QString::fromStdString(cell.str()).trimmed() == "Cr.Amount") cr_row = static_cast<int>(i);
    const QPoint from(40, cg.caption_height() + cr_row * cg.row_height() + cg.row_height() / 2);
    const QPoint to = columns->mapFromGlobal(value_list->mapToGlobal(value_list->rect().center()));
    QTest::mousePress(columns, Qt::LeftButton, {}, from);
    QTest::mouseMove(columns, from + QPoint(20, 0));
    QTest::mouseMove(columns, to);
    QTest::mouseRelease(columns, Qt::LeftButton, {}, to);
    captions = list_texts(grid_of(c, "CAPBROWSER"));
    values = list_texts(grid_of(c, "VALBROWSER"));
    click(part(c, "PBOK"));
  });
  script_.then("the chart options", [] { return shown("PARAMETERWINDOW"); }, [&] {
    click(part(shown("PARAMETERWINDOW"), "PBOK"));
  });
  script_.then("the chart", [] { return shown("GRAPHWINDOW"); }, [&] {
    QWidget* w = shown("GRAPHWINDOW");
    chart_title = w->windowTitle();
    auto* surface = dynamic_cast<qt::PageCanvasView*>(part(w, "OSURFACE"));
    ASSERT_NE(surface, nullptr) << "the chart is drawn on the window's canvas";
    if (auto* model = dynamic_cast<report::graph::GRAPHWINDOW*>(surface->canvas().owner())) {
        points = model->NROWCOUNT;
        series = model->NSERIESCOUNT;
      }
    click(part(w, "PBEXIT"));
  });
  script_.then("the chart closed", [] { return !shown("GRAPHWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(captions, QStringList{"Account Name"});
  EXPECT_EQ(values, QStringList{"Cr.Amount"});
  EXPECT_TRUE(chart_title.startsWith("Trial Balance as on ")) << chart_title.toStdString();
  EXPECT_GT(points, 1);
  EXPECT_EQ(series, 1);
}

}  // namespace
