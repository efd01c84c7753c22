// A pie chart through the real Qt widgets, offscreen: its slices painted on
// the window's canvas, and the tip of the slice under the pointer shown
// once the pointer has rested on it for a second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

#include "platform/gui/host.h"
#include "platform/qt/page_canvas_view.h"
#include "platform/qt/qt_host.h"
#include "report/graph/graphwindow.h"
#include "ui/windows/datawindow.h"

#include "support/qt_app.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Usual;

QWidget* named(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

qt::PageCanvasView* canvas_view(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>())
    if (auto* v = dynamic_cast<qt::PageCanvasView*>(w)) return v;
  return nullptr;
}

using ChartTipQt = test::QtAppTest<>;

TEST_F(ChartTipQt, APieIsPaintedAndTheSliceUnderTheRestingPointerSaysWhatItIs) {
  ui::register_framework_classes();
  qt::QtHost host;
  gui::HostGuard guard{host};
  Array rows;
  const struct {
    const char* name;
    double value;
  } items[] = {{"Zinc Tablets", 250}, {"Aloe Gel", 250}, {"Cough Syrup", 500}};
  for (const auto& it : items) rows.add(Usual(Array{Usual(Array{Usual(it.name)}), Usual(Array{Usual(it.value)})}));
  auto w = report::graph::GRAPHWINDOW::open({}, rt::Symbol("DRAWPIE"), "Sales", Array{Usual(Array{Usual("Sales")})},
                                            rows, Array{Usual("Product")}, "Rs.");
  QTest::qWait(50);
  QWidget* window = named("GRAPHWINDOW");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Product Wise Sales Information");
  qt::PageCanvasView* view = canvas_view(window);
  ASSERT_NE(view, nullptr);
  ASSERT_GT(w->NPIERADIUS, 10);

  // The canvas's pixels of a point of the chart (y upward).
  const double H = static_cast<double>(w->canvas().page_height());
  auto at = [&](double angle, double share_of_radius) {
    const double a = angle * 3.141592653589793 / 180, d = share_of_radius * w->NPIERADIUS;
    return QPoint(static_cast<int>(std::lround(w->PIECENTREX + std::sin(a) * d)),
                  static_cast<int>(std::lround(H - (w->PIECENTREY + std::cos(a) * d))));
  };
  // The first slice runs from straight up to the right: its colour shows
  // there, the third's on the left.
  const QImage painted = view->grab().toImage();
  const gui::Colour first = w->ASERIESCOLORS.at(0), third = w->ASERIESCOLORS.at(2);
  EXPECT_EQ(painted.pixelColor(at(45, 0.9)), QColor(first.red, first.green, first.blue));
  EXPECT_EQ(painted.pixelColor(at(270, 0.9)), QColor(third.red, third.green, third.blue));
  EXPECT_GT(view->painted_strokes(), 3);

  QLabel* tip = nullptr;
  for (QWidget* c : window->findChildren<QWidget*>())
    if (c->objectName() == QLatin1String("OTOOLTIP")) tip = qobject_cast<QLabel*>(c);
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isVisible());

  // The pointer comes to rest on the third slice.
  QTest::mouseMove(view, at(250, 0.5));
  QTest::mouseMove(view, at(260, 0.5));
  QTest::qWait(300);
  EXPECT_FALSE(tip->isVisible()) << "not before a second has passed";
  QTest::qWait(1000);
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), "Cough Syrup Sales = 500.00 Rs. (50.00%)");

  // Off the pie it goes away at once.
  QTest::mouseMove(view, QPoint(5, 5));
  QTest::qWait(50);
  EXPECT_FALSE(tip->isVisible());
  w->DESTROY();
}

}  // namespace
