// The chart's tooltips: the element under the pointer, its text shown in a
// box next to the pointer once the pointer has rested on it for a second.
#include <chrono>
#include <cmath>

#include "platform/gui/dialog_template.h"
#include "platform/gui/timer.h"
#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"

namespace quim::report::graph {

namespace {
constexpr std::chrono::milliseconds kTipDelay{1000};
}  // namespace

long hot_spot_at(const std::vector<ChartHotSpot>& spots, ChartKind kind, double px, double py, double cx, double cy,
                 double radius) {
  if (kind == ChartKind::Pie) {
    const double dx = px - cx, dy = py - cy;
    if (std::sqrt(dx * dx + dy * dy) > radius) return 0;
    const double a = clockwise_angle(dx, dy);
    for (std::size_t n = 0; n < spots.size(); ++n)
      if (spots[n].start < a && a <= spots[n].end) return static_cast<long>(n + 1);
    return 0;
  }
  for (std::size_t n = 0; n < spots.size(); ++n) {
    const ChartHotSpot& s = spots[n];
    bool in_x = s.x1 <= px && px <= s.x2, in_y = s.y1 <= py && py <= s.y2;
    // A negative bar runs left of its zero line, a negative column below it.
    if (kind == ChartKind::Bar && !(s.value > 0)) in_x = s.x2 <= px && px <= s.x1;
    if (kind == ChartKind::Column && !(s.value > 0)) in_y = s.y2 <= py && py <= s.y1;
    if (in_x && in_y) return static_cast<long>(n + 1);
  }
  return 0;
}

void GRAPHWINDOW::watch_pointer(const ChartTarget& target) {
  if (watching_pointer_ || target.printing || target.canvas != &canvas()) return;
  watching_pointer_ = true;
  canvas().on_pointer_move = [self = weak()](long x, long y) {
    if (auto* w = dynamic_cast<GRAPHWINDOW*>(self.lock())) w->SHOWHIDETOOLTIP(static_cast<double>(x), static_cast<double>(y));
  };
}

void GRAPHWINDOW::cancel_pending_tip() {
  if (tip_timer_) gui::stop_timer(tip_timer_);
  tip_timer_ = 0;
  pending_tip_ = 0;
}

bool GRAPHWINDOW::SHOWHIDETOOLTIP(double x, double y, bool clicked) {
  if (destroyed()) return true;
  // The canvas counts from its top-left corner, the charts from the bottom.
  const double px = x, py = static_cast<double>(canvas().page_height()) - y;
  const long n = hot_spot_at(AHOTSPOTS, chart_kind(), px, py, PIECENTREX, PIECENTREY, NPIERADIUS);
  if (n == 0) {
    cancel_pending_tip();
    NTOOLTIPENTRY = 0;
    tooltip_box().set_visible(false);
    return true;
  }
  if (clicked) {
    cancel_pending_tip();
    show_tip(n, x, y);
    return true;
  }
  if (n == NTOOLTIPENTRY || n == pending_tip_) return true;
  // The tip waits for the pointer to rest a second on the element; a move
  // elsewhere in the meantime takes it away.
  cancel_pending_tip();
  pending_tip_ = n;
  tip_timer_ = gui::start_timer(
      *this, kTipDelay,
      [n, x, y](gui::Window& w) {
        auto& self = static_cast<GRAPHWINDOW&>(w);
        self.tip_timer_ = 0;
        self.pending_tip_ = 0;
        if (n <= static_cast<long>(self.AHOTSPOTS.size())) self.show_tip(n, x, y);
      },
      false);
  return true;
}

void GRAPHWINDOW::show_tip(long entry, double x, double y) {
  NTOOLTIPENTRY = entry;
  const ChartHotSpot& spot = AHOTSPOTS[static_cast<std::size_t>(entry - 1)];
  gui::Control& box = tooltip_box();
  gui::PageCanvas& c = canvas();
  const int letter = std::max(1, gui::text_extent(gui::Font{}, "L").width);
  const int width = static_cast<int>(spot.text.size()) * letter;
  const int height = box.size().height;
  // On the window: the box stands above the pointer, away from the nearer
  // side edge.
  const double sx = x - static_cast<double>(c.scroll_x()), sy = y - static_cast<double>(c.scroll_y());
  const double canvas_width = c.size().width;
  const double left = canvas_width - sx < sx ? sx - width : sx;
  box.set_geometry({static_cast<int>(std::lround(left)) + c.origin().x, static_cast<int>(std::lround(sy)) - height + c.origin().y},
                   {width, height});
  box.set_caption(spot.text);
  box.set_visible(true);
}

}  // namespace quim::report::graph
