// A drawn page on screen: paints the strokes of the model's page canvas on
// a white page at the canvas's scroll position. The mouse wheel and the
// arrow keys are the model's (the window handles them); the widget only
// paints.
#pragma once

#include <vector>

#include <QWidget>

#include "platform/gui/controls.h"

class QPainter;
class QFont;

namespace quim::qt {

// Paints a page's strokes on a painter in the painter's own pixels: the
// canvas view on screen, a printed or PDF page. Texts without a face take
// `base`. Answers the strokes painted.
int paint_strokes(QPainter& p, const std::vector<gui::PageStroke>& strokes, const QFont& base);

class PageCanvasView : public QWidget {
 public:
  PageCanvasView(gui::PageCanvas& canvas, QWidget* parent);
  gui::PageCanvas& canvas() const { return *canvas_; }
  void refresh() { update(); }
  // The strokes the last paint drew.
  int painted_strokes() const { return painted_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void wheelEvent(QWheelEvent* e) override;
  // The pointer's moves go to the canvas's on_pointer_move, in page pixels.
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  rt::Ref<gui::PageCanvas> canvas_;
  int painted_ = 0;
};

}  // namespace quim::qt
