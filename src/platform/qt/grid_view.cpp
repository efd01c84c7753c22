#include "platform/qt/grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/window_view.h"
#include "platform/runtime/date.h"

namespace quim::qt {

namespace {
QString to_q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

Qt::Alignment align_of(int a) {
  switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
}  // namespace

GridView::GridView(gui::Grid& grid, WindowView& view, QWidget* parent)
    : QWidget(parent), grid_(&grid), view_(view) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QString GridView::cell_text(const rt::Usual& v) {
  if (v.is_string()) return to_q(v.as_string());
  if (v.is_number()) return to_q(rt::str_number(v)).trimmed();
  if (v.is_date()) return to_q(v.as_date().dtoc());
  if (v.is_logic()) return v.as_logic() ? QStringLiteral(".T.") : QStringLiteral(".F.");
  return {};
}

std::pair<int, int> GridView::cell_at(QPoint p) const {
  const int top = grid_->caption_height();
  if (p.y() < top || grid_->row_height() <= 0) return {0, 0};
  const int row = (p.y() - top) / grid_->row_height() + 1;
  if (row > static_cast<int>(grid_->rows().size())) return {0, 0};
  int x = 0, col = 0;
  for (const gui::GridColumn* c : grid_->open_columns()) {
    ++col;
    if (p.x() >= x && p.x() < x + c->width) return {row, col};
    x += c->width;
  }
  return {row, 0};
}

void GridView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.base());
  const auto cols = grid_->open_columns();
  const int cap_h = grid_->caption_height();
  const int row_h = grid_->row_height();
  // Caption row.
  int x = 0;
  p.setPen(pal.color(QPalette::ButtonText));
  for (const gui::GridColumn* c : cols) {
    const QRect r(x, 0, c->width, cap_h);
    p.fillRect(r, pal.button());
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QString caption = to_q(c->caption);
    caption.replace("\r\n", "\n");
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, caption);
    x += c->width;
  }
  // Rows: only those the model read.
  const auto& rows = grid_->rows();
  painted_rows_ = 0;
  if (rows.empty()) {
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QRect(0, cap_h, width(), height() - cap_h), Qt::AlignCenter, to_q(grid_->empty_text()));
    return;
  }
  const bool focused = view_.model().focused() == grid_.get();
  int y = cap_h;
  for (std::size_t r = 0; r < rows.size() && y < height(); ++r, y += row_h) {
    const bool current = static_cast<int>(r) + 1 == grid_->current_row();
    x = 0;
    for (std::size_t ci = 0; ci < cols.size(); ++ci) {
      const QRect cell(x, y, cols[ci]->width, row_h);
      const bool current_cell = current && static_cast<int>(ci) + 1 == grid_->current_column();
      if (current) {
        p.fillRect(cell, current_cell && focused ? pal.highlight() : pal.alternateBase());
        p.setPen(current_cell && focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
      } else {
        p.setPen(pal.color(QPalette::Text));
      }
      const QString text = ci < rows[r].cells.size() ? cell_text(rows[r].cells[ci]) : QString();
      p.drawText(cell.adjusted(2, 0, -2, 0), align_of(cols[ci]->alignment), text);
      p.setPen(pal.color(QPalette::Mid));
      p.drawLine(cell.topRight(), cell.bottomRight());
      x += cols[ci]->width;
    }
    ++painted_rows_;
  }
}

void GridView::cell_event(QMouseEvent* e, bool twice) {
  const auto [row, col] = cell_at(e->position().toPoint());
  if (row == 0 || col == 0 || e->button() != Qt::LeftButton) return;
  rt::Ref<gui::Grid> g = grid_;
  // The model moves the focus (checking the field left), the current cell
  // and tells the window.
  view_.from_user([&] { g->click_cell(row, col, twice); });
  update();
}

void GridView::mousePressEvent(QMouseEvent* e) { cell_event(e, false); }
void GridView::mouseDoubleClickEvent(QMouseEvent* e) { cell_event(e, true); }

void GridView::wheelEvent(QWheelEvent* e) {
  const int steps = e->angleDelta().y() / 120;
  if (steps == 0) return;
  rt::Ref<gui::Grid> g = grid_;
  view_.from_user([&] {
    for (int i = 0; i < 3 * std::abs(steps); ++i)
      if (!(steps > 0 ? g->up() : g->down())) break;
  });
  update();
}

}  // namespace quim::qt
