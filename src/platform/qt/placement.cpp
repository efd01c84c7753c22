#include "platform/qt/placement.h"

#include <algorithm>
#include <unordered_map>

#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace quim::qt {

namespace {

std::unordered_map<const gui::Window*, QPointer<QWidget>>& canvases() {
  static std::unordered_map<const gui::Window*, QPointer<QWidget>> m;
  return m;
}

// Moves [at, at + length) into [low, high): the low edge wins when it
// does not fit.
int clamp_into(int at, int length, int low, int high) { return std::max(low, std::min(at, high - length)); }

}  // namespace

void set_canvas(const gui::Window& w, QWidget* canvas) { canvases()[&w] = canvas; }

void forget_canvas(const gui::Window& w, const QWidget* canvas) {
  auto it = canvases().find(&w);
  if (it != canvases().end() && (it->second.isNull() || it->second.data() == canvas)) canvases().erase(it);
}

QWidget* canvas_of(const gui::Window& w) {
  auto it = canvases().find(&w);
  return it == canvases().end() ? nullptr : it->second.data();
}

QPoint top_level_place(const gui::Window& w, QSize outer, bool whole_frame) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect whole = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  const QRect usable = screen ? screen->availableGeometry() : whole;
  QWidget* canvas = w.owner() ? canvas_of(*w.owner()) : nullptr;
  if (canvas && !canvas->isVisible()) canvas = nullptr;
  const gui::Point o = w.origin();
  QPoint at;
  if (!w.placed()) {
    const QRect area = canvas ? QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()) : usable;
    at = area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
  } else if (canvas) {
    at = canvas->mapToGlobal(QPoint(o.x, canvas->height() - o.y - w.size().height));
  } else {
    at = QPoint(o.x, whole.height() - o.y - w.size().height);
  }
  // Until the window is shown its frame is not known: room for a usual
  // one is kept, so that the whole frame lands on the screen.
  const QMargins frame = whole_frame ? QMargins() : QMargins(8, 32, 8, 8);
  const QSize room = outer.grownBy(frame);
  return QPoint(clamp_into(at.x() - frame.left(), room.width(), usable.left(), usable.left() + usable.width()) +
                    frame.left(),
                clamp_into(at.y() - frame.top(), room.height(), usable.top(), usable.top() + usable.height()) +
                    frame.top());
}

QRect inside(QRect r, QSize area) {
  if (area.width() <= 0 || area.height() <= 0) return r;
  r.moveTo(clamp_into(r.x(), r.width(), 0, area.width()), clamp_into(r.y(), r.height(), 0, area.height()));
  return r;
}

}  // namespace quim::qt
