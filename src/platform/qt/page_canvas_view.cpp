#include "platform/qt/page_canvas_view.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/gui/event_fault.h"

#include "platform/gui/bitmap.h"
#include "platform/qt/pictures.h"
#include "platform/qt/window_view.h"

namespace quim::qt {

namespace {

QColor colour_of(const gui::Colour& c) { return QColor(c.red, c.green, c.blue); }

QPen pen_of(const gui::PageStroke& s, int least) {
  const int width = std::max(least, s.pen);
  if (width <= 0) return QPen(Qt::NoPen);
  QPen pen(colour_of(s.pen_colour));
  pen.setWidth(width);
  if (s.dotted) pen.setStyle(Qt::DotLine);
  return pen;
}

QBrush brush_of(const gui::PageStroke& s) { return s.brush ? QBrush(colour_of(*s.brush)) : QBrush(Qt::NoBrush); }

QPolygon polygon_of(const gui::PageStroke& s) {
  QPolygon poly;
  poly.reserve(static_cast<int>(s.points.size()));
  for (const gui::PagePoint& pt : s.points) poly.append(QPoint(static_cast<int>(pt.x), static_cast<int>(pt.y)));
  return poly;
}

QRect rect_of(const gui::PageStroke& s) {
  return QRect(QPoint(static_cast<int>(std::min(s.x1, s.x2)), static_cast<int>(std::min(s.y1, s.y2))),
               QPoint(static_cast<int>(std::max(s.x1, s.x2)) - 1, static_cast<int>(std::max(s.y1, s.y2)) - 1));
}

}  // namespace

int paint_strokes(QPainter& p, const std::vector<gui::PageStroke>& strokes, const QFont& base) {
  int painted = 0;
  for (const gui::PageStroke& s : strokes) {
    switch (s.kind) {
      case gui::PageStroke::Text: {
        const QFont f = font_for(s.font, base);
        p.setFont(f);
        p.setPen(colour_of(s.pen_colour));
        const QString text = QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size()));
        const int ascent = QFontMetrics(f, p.device()).ascent();
        if (s.angle == 0) {
          p.drawText(QPoint(static_cast<int>(s.x1), static_cast<int>(s.y1) + ascent), text);
        } else {
          p.save();
          p.translate(static_cast<double>(s.x1), static_cast<double>(s.y1));
          p.rotate(-s.angle);  // the painter turns clockwise
          p.drawText(QPoint(0, ascent), text);
          p.restore();
        }
        break;
      }
      case gui::PageStroke::Line:
        p.setPen(pen_of(s, 1));
        p.drawLine(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2), static_cast<int>(s.y2));
        break;
      case gui::PageStroke::Picture: {
        const QPixmap img = picture(s.text);
        if (!img.isNull())
          p.drawPixmap(QRect(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2 - s.x1),
                            static_cast<int>(s.y2 - s.y1)),
                      img);
        break;
      }
      case gui::PageStroke::Rect:
        p.setPen(pen_of(s, 0));
        p.setBrush(brush_of(s));
        p.drawRect(rect_of(s));
        break;
      case gui::PageStroke::Polyline:
        p.setPen(pen_of(s, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(polygon_of(s));
        break;
      case gui::PageStroke::Polygon:
        p.setPen(pen_of(s, 0));
        p.setBrush(brush_of(s));
        p.drawPolygon(polygon_of(s));
        break;
      case gui::PageStroke::Pie:
        p.setPen(pen_of(s, 0));
        p.setBrush(brush_of(s));
        // Qt counts angles in sixteenths of a degree.
        p.drawPie(rect_of(s), static_cast<int>(std::lround(s.start_angle * 16)),
                  static_cast<int>(std::lround(s.span_angle * 16)));
        break;
      case gui::PageStroke::Ellipse:
        p.setPen(pen_of(s, 0));
        p.setBrush(brush_of(s));
        p.drawEllipse(rect_of(s));
        break;
    }
    ++painted;
  }
  p.setBrush(Qt::NoBrush);
  return painted;
}

PageCanvasView::PageCanvasView(gui::PageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(&canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void PageCanvasView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  const gui::PageCanvas& c = *canvas_;
  p.translate(-static_cast<double>(c.scroll_x()), -static_cast<double>(c.scroll_y()));
  p.fillRect(QRect(0, 0, static_cast<int>(c.page_width()), static_cast<int>(c.page_height())), Qt::white);
  p.setClipRect(QRect(0, 0, static_cast<int>(c.page_width()), static_cast<int>(c.page_height())));
  painted_ = paint_strokes(p, c.strokes(), font());
}

void PageCanvasView::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0 || !canvas_->on_wheel) return;
  rt::Ref<gui::PageCanvas> keep = canvas_;
  gui::run_event([&] { keep->on_wheel(delta); });
  e->accept();
}

void PageCanvasView::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (!canvas_->on_pointer_move) return;
  const QPoint at = e->position().toPoint();
  rt::Ref<gui::PageCanvas> keep = canvas_;
  gui::run_event([&] { keep->on_pointer_move(at.x() + keep->scroll_x(), at.y() + keep->scroll_y()); });
}

}  // namespace quim::qt
