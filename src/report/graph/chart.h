// What the chart drawers share: the value axis rules, the hot spots the
// tooltips read, and the plotter that turns the charts' coordinates (y
// upward from the bottom edge, texts placed by their lower-left corner)
// into strokes of a page canvas (top-left pixels).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/runtime/usual.h"

namespace quim::report::graph {

struct ChartTarget;

// ---- the value axis -------------------------------------------------------

// The 1-2-5 step above n: the smallest of 10, 20, 50, 100, 200, 500, ...
// that is strictly greater than n; n x 10 beyond 5 x 10^21.
double DRAWMAXDATA(double n);

// The divisor of the axis labels for a top value n: 10^(d - 2) for a whole
// part of d > 2 digits, else 1.
long GETSCALE(double n);

double RADTODEG(double r);

// The range of the value axis for the table's largest and smallest value.
struct ValueRange {
  double top = 0, bottom = 0, span = 0;
  friend bool operator==(const ValueRange&, const ValueRange&) = default;
};
ValueRange value_range(double maximum, double minimum);

// The clockwise angle from straight up, in degrees, of the point (dx, dy)
// seen from a centre (y upward): right 90, down 180, left 270, up 360; the
// centre itself 180.
double clockwise_angle(double dx, double dy);

// ---- hot spots --------------------------------------------------------------

// One drawn element the tooltips can find. Bars, columns and line points:
// the rectangle (x1, y1)-(x2, y2), (x1, y1) on the zero line for bars and
// columns; pie slices: the angles start < a <= end, clockwise from up.
struct ChartHotSpot {
  std::string text;
  double value = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double start = 0, end = 0;
};

enum class ChartKind { Column, Bar, Line, Pie };

// The first hot spot (1-based) under (px, py) for a chart of kind `kind`;
// 0 when none. A pie is tested against its centre and radius.
long hot_spot_at(const std::vector<ChartHotSpot>& spots, ChartKind kind, double px, double py, double cx = 0,
                 double cy = 0, double radius = 0);

// The tooltip text of one value of a row: its trimmed captions, the series
// name, the value as written and the trimmed unit.
std::string tip_text(const rt::Usual& row, const std::string& series, const rt::Usual& value,
                     const std::string& unit);

// ---- the rows ---------------------------------------------------------------

// A chart row is {captions, values}: its k-th caption as stored ("" when
// it has none), whether it has a second one, its j-th value (1-based).
std::string row_caption(const rt::Usual& row, long k);
bool has_second_caption(const rt::Usual& row);
rt::Usual row_value(const rt::Usual& row, long j);
// A value that is drawn: a number other than 0 (0 or missing is empty).
bool value_counts(const rt::Usual& v);
double value_of(const rt::Usual& v);
// The name of series j: the first element of its entry.
std::string series_name(const rt::Array& series, long j);
gui::Colour series_colour(const std::vector<gui::Colour>& colours, long j);

// The group captions under a category axis. Consecutive rows with equal
// second captions form a group. Without `show_all` only the first and the
// last group are named; the others get a bare stroke at their start.
struct GroupMark {
  enum Kind {
    Named,     // "| " and the group's caption at the start of row `row`
    Bare,      // "|" at the start of row `row`
    Boundary,  // "|" at the end of the band before row `row`
    End,       // the closing mark after the last row
  } kind = Named;
  long row = 0;
  std::string caption;  // trimmed
  friend bool operator==(const GroupMark&, const GroupMark&) = default;
};
std::vector<GroupMark> group_marks(const rt::Array& rows, bool show_all);

// ---- drawing ----------------------------------------------------------------

// A font of the face whose character cell is `height` pixels high.
gui::Font font_of_height(std::string_view face, double height);

// Draws on a target in the charts' coordinates.
class ChartPlot {
 public:
  explicit ChartPlot(ChartTarget& target);
  double W() const { return w_; }
  double H() const { return h_; }
  gui::Dimension extent(const gui::Font& f, std::string_view text) const;

  // A text whose lower-left corner is (x, y); `angle` turns it
  // counter-clockwise about that corner (270: it runs downward).
  void text(double x, double y, std::string_view s, const gui::Font& f, double angle = 0,
            gui::Colour colour = {});
  void line(double x1, double y1, double x2, double y2, gui::Colour colour = {}, int width = 1, bool dotted = false);
  // The rectangle from corner (x, y) to (x + w, y + h); w and h may be
  // negative. A pen of width 0 draws no outline.
  void rect(double x, double y, double w, double h, gui::Colour pen, std::optional<gui::Colour> brush,
            int pen_width = 1);
  void ellipse(double x, double y, double w, double h, gui::Colour pen, std::optional<gui::Colour> brush,
               int pen_width = 1);
  // The slice of the circle round (cx, cy) from `start` to `end` degrees,
  // clockwise from straight up.
  void pie(double cx, double cy, double r, double start, double end, gui::Colour pen, gui::Colour brush);

 private:
  long px(double x) const;
  long py(double y) const;  // the canvas row of the chart's y
  gui::PageCanvas* canvas_;
  double w_, h_;
};

}  // namespace quim::report::graph
