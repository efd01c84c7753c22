// Grids on screen in the flows: a window's grid by name, a grid window by
// the start of its title, and a double click on one of a grid's rows.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include "app_qt/program_support.h"
#include "platform/qt/grid_view.h"
#include "ui/grid/grid.h"

namespace quim::apptest {

inline qt::GridView* grid_of(QWidget* window, const char* name) {
  return dynamic_cast<qt::GridView*>(part(window, name));
}

// Clicks the shown row (1-based) and double-clicks it, as a user opens it.
inline void double_click_row(qt::GridView* view, int row) {
  const gui::Grid& g = view->grid();
  const QPoint at(60, g.caption_height() + (row - 1) * g.row_height() + g.row_height() / 2);
  QTest::mouseClick(view, Qt::LeftButton, {}, at);
  QTest::mouseDClick(view, Qt::LeftButton, {}, at);
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}

// The shown grid window whose title starts with `start`; null when none.
inline QWidget* grid_titled_from(const QString& start) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->isVisible() && w->objectName() == "GRIDWINDOW" && w->windowTitle().startsWith(start)) return w;
  return nullptr;
}

}  // namespace quim::apptest
