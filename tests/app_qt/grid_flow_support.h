// Grids on screen in the flows: a window's grid by name, a grid window by
// the start of its title, a double click on one of a grid's rows, and a
// list walked down by keys to a row.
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

// In `list`'s grid: Down, row by row, until the current row shows `text`,
// then Return. The Downs it took; -1, and no Return, when `most` rows went
// by without it.
inline int down_to(QWidget* list, const QString& text, int most) {
  auto* view = dynamic_cast<qt::GridView*>(part(list, "BROWSER"));
  if (!view) {
    ADD_FAILURE() << "no grid in the list";
    return -1;
  }
  int downs = -1;
  for (int i = 0; i < most && downs < 0; ++i) {
    view->repaint();
    const int at = view->painted_current_row();
    const auto& rows = view->grid().rows();
    if (at > 0 && static_cast<std::size_t>(at) <= rows.size())
      for (const rt::Usual& c : rows[static_cast<std::size_t>(at - 1)].cells)
        if (c.is_string() && QString::fromStdString(c.str()).trimmed() == text) downs = i;
    if (downs < 0) QTest::keyClick(view, Qt::Key_Down);
  }
  if (downs >= 0) QTest::keyClick(view, Qt::Key_Return);
  return downs;
}

// The shown grid window whose title starts with `start`; null when none.
inline QWidget* grid_titled_from(const QString& start) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->isVisible() && w->objectName() == "GRIDWINDOW" && w->windowTitle().startsWith(start)) return w;
  return nullptr;
}

}  // namespace quim::apptest
