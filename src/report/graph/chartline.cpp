// The line chart: one line per series through a point per row, on the
// column chart's scale and grid.
#include <cmath>

#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"
#include "util/strings.h"

namespace quim::report::graph {

namespace {
constexpr gui::Colour kBlack{0, 0, 0};
constexpr gui::Colour kGridColour{238, 225, 187};
// The one fill of every point's marker.
constexpr gui::Colour kMarkerColour{7, 0, 0};
}  // namespace

bool GRAPHWINDOW::DRAWLINE(ChartTarget& target) {
  ChartPlot plot(target);
  const gui::Font& font = target.label_font;
  const gui::Dimension cell = plot.extent(font, "L");
  const double cw = cell.width, ch = cell.height;

  double top = 0, bottom = 0, span = 0;
  GETMAXMINDATAOFGRAPH(top, bottom, span);
  const double step = span / 10;
  const double divisor = static_cast<double>(GETSCALE(top > 0 ? top : std::fabs(bottom)));

  double x = 0, y = 0, w = 0, h = 0;
  GETORIGINOFGRAPH(x, y, target);
  DRAWGRAPHAREA(x, y, w, h, target);
  for (int i = 0; i <= 10; ++i) {
    const double g = y + h / 10 * i;
    if (i >= 1 && i <= 9) plot.line(x, g, x + w, g, kGridColour, 2, true);
    const std::string label = util::trim(rt::str_number((bottom + step * i) / divisor, 15, 0));
    plot.text(x - static_cast<double>(label.size()) * cw, g - ch / 2, label, font);
  }

  double z = 0;
  if (NMINVALUE < 0) {
    z = h / span * -bottom;
    plot.line(x, y + z, x + w, y + z, kBlack);
  }
  DRAWAXIS(x, y, w, h, target);
  AHOTSPOTS.clear();

  const long rows = NROWCOUNT, series = NSERIESCOUNT;
  const double pitch = w / (static_cast<double>(rows) + 0.5);
  auto point_x = [&](long i) { return x + pitch / 2 + static_cast<double>(i - 1) * pitch; };
  for (long j = 1; j <= series; ++j) {
    const gui::Colour colour = series_colour(ASERIESCOLORS, j);
    const std::string name = series_name(ASERIES, j);
    double prev_x = 0, prev_y = 0;
    for (long i = 1; i <= rows; ++i) {
      const rt::Usual& row = AGRAPHROWS[i];
      rt::Usual v = row_value(row, j);
      if (!v.is_number()) v = rt::Usual(0L);
      const double px = point_x(i), py = y + z + h / span * v.as_double();
      if (i == 1) prev_x = px, prev_y = py;
      plot.line(prev_x, prev_y, px, py, colour, 2);
      plot.ellipse(px - 2, py - 3, 6, 6, colour, kMarkerColour, 2);
      prev_x = px, prev_y = py;
      ChartHotSpot spot;
      spot.text = tip_text(row, name, v, CVALUEUNIT);
      spot.value = v.as_double();
      spot.x1 = px - 5, spot.y1 = py - 5, spot.x2 = px + 5, spot.y2 = py + 5;
      AHOTSPOTS.push_back(std::move(spot));
    }
  }

  for (long i = 1; i <= rows; ++i) {
    const double px = point_x(i);
    plot.text(px, y + z - ch / 2, "|", font);
    if (i == 1 || i == rows || LSHOWROWCAPTION1) {
      const std::string name = util::trim(row_caption(AGRAPHROWS[i], 1));
      plot.text(px - static_cast<double>(name.size()) * cw / 2, y + z - 0.2 * y, name, font);
    }
  }
  const double yg = y + z - 0.35 * y;
  for (const GroupMark& m : group_marks(AGRAPHROWS, LSHOWROWCAPTION2)) {
    switch (m.kind) {
      case GroupMark::Named: plot.text(point_x(m.row), yg, "| " + m.caption, font); break;
      case GroupMark::Bare: plot.text(point_x(m.row), yg, "|", font); break;
      case GroupMark::Boundary: break;
      case GroupMark::End: plot.text(point_x(rows), yg, "|", font); break;
    }
  }

  DRAWCOLORSUSEDINGRAPH(x, y, w, target);
  DRAWUNITOFAXIS(target, divisor, x, w);
  SETBUTTONPOSITION();
  return true;
}

}  // namespace quim::report::graph
