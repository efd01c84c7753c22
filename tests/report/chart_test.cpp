// The chart drawers: the value axis, the frame, the columns, bars, line and
// pie as they land on the canvas, the elements the tooltips find, and the
// tooltip's one-second rest.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>

#include "platform/gui/dialog_template.h"
#include "report/graph/chart.h"
#include "report/graph/graphwindow.h"
#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using report::graph::ChartHotSpot;
using report::graph::ChartKind;
using report::graph::ChartTarget;
using report::graph::GRAPHWINDOW;
using report::graph::GroupMark;
using rt::Array;
using rt::Symbol;
using rt::Usual;

Usual row(std::vector<std::string> captions, std::vector<double> values) {
  Array c, v;
  for (const std::string& s : captions) c.add(Usual(s));
  for (double d : values) v.add(Usual(d));
  return Usual(Array{Usual(c), Usual(v)});
}

Array series_of(std::vector<std::string> names) {
  Array s;
  for (const std::string& n : names) s.add(Usual(Array{Usual(n), Usual(true)}));
  return s;
}

std::vector<gui::PageStroke> of_kind(const gui::PageCanvas& c, gui::PageStroke::Kind k) {
  std::vector<gui::PageStroke> out;
  for (const gui::PageStroke& s : c.strokes())
    if (s.kind == k) out.push_back(s);
  return out;
}

bool has_text(const gui::PageCanvas& c, const std::string& t) {
  for (const gui::PageStroke& s : c.strokes())
    if (s.kind == gui::PageStroke::Text && s.text == t) return true;
  return false;
}

class Charts : public ReportTest {
 protected:
  rt::Ref<GRAPHWINDOW> chart(Array rows, std::vector<std::string> series, Symbol drawer,
                             Array names = Array{Usual("Item")}, bool show1 = false, bool show2 = true) {
    return GRAPHWINDOW::open({}, drawer, "Sales", series_of(series), rows, names, "Rs.", show1, show2);
  }
  // A drawing pass on a fresh page of W x H, as on the window.
  ChartTarget target(GRAPHWINDOW& w, gui::PageCanvas& page, double W = 800, double H = 500, bool printing = false) {
    page.begin_page(static_cast<long>(W), static_cast<long>(H));
    ChartTarget t;
    t.canvas = &page;
    t.width = W;
    t.height = H;
    t.printing = printing;
    t.label_font = w.OARIAL10;
    return t;
  }
  // The pointer at a point of the chart (y upward) of the window's canvas.
  void point_at(GRAPHWINDOW& w, double x, double y, bool click = false) {
    w.SHOWHIDETOOLTIP(x, static_cast<double>(w.canvas().page_height()) - y, click);
  }
};

// ---- the value axis ------------------------------------------------------------------

TEST(ChartAxis, TheStepAboveAValueFollowsOneTwoFive) {
  const struct {
    double n, step;
  } cases[] = {{0, 10}, {7, 10}, {10, 20}, {19.99, 20}, {20, 50}, {50, 100}, {100, 200}, {1234, 2000},
               {4999, 5000}, {5000, 10000}, {4.9e21, 5e21}, {5e21, 5e22}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(report::graph::DRAWMAXDATA(c.n), c.step) << c.n;
}

TEST(ChartAxis, TheRangeIsPositiveSymmetricOrNegative) {
  using report::graph::ValueRange;
  const struct {
    double max, min;
    ValueRange r;
  } cases[] = {
      {37, 0, {50, 0, 50}},            // positive values only: from zero
      {37, 5, {50, 0, 50}},            //
      {1234, -56, {2000, -2000, 4000}},  // mixed signs: symmetric about zero
      {45, -870, {1000, -1000, 2000}},  //
      {-3, -870, {0, -1000, 1000}},    // negative values only: up to zero
      {0, 0, {0, -10, 10}},            // all zero
  };
  for (const auto& c : cases) EXPECT_EQ(report::graph::value_range(c.max, c.min), c.r) << c.max << " " << c.min;
}

TEST(ChartAxis, TheScaleDividesByAllButTwoDigits) {
  const struct {
    double top;
    long scale;
  } cases[] = {{0, 1}, {50, 1}, {99.9, 1}, {100, 10}, {999, 10}, {10000, 1000}, {2e6, 100000}, {1e30, 1000000000000000000L}};
  for (const auto& c : cases) EXPECT_EQ(report::graph::GETSCALE(c.top), c.scale) << c.top;
}

TEST(ChartAxis, AnglesRunClockwiseFromStraightUp) {
  const struct {
    double dx, dy, a;
  } cases[] = {{0, 1, 360}, {1, 1, 45}, {1, 0, 90}, {1, -1, 135}, {0, -1, 180}, {-1, -1, 225}, {-1, 0, 270}, {-1, 1, 315},
               {0, 0, 180}};
  for (const auto& c : cases) EXPECT_NEAR(report::graph::clockwise_angle(c.dx, c.dy), c.a, 1e-9) << c.dx << "," << c.dy;
  EXPECT_NEAR(report::graph::RADTODEG(3.141592653589793 / 2), 90, 1e-12);
}

// ---- hot spots -----------------------------------------------------------------------

TEST(ChartHotSpots, TheFirstElementUnderThePointerIsFound) {
  auto spot = [](double v, double x1, double y1, double x2, double y2) {
    ChartHotSpot s;
    s.value = v, s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    return s;
  };
  // A positive and a negative column on a zero line at y = 100.
  const std::vector<ChartHotSpot> columns{spot(5, 10, 100, 20, 150), spot(-5, 30, 100, 40, 60)};
  // A positive and a negative bar on a zero line at x = 100.
  const std::vector<ChartHotSpot> bars{spot(5, 100, 10, 150, 20), spot(-5, 100, 30, 60, 40)};
  // Two line points whose squares overlap.
  const std::vector<ChartHotSpot> points{spot(1, 0, 0, 10, 10), spot(1, 5, 5, 15, 15)};
  const struct {
    const std::vector<ChartHotSpot>* spots;
    ChartKind kind;
    double x, y;
    long hit;
  } cases[] = {
      {&columns, ChartKind::Column, 15, 120, 1}, {&columns, ChartKind::Column, 35, 80, 2},
      {&columns, ChartKind::Column, 35, 120, 0}, {&columns, ChartKind::Column, 25, 120, 0},
      {&columns, ChartKind::Column, 20, 150, 1},  // the edges belong to the column
      {&bars, ChartKind::Bar, 120, 15, 1},       {&bars, ChartKind::Bar, 80, 35, 2},
      {&bars, ChartKind::Bar, 120, 35, 0},       {&points, ChartKind::Line, 7, 7, 1},
      {&points, ChartKind::Line, 12, 12, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(report::graph::hot_spot_at(*c.spots, c.kind, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(ChartHotSpots, ASliceIsFoundByItsAngleWithinTheRadius) {
  std::vector<ChartHotSpot> slices(2);
  slices[0].start = 0, slices[0].end = 90;
  slices[1].start = 90, slices[1].end = 360;
  const struct {
    double x, y;
    long hit;
  } cases[] = {{150, 100, 1},   // straight right: 90 belongs to the slice ending there
               {140, 140, 1},   // 45 degrees
               {100, 150, 2},   // straight up: 360
               {100, 50, 2},    // straight down
               {100, 100, 2},   // the centre counts as 180
               {200, 150, 0},   // inside the first slice's angle but outside the radius
               {135, 135, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(report::graph::hot_spot_at(slices, ChartKind::Pie, c.x, c.y, 100, 100, 60), c.hit) << c.x << "," << c.y;
}

TEST(ChartGroups, OnlyTheFirstAndTheLastGroupAreNamedUnlessAllAreAsked) {
  auto rows = [](std::vector<std::string> groups) {
    Array a;
    for (std::size_t i = 0; i < groups.size(); ++i) a.add(row({"R" + std::to_string(i + 1), groups[i]}, {1}));
    return a;
  };
  using M = GroupMark;
  const Array six = rows({"North", "North", "South", "South", "East", "East"});
  EXPECT_EQ(report::graph::group_marks(six, false),
            (std::vector<M>{{M::Named, 1, "North"}, {M::Bare, 3, ""}, {M::Boundary, 3, ""}, {M::Bare, 5, ""},
                            {M::Boundary, 5, ""}, {M::End, 6, ""}, {M::Named, 5, "East"}}));
  EXPECT_EQ(report::graph::group_marks(six, true),
            (std::vector<M>{{M::Named, 1, "North"}, {M::Named, 3, "South"}, {M::Boundary, 3, ""}, {M::Named, 5, "East"},
                            {M::Boundary, 5, ""}, {M::End, 6, ""}}));
  EXPECT_EQ(report::graph::group_marks(rows({"All ", "All ", "All "}), false),
            (std::vector<M>{{M::Named, 1, "All"}, {M::End, 3, ""}}));
  EXPECT_EQ(report::graph::group_marks(rows({"One"}), false), (std::vector<M>{{M::Named, 1, "One"}, {M::End, 1, ""}}));
  // A group starting at the last row is named there.
  EXPECT_EQ(report::graph::group_marks(rows({"A", "A", "B"}), false),
            (std::vector<M>{{M::Named, 1, "A"}, {M::Named, 3, "B"}, {M::Boundary, 3, ""}, {M::End, 3, ""}}));
  Array plain;
  plain.add(row({"R1"}, {1}));
  EXPECT_TRUE(report::graph::group_marks(plain, false).empty()) << "rows without a second caption have no groups";
}

// ---- the drawers ----------------------------------------------------------------------

TEST_F(Charts, ColumnsStandOnTheAxisAndLeaveEmptySlots) {
  Array rows;
  rows.add(row({"Item 1", "North"}, {1250}));
  rows.add(row({"Item 2", "North"}, {0}));
  rows.add(row({"Item 3", "North"}, {2500}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWCOLUMN"));
  gui::PageCanvas page("PAGE");
  ChartTarget t = target(*w, page);
  w->DRAWCOLUMN(t);
  // Origin (80, 75), area 744 - 80 wide, 500 - 75 - 35 high; range 0 to 5000.
  const double x = 80, y = 75, cw = 800 - 80 - 56, h = 500 - 75 - 35;
  const double bar = std::min(cw / (3 + 2.0), 0.06 * cw);
  const auto& spots = w->hot_spots();
  ASSERT_EQ(spots.size(), 2u) << "the empty value has no hot spot";
  EXPECT_NEAR(spots[0].x1, x + bar / 2, 1e-9);
  EXPECT_NEAR(spots[0].y1, y, 1e-9);
  EXPECT_NEAR(spots[0].y2, y + h * 1250 / 5000, 1e-9);
  EXPECT_NEAR(spots[1].x1, x + bar / 2 + 3 * bar, 1e-9) << "the empty slot keeps its place";
  EXPECT_EQ(spots[0].text, "Item 1, North Sales = 1250.00 Rs.");
  // The bars on the canvas, top-left pixels.
  std::vector<gui::PageStroke> rects = of_kind(page, gui::PageStroke::Rect);
  ASSERT_EQ(rects.size(), 1u + 2u + 1u) << "the area, two bars, one legend swatch";
  const gui::PageStroke& first = rects[1];
  EXPECT_EQ(first.x1, std::lround(x + bar / 2));
  EXPECT_EQ(first.y2, std::lround(500 - y)) << "standing on the axis";
  EXPECT_EQ(first.y1, std::lround(500 - (y + h / 4)));
  EXPECT_EQ(first.brush, w->ASERIESCOLORS[0]);
  EXPECT_TRUE(has_text(page, "Rs. (100's) ---->")) << "the unit caption names the scale";
  EXPECT_TRUE(has_text(page, "| North"));
  EXPECT_TRUE(has_text(page, "50")) << "the top label divided by the scale";
  EXPECT_TRUE(has_text(page, "Item ---->"));
}

TEST_F(Charts, NegativeColumnsAndBarsHangFromABlackZeroLine) {
  Array rows;
  rows.add(row({"Up"}, {300}));
  rows.add(row({"Down"}, {-200}));
  for (Symbol drawer : {Symbol("DRAWCOLUMN"), Symbol("DRAWBAR")}) {
    auto w = chart(rows, {"Profit"}, drawer);
    gui::PageCanvas page("PAGE");
    ChartTarget t = target(*w, page);
    w->draw(t);
    const auto& spots = w->hot_spots();
    ASSERT_EQ(spots.size(), 2u);
    const bool columns = drawer == Symbol("DRAWCOLUMN");
    // Range -500 to 500: the zero line halfway.
    if (columns) {
      EXPECT_NEAR(spots[1].y1, 75 + 390.0 / 2, 1e-9);
      EXPECT_LT(spots[1].y2, spots[1].y1);
    } else {
      EXPECT_NEAR(spots[1].x1, 80 + 664.0 / 2, 1e-9);
      EXPECT_LT(spots[1].x2, spots[1].x1);
    }
    const double mx = (spots[1].x1 + spots[1].x2) / 2, my = (spots[1].y1 + spots[1].y2) / 2;
    EXPECT_EQ(report::graph::hot_spot_at(spots, columns ? ChartKind::Column : ChartKind::Bar, mx, my), 2);
    bool zero_line = false;
    for (const gui::PageStroke& s : of_kind(page, gui::PageStroke::Line)) {
      const bool across = columns ? (s.y1 == s.y2 && s.y1 == std::lround(500 - (75 + 195.0)) && s.x2 - s.x1 == 664)
                                  : (s.x1 == s.x2 && s.x1 == std::lround(80 + 332.0) && s.y1 - s.y2 == 390);
      if (across && s.pen_colour == gui::Colour{0, 0, 0}) zero_line = true;
    }
    EXPECT_TRUE(zero_line) << drawer.name();
  }
}

TEST_F(Charts, ManyCellsStretchTheWindowButNotThePage) {
  Array rows;
  for (int i = 1; i <= 31; ++i) rows.add(row({"R" + std::to_string(i)}, {double(i)}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWCOLUMN"));
  gui::PageCanvas page("PAGE");
  ChartTarget t = target(*w, page);
  double x = 0, y = 0, cw = 0, h = 0;
  w->GETORIGINOFGRAPH(x, y, t);
  w->DRAWGRAPHAREA(x, y, cw, h, t);
  EXPECT_NEAR(cw, 664.0 / 30 * 31, 1e-9);
  EXPECT_DOUBLE_EQ(y, 75 + 14) << "the area rises over the scroll bar";
  EXPECT_DOUBLE_EQ(w->HEIGHTOFSCROLLBAR, 14);
  EXPECT_FALSE(w->LFITSWINDOW);
  EXPECT_NEAR(w->NFULLWIDTH, 80 + cw + 56, 1e-9);

  ChartTarget paper = target(*w, page, 800, 1100, true);
  w->GETORIGINOFGRAPH(x, y, paper);
  w->DRAWGRAPHAREA(x, y, cw, h, paper);
  EXPECT_NEAR(cw, 800 - 80 - 56, 1e-9) << "a page is never stretched";

  Array forty;
  for (int i = 1; i <= 40; ++i) forty.add(row({"R" + std::to_string(i)}, {double(i)}));
  auto bars = chart(forty, {"Sales"}, Symbol("DRAWBAR"));
  ChartTarget bt = target(*bars, page);
  bars->GETORIGINOFGRAPH(x, y, bt);
  bars->DRAWGRAPHAREA(x, y, cw, h, bt);
  EXPECT_NEAR(h, 390.0 * 40 / 30, 1e-9);
  EXPECT_FALSE(bars->LFITSWINDOW);
  EXPECT_DOUBLE_EQ(bars->HEIGHTOFSCROLLBAR, 0) << "bars take no scroll-bar room";
}

TEST_F(Charts, ThePrintedPageHasSmallAxisCaptionsAndNoBaseLine) {
  Array rows;
  rows.add(row({"A"}, {5}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWCOLUMN"));
  gui::PageCanvas page("PAGE");
  for (bool printing : {false, true}) {
    ChartTarget t = target(*w, page, 800, 1000, printing);
    w->DRAWUNITOFAXIS(t, 1, 80, 664);
    const auto texts = of_kind(page, gui::PageStroke::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Rs. ---->") << "no scale named for a divisor of 1";
    EXPECT_EQ(texts[0].angle, 270) << "the value axis caption runs downward";
    EXPECT_EQ(texts[0].font, report::graph::font_of_height("Arial", printing ? 7 : 24));
    EXPECT_EQ(of_kind(page, gui::PageStroke::Line).size(), printing ? 0u : 1u);
  }
}

TEST_F(Charts, TheLegendFollowsTheScrollUpToFourteenLettersFromTheEnd) {
  Array rows;
  rows.add(row({"A"}, {5, 6}));
  auto w = chart(rows, {"One", "Two"}, Symbol("DRAWCOLUMN"));
  gui::PageCanvas page("PAGE");
  const double L = 0.75 * (800 - 40);
  const double letter = gui::text_extent(w->OARIAL10, "L").width;
  auto swatch_x = [&](double scroll, double area_end) {
    w->NSCROLLPOS = scroll;
    ChartTarget t = target(*w, page);
    w->DRAWCOLORSUSEDINGRAPH(80, 75, area_end - 80, t);
    return static_cast<double>(of_kind(page, gui::PageStroke::Rect).front().x1);
  };
  EXPECT_EQ(swatch_x(0, 744), std::lround(L));
  const double end = L + 300 + 14 * letter + 1;
  EXPECT_EQ(swatch_x(300, end), std::lround(L + 300)) << "it follows the scroll";
  EXPECT_EQ(swatch_x(310, end), std::lround(L + 300)) << "it stays at the last shift it took";
  EXPECT_EQ(of_kind(page, gui::PageStroke::Rect).size(), 2u);
}

TEST_F(Charts, ALineRunsThroughAPointPerRowDippingToZero) {
  Array rows;
  rows.add(row({"Jan"}, {40}));
  rows.add(row({"Feb"}, {0}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWLINE"));
  gui::PageCanvas page("PAGE");
  ChartTarget t = target(*w, page);
  w->DRAWLINE(t);
  const auto& spots = w->hot_spots();
  ASSERT_EQ(spots.size(), 2u) << "the zero point has its tooltip";
  const double cw = 664;
  EXPECT_NEAR((spots[0].x1 + spots[0].x2) / 2, 80 + 0.2 * cw, 1e-9);
  EXPECT_NEAR((spots[1].x1 + spots[1].x2) / 2, 80 + 0.6 * cw, 1e-9);
  EXPECT_NEAR((spots[1].y1 + spots[1].y2) / 2, 75, 1e-9) << "on the zero line";
  EXPECT_NEAR(spots[0].y2 - spots[0].y1, 10, 1e-9);
  EXPECT_EQ(of_kind(page, gui::PageStroke::Ellipse).size(), 2u);
  EXPECT_TRUE(has_text(page, "Jan"));
  EXPECT_TRUE(has_text(page, "Feb"));
}

TEST_F(Charts, APieClosesTheCircleClockwiseFromUp) {
  Array rows;
  rows.add(row({"Item 1"}, {100}));
  rows.add(row({"Item 2"}, {0}));
  rows.add(row({"Item 3"}, {300}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWPIE"), Array{Usual("Product"), Usual("Batch")});
  gui::PageCanvas page("PAGE");
  ChartTarget t = target(*w, page);
  w->DRAWPIE(t);
  const auto& spots = w->hot_spots();
  ASSERT_EQ(spots.size(), 2u);
  EXPECT_DOUBLE_EQ(spots[0].start, 0);
  EXPECT_DOUBLE_EQ(spots[0].end, 90);
  EXPECT_DOUBLE_EQ(spots[1].end, 360);
  EXPECT_EQ(spots[0].text, "Item 1 Sales = 100.00 Rs. (25.00%)");
  const auto slices = of_kind(page, gui::PageStroke::Pie);
  ASSERT_EQ(slices.size(), 2u);
  // The first quarter, from up to the right, is 0 to 90 counted
  // counter-clockwise from three o'clock.
  EXPECT_DOUBLE_EQ(slices[0].start_angle, 0);
  EXPECT_DOUBLE_EQ(slices[0].span_angle, 90);
  EXPECT_DOUBLE_EQ(slices[0].span_angle + slices[1].span_angle, 360);
  EXPECT_DOUBLE_EQ(w->NPIERADIUS, std::min(0.95 * 664, 0.95 * 390) / 2);
  EXPECT_DOUBLE_EQ(w->PIECENTREX, 80 + 332 - 20);
  EXPECT_TRUE(has_text(page, "Item 1"));
  EXPECT_FALSE(has_text(page, "Item 3")) << "three rows: no middle name";
  EXPECT_EQ(w->caption(), "Product Batch Wise Sales Information");
}

TEST_F(Charts, PieNamesStandOnRingsOutAndBack) {
  Array rows;
  for (int i = 1; i <= 7; ++i) rows.add(row({"P" + std::to_string(i)}, {10}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWPIE"), Array{Usual("Product")}, true);
  gui::PageCanvas page("PAGE");
  ChartTarget t = target(*w, page);
  w->DRAWPIE(t);
  const double rings[] = {1, 2, 3, 4, 3, 2, 1};
  const double height = gui::text_extent(w->OARIAL10, "P1").height;
  int found = 0;
  for (const gui::PageStroke& s : of_kind(page, gui::PageStroke::Text)) {
    if (s.text.size() != 2 || s.text[0] != 'P') continue;
    const int k = s.text[1] - '1';
    // Back from the canvas's top-left to the chart's lower-left corner.
    const double dx = static_cast<double>(s.x1) - w->PIECENTREX;
    const double dy = (500 - static_cast<double>(s.y1) - height) - w->PIECENTREY;
    EXPECT_NEAR(std::hypot(dx, dy), 0.2 * w->NPIERADIUS * rings[k], 1.5) << s.text;
    ++found;
  }
  EXPECT_EQ(found, 7);
  EXPECT_TRUE(has_text(page, "Total Sales = 70.00 Rs."));

  Array one;
  one.add(row({"March"}, {1, 2, 3}));
  auto legend = chart(one, {"A", "B", "C"}, Symbol("DRAWPIE"), Array{Usual("Month")});
  ChartTarget lt = target(*legend, page);
  legend->DRAWPIE(lt);
  EXPECT_EQ(legend->caption(), "Month: March Information");
  EXPECT_EQ(legend->hot_spots().size(), 3u);
  EXPECT_FALSE(has_text(page, "March")) << "a legend explains the slices instead";
  EXPECT_TRUE(has_text(page, "C"));
}

// ---- the tooltip ----------------------------------------------------------------------

TEST_F(Charts, ATipShowsOnceThePointerRestsASecond) {
  Array rows;
  rows.add(row({"Item 1", "North"}, {1250}));
  rows.add(row({"Item 2", "North"}, {500}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWCOLUMN"));
  w->REPAINT();
  const auto spots = w->hot_spots();
  ASSERT_EQ(spots.size(), 2u);
  gui::Control& tip = w->tooltip_box();
  auto mid = [&](std::size_t i) { return std::pair((spots[i].x1 + spots[i].x2) / 2, (spots[i].y1 + spots[i].y2) / 2); };

  auto [x1, y1] = mid(0);
  point_at(*w, x1, y1);
  EXPECT_FALSE(tip.visible()) << "not before the pointer has rested";
  point_at(*w, x1 + 1, y1 + 1);
  host.advance(std::chrono::milliseconds(999));
  EXPECT_FALSE(tip.visible());
  host.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(tip.visible());
  EXPECT_EQ(tip.caption(), "Item 1, North Sales = 1250.00 Rs.");
  EXPECT_EQ(w->NTOOLTIPENTRY, 1);
  const int letter = gui::text_extent(gui::Font{}, "L").width;
  EXPECT_EQ(tip.size().width, static_cast<int>(tip.caption().size()) * letter);
  EXPECT_EQ(tip.origin().x, std::lround(x1)) << "left of the middle: the box starts at the pointer";

  // Moving on to the next column keeps the first tip until the rest is over.
  auto [x2, y2] = mid(1);
  point_at(*w, x2, y2);
  EXPECT_EQ(tip.caption(), "Item 1, North Sales = 1250.00 Rs.");
  // Leaving for the empty area takes it away at once and nothing follows.
  point_at(*w, 5, 5);
  EXPECT_FALSE(tip.visible());
  EXPECT_EQ(w->NTOOLTIPENTRY, 0);
  host.advance(std::chrono::milliseconds(2000));
  EXPECT_FALSE(tip.visible()) << "the waiting tip was dropped";

  // A click shows it at once.
  point_at(*w, x2, y2, true);
  EXPECT_TRUE(tip.visible());
  EXPECT_EQ(w->NTOOLTIPENTRY, 2);
  EXPECT_EQ(w->pending_tip(), 0);
}

TEST_F(Charts, AtTheRightTheTipEndsAtThePointer) {
  Array rows;
  for (int i = 1; i <= 20; ++i) rows.add(row({"R" + std::to_string(i)}, {double(i)}));
  auto w = chart(rows, {"Sales"}, Symbol("DRAWLINE"));
  w->REPAINT();
  const ChartHotSpot last = w->hot_spots().back();
  const double x = (last.x1 + last.x2) / 2, y = (last.y1 + last.y2) / 2;
  ASSERT_GT(x, w->canvas().size().width / 2);
  point_at(*w, x, y, true);
  gui::Control& tip = w->tooltip_box();
  ASSERT_TRUE(tip.visible());
  EXPECT_EQ(tip.origin().x + tip.size().width, std::lround(x));
  EXPECT_EQ(tip.origin().y + tip.size().height, std::lround(w->canvas().page_height() - y)) << "above the pointer";
}

}  // namespace
