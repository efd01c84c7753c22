// The frame of every chart: the value axis, the graph area, the axes, their
// captions and the legend; the plotter every drawer draws through.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/gui/dialog_template.h"
#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"
#include "util/strings.h"

namespace quim::report::graph {

using rt::Usual;

namespace {

constexpr gui::Colour kBlack{0, 0, 0};
constexpr gui::Colour kAreaColour{255, 255, 220};
constexpr double kPi = 3.141592653589793;

// A whole number written without blanks.
std::string whole_text(double n) { return util::trim(rt::str_number(n, 30, 0)); }

}  // namespace

// ---- the value axis ---------------------------------------------------------

double DRAWMAXDATA(double n) {
  for (double step : {10.0, 20.0, 50.0})
    if (step > n) return step;
  double power = 10;
  for (int i = 1; i <= 20; ++i, power *= 10)
    for (double step : {10.0, 20.0, 50.0})
      if (step * power > n) return step * power;
  return n * 10;
}

long GETSCALE(double n) {
  const std::string digits = whole_text(std::trunc(std::fabs(n)));
  const int d = static_cast<int>(digits.size());
  if (d <= 2) return 1;
  // A long holds 10^18; a larger top keeps that divisor.
  long scale = 1;
  for (int i = 0; i < std::min(d - 2, 18); ++i) scale *= 10;
  return scale;
}

double RADTODEG(double r) { return r * 180 / kPi; }

ValueRange value_range(double maximum, double minimum) {
  ValueRange r;
  r.top = maximum > 0 ? DRAWMAXDATA(maximum) : -DRAWMAXDATA(std::fabs(maximum));
  if (maximum > 0 && minimum >= 0) {
    r.bottom = 0;
    r.span = r.top;
  } else if (maximum > 0) {
    // Mixed signs: the axis is symmetric about zero.
    r.bottom = -DRAWMAXDATA(std::fabs(minimum));
    if (r.top > std::fabs(r.bottom))
      r.bottom = -r.top;
    else
      r.top = -r.bottom;
    r.span = 2 * r.top;
  } else {
    r.bottom = -DRAWMAXDATA(std::fabs(minimum));
    r.top = 0;
    r.span = -r.bottom;
  }
  return r;
}

double clockwise_angle(double dx, double dy) {
  if (dy == 0) return dx > 0 ? 90 : dx < 0 ? 270 : 180;
  if (dx > 0 && dy > 0) return RADTODEG(std::atan(dx / dy));
  if (dx > 0) return 180 - RADTODEG(std::atan(dx / std::fabs(dy)));
  if (dy > 0) return 360 - RADTODEG(std::atan(std::fabs(dx) / dy));
  return 180 + RADTODEG(std::atan(std::fabs(dx) / std::fabs(dy)));
}

// ---- the rows ---------------------------------------------------------------

namespace {
std::optional<rt::Array> part_of(const Usual& row, long k) {
  if (!row.is_array() || static_cast<long>(row.as_array().size()) < k || !row.as_array()[k].is_array()) return {};
  return row.as_array()[k].as_array();
}
std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_nil()) return {};
  if (v.is_number()) return util::trim(rt::str_number(v));
  return v.to_text();
}
}  // namespace

std::string row_caption(const Usual& row, long k) {
  const std::optional<rt::Array> caps = part_of(row, 1);
  if (!caps || static_cast<long>(caps->size()) < k) return {};
  return text_of((*caps)[k]);
}

bool has_second_caption(const Usual& row) {
  const std::optional<rt::Array> caps = part_of(row, 1);
  return caps && caps->size() >= 2;
}

Usual row_value(const Usual& row, long j) {
  const std::optional<rt::Array> values = part_of(row, 2);
  if (!values || j < 1 || static_cast<long>(values->size()) < j) return {};
  return (*values)[j];
}

bool value_counts(const Usual& v) { return v.is_number() && v.as_double() != 0; }

double value_of(const Usual& v) { return v.is_number() ? v.as_double() : 0; }

std::string series_name(const rt::Array& series, long j) {
  if (j < 1 || static_cast<long>(series.size()) < j) return {};
  const Usual& e = series[j];
  if (e.is_array()) return e.as_array().empty() ? std::string() : text_of(e.as_array()[1]);
  return text_of(e);
}

gui::Colour series_colour(const std::vector<gui::Colour>& colours, long j) {
  if (j < 1 || static_cast<long>(colours.size()) < j) return gui::Colour{160, 160, 160};
  return colours[static_cast<std::size_t>(j - 1)];
}

std::string tip_text(const Usual& row, const std::string& series, const Usual& value, const std::string& unit) {
  std::string t = util::trim(row_caption(row, 1));
  if (has_second_caption(row)) t += ", " + util::trim(row_caption(row, 2));
  t += " " + series + " = " + util::trim(rt::str_number(value)) + " " + util::trim(unit);
  return t;
}

std::vector<GroupMark> group_marks(const rt::Array& rows, bool show_all) {
  std::vector<GroupMark> marks;
  const long n = static_cast<long>(rows.size());
  if (n == 0 || !has_second_caption(rows[1])) return marks;
  long bare_row = 0;  // the start of the last group, when it began bare
  std::string bare_caption;
  for (long i = 1; i <= n; ++i) {
    const std::string caption = row_caption(rows[i], 2);
    const bool starts = i == 1 || caption != row_caption(rows[i - 1], 2);
    if (starts) {
      if (!show_all && i != 1 && i != n) {
        marks.push_back({GroupMark::Bare, i, {}});
        bare_row = i;
        bare_caption = util::trim(caption);
      } else {
        marks.push_back({GroupMark::Named, i, util::trim(caption)});
        bare_row = 0;
      }
      if (i > 1) marks.push_back({GroupMark::Boundary, i, {}});
    }
    if (i == n) marks.push_back({GroupMark::End, i, {}});
  }
  if (!show_all && bare_row) marks.push_back({GroupMark::Named, bare_row, bare_caption});
  return marks;
}

// ---- the plotter ------------------------------------------------------------

gui::Font font_of_height(std::string_view face, double height) {
  // A cell of so many pixels, in points of the 96-dpi pages the charts are
  // drawn on.
  return gui::Font{std::string(face), std::max(4, static_cast<int>(std::lround(height * 72.0 / 96.0)))};
}

ChartPlot::ChartPlot(ChartTarget& target) : canvas_(target.canvas), w_(target.width), h_(target.height) {}

long ChartPlot::px(double x) const { return std::lround(x); }
long ChartPlot::py(double y) const { return std::lround(h_ - y); }

gui::Dimension ChartPlot::extent(const gui::Font& f, std::string_view text) const { return gui::text_extent(f, text); }

void ChartPlot::text(double x, double y, std::string_view s, const gui::Font& f, double angle, gui::Colour colour) {
  if (!canvas_ || s.empty()) return;
  const double height = extent(f, s).height;
  // The canvas places a text by the top-left corner of its line, which
  // lies a line's height "above" the lower-left corner as the text reads.
  const double a = angle * kPi / 180;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Text;
  st.x1 = px(x - height * std::sin(a));
  st.y1 = py(y + height * std::cos(a));
  st.text = std::string(s);
  st.font = f;
  st.pen_colour = colour;
  st.angle = angle;
  canvas_->add(std::move(st));
}

void ChartPlot::line(double x1, double y1, double x2, double y2, gui::Colour colour, int width, bool dotted) {
  if (!canvas_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Line;
  st.x1 = px(x1), st.y1 = py(y1), st.x2 = px(x2), st.y2 = py(y2);
  st.pen = width;
  st.dotted = dotted;
  st.pen_colour = colour;
  canvas_->add(std::move(st));
}

void ChartPlot::rect(double x, double y, double w, double h, gui::Colour pen, std::optional<gui::Colour> brush,
                     int pen_width) {
  if (!canvas_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Rect;
  st.x1 = px(std::min(x, x + w)), st.x2 = px(std::max(x, x + w));
  st.y1 = py(std::max(y, y + h)), st.y2 = py(std::min(y, y + h));
  st.pen = pen_width;
  st.pen_colour = pen;
  st.brush = brush;
  canvas_->add(std::move(st));
}

void ChartPlot::ellipse(double x, double y, double w, double h, gui::Colour pen, std::optional<gui::Colour> brush,
                        int pen_width) {
  if (!canvas_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Ellipse;
  st.x1 = px(std::min(x, x + w)), st.x2 = px(std::max(x, x + w));
  st.y1 = py(std::max(y, y + h)), st.y2 = py(std::min(y, y + h));
  st.pen = pen_width;
  st.pen_colour = pen;
  st.brush = brush;
  canvas_->add(std::move(st));
}

void ChartPlot::pie(double cx, double cy, double r, double start, double end, gui::Colour pen, gui::Colour brush) {
  if (!canvas_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Pie;
  st.x1 = px(cx - r), st.x2 = px(cx + r);
  st.y1 = py(cy + r), st.y2 = py(cy - r);
  // Clockwise from straight up becomes counter-clockwise from three
  // o'clock: the slice runs back from the end's direction to the start's.
  st.start_angle = 90 - end;
  st.span_angle = end - start;
  st.pen = 1;
  st.pen_colour = pen;
  st.brush = brush;
  canvas_->add(std::move(st));
}

// ---- the frame --------------------------------------------------------------

ChartKind GRAPHWINDOW::chart_kind() const {
  if (SYMGRAPHTYPE == rt::Symbol("DRAWBAR")) return ChartKind::Bar;
  if (SYMGRAPHTYPE == rt::Symbol("DRAWLINE")) return ChartKind::Line;
  if (SYMGRAPHTYPE == rt::Symbol("DRAWPIE")) return ChartKind::Pie;
  return ChartKind::Column;
}

void GRAPHWINDOW::GETMAXMINDATAOFGRAPH(double& top, double& bottom, double& span) const {
  const ValueRange r = value_range(NMAXVALUE, NMINVALUE);
  top = r.top, bottom = r.bottom, span = r.span;
}

void GRAPHWINDOW::GETORIGINOFGRAPH(double& x, double& y, const ChartTarget& target) const {
  x = 0.10 * target.width;
  y = 0.15 * target.height;
}

void GRAPHWINDOW::DRAWGRAPHAREA(double& x, double& y, double& w, double& h, ChartTarget& target) {
  const double W = target.width, H = target.height;
  const double cells = static_cast<double>(NROWCOUNT) * static_cast<double>(NSERIESCOUNT);
  w = W - x - 0.07 * W;
  h = H - y - 0.07 * H;
  const ChartKind kind = chart_kind();
  if (!target.printing && (kind == ChartKind::Column || kind == ChartKind::Line)) {
    // Every cell keeps the room it would have among 30; the window's
    // surface grows to NFULLWIDTH and scrolls.
    if (cells > 30) w = w / 30 * cells;
    if (x + w + 0.07 * W > W) {
      NFULLWIDTH = x + w + 0.07 * W;
      HEIGHTOFSCROLLBAR = 14;
      y += 14;
      h -= 14;
      LFITSWINDOW = false;
    }
  } else if (!target.printing && kind == ChartKind::Bar) {
    if (cells > 30) h = h * cells / 30;
    if (h + y + 0.07 * H > H) LFITSWINDOW = false;
  }
  watch_pointer(target);
  ChartPlot(target).rect(x, y, w, h, kAreaColour, kAreaColour);
}

void GRAPHWINDOW::DRAWAXIS(double x, double y, double w, double h, ChartTarget& target) {
  ChartPlot plot(target);
  const bool bar = chart_kind() == ChartKind::Bar;
  if (bar || NMINVALUE >= 0) plot.line(x, y, x + w, y, kBlack);
  if (!(bar && NMINVALUE < 0)) plot.line(x, y, x, y + h, kBlack);
}

void GRAPHWINDOW::DRAWUNITOFAXIS(ChartTarget& target, double scale, double x, double w) {
  ChartPlot plot(target);
  const double W = target.width, H = target.height;
  const double height = target.printing ? 0.007 * H : 0.024 * H;
  std::string unit = CVALUEUNIT;
  if (scale > 1) unit += " (" + whole_text(scale) + "'s)";
  std::string names = ACAPTIONNAMES.empty() ? std::string() : text_of(ACAPTIONNAMES[1]);
  if (ACAPTIONNAMES.size() >= 2) names += " " + text_of(ACAPTIONNAMES[2]) + " Wise";
  const bool bar = chart_kind() == ChartKind::Bar;
  OVERTAXISFONT = font_of_height("Arial", height);
  plot.text(0.026 * W, 0.5 * H, (bar ? names : unit) + " ---->", OVERTAXISFONT, 270);
  OHORZAXISFONT = font_of_height("Arial", height);
  plot.text(0.5 * W, HEIGHTOFSCROLLBAR + 0.06 * H, (bar ? unit : names) + " ---->", OHORZAXISFONT);
  if (!target.printing) {
    const double base = HEIGHTOFSCROLLBAR + 0.06 * H;
    plot.line(0, base, x + w + 0.07 * W + NSCROLLPOS, base, kBlack);
  }
}

bool GRAPHWINDOW::DRAWCOLORSUSEDINGRAPH(double x, double y, double w, ChartTarget& target) {
  if (NSERIESCOUNT == 0) return true;
  ChartPlot plot(target);
  const double L = 0.75 * (target.width - 0.05 * target.width);
  const double G = target.height - 0.07 * target.height;
  const ChartKind kind = chart_kind();
  auto entry = [&](long i, double sx, double sy, double sw, double nx) {
    plot.rect(sx, sy, sw, 0.02 * G, kBlack, series_colour(ASERIESCOLORS, i));
    plot.text(nx, sy, series_name(ASERIES, i), target.label_font);
  };
  if (NMAXVALUE <= 0) {
    for (long i = 1; i <= NSERIESCOUNT; ++i) {
      if (kind == ChartKind::Bar) {
        entry(i, x + 0.01 * w, G - 0.03 * G * static_cast<double>(i), 0.075 * L, x + 0.1 * w);
      } else if (kind == ChartKind::Column) {
        const double l = L + (target.printing ? 0 : NSCROLLPOS);
        entry(i, l, y + 0.03 * G * static_cast<double>(i), 0.075 * l, l + 0.1 * l);
      }
    }
    return true;
  }
  double s = 0;
  if (!target.printing && NSCROLLPOS != 0) {
    // The legend follows the scroll until it would come within fourteen
    // letters of the right end of the area, and then stays.
    s = NSCROLLPOS;
    const double letter = plot.extent(target.label_font, "L").width;
    if (L + s > (x + w) - 14 * letter)
      s = NLEGENDSHIFT;
    else
      NLEGENDSHIFT = s;
  }
  for (long i = 1; i <= NSERIESCOUNT; ++i)
    entry(i, L + s, G - 0.03 * G * static_cast<double>(i), 0.075 * L, L + 0.1 * L + s);
  return true;
}

void GRAPHWINDOW::DRAWSCALE(ChartTarget& target, double scale, double x, double y, double w) {
  const double W = target.width, H = target.height;
  const double A = 0.75 * (W - 0.05 * W), G = H - 0.06 * H;
  const double k = static_cast<double>(NSERIESCOUNT + 2) * 0.03 * G;
  double px = A, py = G - k;
  if (NMAXVALUE <= 0) {
    if (chart_kind() == ChartKind::Bar)
      px = x + 0.01 * w;
    else
      py = y + k;
  }
  ChartPlot(target).text(px, py, "Scale-> 1 = " + whole_text(scale) + CVALUEUNIT, OARIAL10);
}

}  // namespace quim::report::graph
