// A drawn page on screen: paints the strokes of the model's page canvas on
// a white page at the canvas's scroll position. The mouse wheel and the
// arrow keys are the model's (the window handles them); the widget only
// paints.
#pragma once

#include <QWidget>

#include "platform/gui/controls.h"

namespace quim::qt {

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

 private:
  rt::Ref<gui::PageCanvas> canvas_;
  int painted_ = 0;
};

}  // namespace quim::qt
