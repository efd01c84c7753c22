// The pie chart: a slice per positive value, clockwise from straight up.
#include <algorithm>
#include <cmath>

#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"
#include "util/strings.h"

namespace quim::report::graph {

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

bool GRAPHWINDOW::DRAWPIE(ChartTarget& target) {
  ChartPlot plot(target);
  const gui::Font& font = target.label_font;
  double x = 0, y = 0, w = 0, h = 0;
  GETORIGINOFGRAPH(x, y, target);
  {
    double ax = x, ay = y;  // the origin stays as it was
    DRAWGRAPHAREA(ax, ay, w, h, target);
  }
  const double cx = x + w / 2 - 20, cy = y + h / 2;
  const double r = std::min(0.95 * w, 0.95 * h) / 2;
  PIECENTREX = cx, PIECENTREY = cy, NPIERADIUS = r;

  const long rows = NROWCOUNT, series = NSERIESCOUNT;
  GETCOLORS(rows * series);
  AHOTSPOTS.clear();

  // The slices in drawing order, with the row each comes from; the last
  // positive slice closes the circle exactly.
  struct Slice {
    long row, series, number;
    double start, end;
  };
  std::vector<Slice> slices;
  double sum = 0, end = 0;
  for (long i = 1; i <= rows; ++i)
    for (long j = 1; j <= series; ++j) {
      const rt::Usual v = row_value(AGRAPHROWS[i], j);
      if (!value_counts(v) || v.as_double() < 0) continue;
      const double start = end;
      sum += v.as_double();
      end = NTOTALVALUE != 0 ? 360 * sum / NTOTALVALUE : 360;
      const long number = series == 1 ? i : rows == 1 ? j : (i - 1) * series + j;
      slices.push_back({i, j, number, start, end});
    }
  if (!slices.empty()) slices.back().end = 360;

  for (const Slice& s : slices) {
    const rt::Usual& row = AGRAPHROWS[s.row];
    const rt::Usual v = row_value(row, s.series);
    const gui::Colour colour = series_colour(ASERIESCOLORS, s.number);
    plot.pie(cx, cy, r, s.start, s.end, colour, colour);
    const double share = NTOTALVALUE != 0 ? v.as_double() * 100 / NTOTALVALUE : 0;
    ChartHotSpot spot;
    spot.text = util::trim(row_caption(row, 1));
    if (has_second_caption(row)) spot.text += ", " + util::trim(row_caption(row, 2));
    spot.text += " " + series_name(ASERIES, s.series) + " = " + util::trim(rt::str_number(v)) + " " + CVALUEUNIT +
                 " (" + util::trim(rt::str_number(rt::Usual(share))) + "%)";
    spot.value = v.as_double();
    spot.start = s.start, spot.end = s.end;
    AHOTSPOTS.push_back(std::move(spot));
  }

  if (series == 1) {
    // The names stand on rings of a fifth to four fifths of the radius,
    // out and back, so that neighbours differ in distance.
    long k = 0, ring = 0;
    bool outward = true;
    for (const Slice& s : slices) {
      ++k;
      const double mid = s.start + (s.end - s.start) / 2;
      if (outward) {
        ++ring;
        outward = ring < 4;
      } else {
        if (ring < 3) outward = true;
        --ring;
      }
      const double d = 0.2 * r * static_cast<double>(ring);
      const bool named = k == 1 || (rows % 2 == 0 && k == rows / 2) || LSHOWROWCAPTION1;
      if (!named) continue;
      const rt::Usual& row = AGRAPHROWS[s.row];
      std::string name = util::trim(row_caption(row, 1));
      if (has_second_caption(row)) name += ", " + util::trim(row_caption(row, 2));
      const double a = mid * kPi / 180;
      plot.text(cx + std::sin(a) * d, cy + std::cos(a) * d, name, font);
    }
  }

  auto caption_name = [&](long k) {
    if (static_cast<long>(ACAPTIONNAMES.size()) < k) return std::string();
    const rt::Usual& n = ACAPTIONNAMES[k];
    return n.is_string() ? n.str() : n.to_text();
  };
  if (series > 1) {
    const std::string first_row = rows > 0 ? util::trim(row_caption(AGRAPHROWS[1], 1)) : std::string();
    set_caption(caption_name(1) + ": " + first_row + " Information");
    DRAWCOLORSUSEDINGRAPH(x, y, w, target);
  } else {
    std::string caption = caption_name(1);
    if (ACAPTIONNAMES.size() >= 2) caption += " " + caption_name(2);
    set_caption(caption + " Wise " + series_name(ASERIES, 1) + " Information");
    plot.text(0.6 * target.width, 0.9 * target.height,
              "Total " + series_name(ASERIES, 1) + " = " + util::trim(rt::str_number(rt::Usual(NTOTALVALUE))) + " " +
                  CVALUEUNIT,
              font);
  }

  if (!target.printing) {
    const double base = 0.06 * target.height;
    plot.line(0, base, x + w + 0.07 * target.width, base);
  }
  return true;
}

}  // namespace quim::report::graph
