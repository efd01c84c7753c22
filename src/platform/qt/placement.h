// Where windows go: a window of its own on the screen, a child inside the
// area that holds it.
//
// A window's origin is measured from the lower-left corner of its owner's
// client area (its canvas), y upward, or of the screen when it has no
// owner on the screen. A window the program never placed opens centred on
// its owner (or the screen); every window of its own is kept on the screen
// and every child inside its area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "platform/gui/window.h"

class QWidget;

namespace quim::qt {

// Records `canvas` as the widget that draws the client area of `w`, for
// the windows `w` owns; `forget_canvas` drops it again when it is still
// that widget.
void set_canvas(const gui::Window& w, QWidget* canvas);
void forget_canvas(const gui::Window& w, const QWidget* canvas);
// The client area drawing `w`; null when none is shown.
QWidget* canvas_of(const gui::Window& w);

// The screen position of the top-left corner of `w`, a window of its own
// `outer` big; `whole_frame` when that is its whole frame (known once it
// is shown, or none drawn), else room is kept for a usual frame.
QPoint top_level_place(const gui::Window& w, QSize outer, bool whole_frame);

// `r` moved into an area `area` big: wholly inside when it fits, else
// with its top-left corner at the area's.
QRect inside(QRect r, QSize area);

}  // namespace quim::qt
