// Column and bar charts: one pass, the bar chart being the column chart
// turned on its side.
#include <algorithm>
#include <cmath>

#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"
#include "util/strings.h"

namespace quim::report::graph {

namespace {
constexpr gui::Colour kBlack{0, 0, 0};
constexpr gui::Colour kGridColour{238, 225, 187};
}  // namespace

bool GRAPHWINDOW::DRAWCOLUMN(ChartTarget& target) {
  draw_bars(target, true);
  SETBUTTONPOSITION();
  return true;
}

bool GRAPHWINDOW::DRAWBAR(ChartTarget& target) {
  draw_bars(target, false);
  return true;
}

void GRAPHWINDOW::draw_bars(ChartTarget& target, bool columns) {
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
  // Along the value axis and along the category axis.
  const double lv = columns ? h : w, lc = columns ? w : h;
  const double value_origin = columns ? y : x, category_origin = columns ? x : y;
  const double z = NMINVALUE < 0 ? lv / span * -bottom : 0;

  for (int i = 0; i <= 10; ++i) {
    const double g = value_origin + lv / 10 * i;
    if (i >= 1 && i <= 9) {
      if (columns)
        plot.line(x, g, x + w, g, kGridColour, 2, true);
      else
        plot.line(g, y, g, y + h, kGridColour, 2, false);
    }
    const std::string label = util::trim(rt::str_number((bottom + step * i) / divisor, 15, 0));
    const double n = static_cast<double>(label.size());
    if (columns)
      plot.text(x - n * cw, g - ch / 2, label, font);
    else
      plot.text(g - n * cw / 2, y - (ch + 1), label, font);
  }

  AHOTSPOTS.clear();
  const long rows = NROWCOUNT, series = NSERIESCOUNT;
  const double cells = static_cast<double>(rows) * static_cast<double>(series);
  double t = lc / (cells + static_cast<double>(rows + 1) / 2);
  if (t > 0.06 * lc) t = 0.06 * lc;

  double c = category_origin + t / 2;
  for (long i = 1; i <= rows; ++i) {
    const rt::Usual& row = AGRAPHROWS[i];
    for (long j = 1; j <= series; ++j, c += t) {
      const rt::Usual v = row_value(row, j);
      if (!value_counts(v)) continue;
      const double len = lv / span * v.as_double();
      ChartHotSpot spot;
      spot.text = tip_text(row, series_name(ASERIES, j), v, CVALUEUNIT);
      spot.value = v.as_double();
      const gui::Colour colour = series_colour(ASERIESCOLORS, j);
      if (columns) {
        plot.rect(c, y + z, t, len, colour, colour);
        spot.x1 = c, spot.y1 = y + z, spot.x2 = c + t, spot.y2 = y + z + len;
      } else {
        plot.rect(x + z, c, len, t, colour, colour);
        spot.x1 = x + z, spot.y1 = c, spot.x2 = x + z + len, spot.y2 = c + t;
      }
      AHOTSPOTS.push_back(std::move(spot));
    }
    c += t / 2;
  }

  DRAWAXIS(x, y, w, h, target);
  if (NMINVALUE < 0) {
    if (columns)
      plot.line(x, y + z, x + w, y + z, kBlack);
    else
      plot.line(x + z, y, x + z, y + h, kBlack);
  }

  // The categories: a mark for every row, the name for the first, the
  // last and (when asked) every row.
  const double band = static_cast<double>(series) * t;
  auto band_start = [&](long i) { return category_origin + t / 2 + static_cast<double>(i - 1) * (band + t / 2); };
  for (long i = 1; i <= rows; ++i) {
    const double b = band_start(i) + band / 2;
    const std::string name = row_caption(AGRAPHROWS[i], 1);
    const bool named = i == 1 || i == rows || LSHOWROWCAPTION1;
    if (columns) {
      plot.text(b, y + z - ch / 2, "|", font);
      if (named) {
        const double n = static_cast<double>(util::trim(name).size());
        plot.text(b - n * cw / 2, y + z - 0.2 * y, name, font);
      }
    } else {
      plot.text(x + z - 4, b - 2, "_", font);
      if (named) {
        double xl = x + z - (static_cast<double>(name.size()) * cw + 1);
        if (xl <= 0.04 * target.width) xl = 0.04 * target.width;
        plot.text(xl, b - ch / 2, name, font);
      }
    }
  }

  const std::vector<GroupMark> marks = group_marks(AGRAPHROWS, LSHOWROWCAPTION2);
  if (columns) {
    const double yg = y + z - 0.35 * y;
    for (const GroupMark& m : marks) {
      const double s = band_start(m.row);
      switch (m.kind) {
        case GroupMark::Named: plot.text(s, yg, "| " + m.caption, font); break;
        case GroupMark::Bare: plot.text(s, yg, "|", font); break;
        case GroupMark::Boundary: plot.text(s - t / 2, yg, "|", font); break;
        case GroupMark::End: plot.text(s + band, yg, "|", font); break;
      }
    }
  } else if (!marks.empty()) {
    // Written downward at the left edge of the canvas.
    const gui::Font turned =
        font_of_height("Arial", (target.printing ? 0.007 : 0.02) * target.height);
    const double xg = 0.038 * target.width;
    for (const GroupMark& m : marks) {
      const double s = band_start(m.row);
      switch (m.kind) {
        case GroupMark::Named: plot.text(xg, s, "| " + m.caption, turned, 270); break;
        case GroupMark::Bare: plot.text(xg, s, "|", turned, 270); break;
        case GroupMark::Boundary: break;
        case GroupMark::End: plot.text(xg, s + band, "| ", turned, 270); break;
      }
    }
  }

  DRAWCOLORSUSEDINGRAPH(x, y, w, target);
  DRAWUNITOFAXIS(target, divisor, x, w);
}

}  // namespace quim::report::graph
