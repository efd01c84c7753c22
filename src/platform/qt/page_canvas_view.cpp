#include "platform/qt/page_canvas_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include "platform/gui/event_fault.h"

#include "platform/gui/bitmap.h"
#include "platform/qt/pictures.h"
#include "platform/qt/window_view.h"

namespace quim::qt {

PageCanvasView::PageCanvasView(gui::PageCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(&canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvasView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Mid));
  const gui::PageCanvas& c = *canvas_;
  p.translate(-static_cast<double>(c.scroll_x()), -static_cast<double>(c.scroll_y()));
  p.fillRect(QRect(0, 0, static_cast<int>(c.page_width()), static_cast<int>(c.page_height())), Qt::white);
  p.setClipRect(QRect(0, 0, static_cast<int>(c.page_width()), static_cast<int>(c.page_height())));
  painted_ = 0;
  for (const gui::PageStroke& s : c.strokes()) {
    switch (s.kind) {
      case gui::PageStroke::Text: {
        const QFont f = font_for(s.font, font());
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(static_cast<int>(s.x1), static_cast<int>(s.y1) + QFontMetrics(f).ascent()),
                   QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
        break;
      }
      case gui::PageStroke::Line: {
        QPen pen(Qt::black);
        pen.setWidth(std::max(1, s.pen));
        if (s.dotted) pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.drawLine(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2), static_cast<int>(s.y2));
        break;
      }
      case gui::PageStroke::Picture: {
        const QPixmap img = picture(s.text);
        if (!img.isNull())
          p.drawPixmap(QRect(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2 - s.x1),
                            static_cast<int>(s.y2 - s.y1)),
                      img);
        break;
      }
    }
    ++painted_;
  }
}

void PageCanvasView::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  if (delta == 0 || !canvas_->on_wheel) return;
  rt::Ref<gui::PageCanvas> keep = canvas_;
  gui::run_event([&] { keep->on_wheel(delta); });
  e->accept();
}

}  // namespace quim::qt
