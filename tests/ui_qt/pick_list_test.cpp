// A product pick list through the real Qt widgets, offscreen: the user
// double-clicks a product to take it off the list and confirms with Ok; the
// flags come back in the lists the caller handed in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "inventory/picklists.h"
#include "platform/gui/host.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "ui/windows/datawindow.h"

#include "inventory/stock_company.h"
#include "support/qt_app.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Usual;

// Runs `work` on the modal window once it is up.
void when_modal_up(std::function<void(QWidget&)> work) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, work] {
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowModality() == Qt::ApplicationModal) top = w;
    if (!top) return;
    timer->stop();
    timer->deleteLater();
    work(*top);
  });
  timer->start();
}

QPoint centre_of_row(qt::GridView& grid, int row) {
  for (int y = 0; y < grid.height(); ++y)
    if (grid.cell_at(QPoint(grid.width() / 2, y)).first == row) return QPoint(grid.width() / 2, y + 4);
  return {};
}

using PickListQt = test::QtAppTest<>;

TEST_F(PickListQt, AProductTakenOffTheListWithADoubleClickStaysOffAfterOk) {
  ui::register_framework_classes();
  test::StockCompany co{{"PRODUCT"}};
  co.product("P1", "ZINC TAB");
  co.product("P2", "ALOE GEL");
  auto products = co.open<data::inventory::PRODUCT>("PD_CD");

  qt::QtHost host;
  gui::HostGuard guard{host};
  bool worked = false;
  when_modal_up([&](QWidget& top) {
    qt::GridView* grid = nullptr;  // no meta-object of its own: found by its C++ type
    for (QWidget* w : top.findChildren<QWidget*>())
      if (auto* g = dynamic_cast<qt::GridView*>(w)) grid = g;
    if (!grid) {
      ADD_FAILURE() << "no grid in the pick window";
      top.close();
      return;
    }
    const QPoint first = centre_of_row(*grid, 1);
    if (first.isNull()) {
      ADD_FAILURE() << "no first row on the grid";
      top.close();
      return;
    }
    QTest::mouseDClick(grid, Qt::LeftButton, {}, first);
    QTest::qWait(20);
    QPushButton* ok = nullptr;
    for (QPushButton* b : top.findChildren<QPushButton*>())
      if (b->text() == "&Ok") ok = b;
    if (!ok) {
      ADD_FAILURE() << "no Ok button in the pick window";
      top.close();
      return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    worked = true;
  });
  inventory::ProductPick p;
  p.window.show = true;
  p.use_categories = false;
  Array display, returns;
  EXPECT_TRUE(inventory::GETPDLIST(*products, display, returns, p));
  EXPECT_TRUE(worked);
  ASSERT_EQ(returns.size(), 2u);
  EXPECT_FALSE(returns[1].as_array()[2].as_logic());  // P1, taken off
  EXPECT_TRUE(returns[2].as_array()[2].as_logic());
}

}  // namespace
