// The grid drawn with Qt: a plain widget that paints the caption row and
// the rows the model's grid holds, which are only the rows that fit on the
// screen as read from its row source. No Qt item model stands behind it,
// so nothing ever asks how many rows the source has.
#pragma once

#include <QWidget>

#include "platform/gui/controls.h"

namespace quim::qt {

class WindowView;

class GridView : public QWidget {
 public:
  GridView(gui::Grid& grid, WindowView& view, QWidget* parent);

  gui::Grid& grid() const { return *grid_; }
  // The rows drawn by the last paint (for checks of what is on screen).
  int painted_rows() const { return painted_rows_; }
  // The 1-based row and open column under a point of the widget; 0 when
  // the point is over the caption or past the last row or column.
  std::pair<int, int> cell_at(QPoint p) const;
  // The text a cell shows for a value.
  static QString cell_text(const rt::Usual& v);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void cell_event(QMouseEvent* e, bool twice);

  rt::Ref<gui::Grid> grid_;
  WindowView& view_;
  int painted_rows_ = 0;
};

}  // namespace quim::qt
