#include "platform/gui/units.h"

namespace quim::gui {

namespace {
// a * num / den rounded half away from zero.
int mul_div(int a, int num, int den) {
  const long long p = static_cast<long long>(a) * num;
  const long long half = den / 2;
  return static_cast<int>(p >= 0 ? (p + half) / den : -((-p + half) / den));
}
}  // namespace

int du_to_px_x(int du) { return mul_div(du, kDialogBaseX, 4); }
int du_to_px_y(int du) { return mul_div(du, kDialogBaseY, 8); }
int px_to_du_x(int px) { return mul_div(px, 4, kDialogBaseX); }
int px_to_du_y(int px) { return mul_div(px, 8, kDialogBaseY); }

std::pair<Point, Dimension> from_template(const TopLeftRect& du, int canvas_height) {
  const int left = du_to_px_x(du.left);
  const int top = du_to_px_y(du.top);
  const Dimension size{du_to_px_x(du.width), du_to_px_y(du.height)};
  return {Point{left, canvas_height - top - size.height}, size};
}

TopLeftRect to_top_left(Point origin, Dimension size, int canvas_height) {
  return TopLeftRect{origin.x, canvas_height - origin.y - size.height, size.width, size.height};
}

}  // namespace quim::gui
