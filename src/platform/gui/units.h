// Dialog units and the two coordinate systems of the window model.
//
// Dialog templates give rectangles in dialog units from the top-left corner
// of the client area; the model keeps pixels from the lower-left corner,
// y upward. The whole program uses one fixed conversion, that of the
// templates' font (8-point dialog font at 96 dots per inch), whose average
// character is 6 by 13 pixels:
//
//   pixels x = round(du x * 6 / 4)    (a horizontal dialog unit is 1.5 px)
//   pixels y = round(du y * 13 / 8)   (a vertical dialog unit is 1.625 px)
//
// rounding halves away from zero. It never depends on the screen or the
// installed fonts, so layouts are the same on every machine and in tests.
#pragma once

#include "platform/gui/window.h"

namespace quim::gui {

inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;

int du_to_px_x(int du);
int du_to_px_y(int du);
int px_to_du_x(int px);
int px_to_du_y(int px);

// A rectangle from the top-left corner, as templates give them.
struct TopLeftRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A template rectangle in dialog units, as the model's origin (lower-left
// corner, y upward) and size in pixels, inside a canvas `canvas_height`
// pixels high.
std::pair<Point, Dimension> from_template(const TopLeftRect& du, int canvas_height);
// A model rectangle as a top-left pixel rectangle in a canvas of that
// height: what a renderer with y downward draws.
TopLeftRect to_top_left(Point origin, Dimension size, int canvas_height);

}  // namespace quim::gui
