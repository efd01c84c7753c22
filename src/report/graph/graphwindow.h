// GRAPHWINDOW: a chart of rows chosen from a grid, drawn as columns, bars,
// a line or a pie, with a tooltip for the element under the pointer and a
// Print button. TBGRAPH opens it with the rows, the series, the caption
// names, the unit and the chart type.
//
// Every drawing goes through one target: the window's page canvas on
// screen, the same kind of canvas for a printed page, a recording of its
// strokes in tests. y grows upward from the target's bottom edge.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/runtime/usual.h"
#include "report/graph/chart.h"
#include "ui/windows/datawindow.h"

namespace quim::report::graph {

// Where one drawing pass goes: its canvas, its size W x H, and whether it
// is a printed page.
struct ChartTarget {
  gui::PageCanvas* canvas = nullptr;
  double width = 0, height = 0;
  bool printing = false;
  gui::Font label_font;  // OARIAL10 on screen, the page font when printing
};

class GRAPHWINDOW : public ui::TBDATAWINDOW {
 public:
  GRAPHWINDOW();
  ~GRAPHWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- the window, its data, buttons, keys and printing (graphwindow.cpp, graphprint.cpp) ----
  // The rows: each {captions (one or two values), values (one a series)};
  // assigning derives the figures.
  const rt::Array& DATA() const { return AGRAPHROWS; }
  void DATA(const rt::Array& rows);
  rt::Symbol TYPE() const { return SYMGRAPHTYPE; }
  void TYPE(rt::Symbol drawer);
  void GETCOLORS(long count);
  bool PBEXIT();
  bool PBPRINT();
  // Draws by TYPE on the target.
  bool draw(ChartTarget& target);
  // Builds the chart window for `owner` over the chosen rows and series
  // (the rows as DATA takes them), drawn by `drawer`, and shows it.
  static rt::Ref<GRAPHWINDOW> open(rt::Ref<gui::Window> owner, rt::Symbol drawer, const std::string& caption,
                                   const rt::Array& series, const rt::Array& rows, const rt::Array& caption_names,
                                   const std::string& unit, bool show_caption1 = false, bool show_caption2 = true,
                                   bool print_company = true);
  void INIT() override;
  void POSTINIT() override;
  // Places the buttons and draws the chart on the window's canvas.
  void EXPOSE() override;
  void REPAINT() { EXPOSE(); }
  // The label font follows the window's size; the chart is drawn again.
  void RESIZE();
  // The horizontal scroll position of a stretched chart.
  void HORIZONTALSCROLL(double position);
  void SETBUTTONPOSITION();
  gui::PageCanvas& canvas() const;
  gui::Control& exit_button() const;
  gui::Control& print_button() const;
  // The tooltip box (a fixed text, hidden until a tip is shown).
  gui::Control& tooltip_box() const;
  // The label font for a target of height `h` (RESIZE's and the page's).
  static gui::Font label_font_for(double height);

  // ---- the drawers, the frame and the tooltips (chart*.cpp) ----
  bool DRAWCOLUMN(ChartTarget& target);
  bool DRAWBAR(ChartTarget& target);
  bool DRAWLINE(ChartTarget& target);
  bool DRAWPIE(ChartTarget& target);
  // The pointer at (x, y) of the window's canvas; `clicked` for a button
  // press.
  bool SHOWHIDETOOLTIP(double x, double y, bool clicked = false);
  // The frame every drawer shares: the value axis range, the origin and the
  // graph area (stretched on the window for many cells), the axes, their
  // captions, the legend and the scale text.
  void GETMAXMINDATAOFGRAPH(double& top, double& bottom, double& span) const;
  void GETORIGINOFGRAPH(double& x, double& y, const ChartTarget& target) const;
  void DRAWGRAPHAREA(double& x, double& y, double& w, double& h, ChartTarget& target);
  void DRAWAXIS(double x, double y, double w, double h, ChartTarget& target);
  void DRAWUNITOFAXIS(ChartTarget& target, double scale, double x, double w);
  bool DRAWCOLORSUSEDINGRAPH(double x, double y, double w, ChartTarget& target);
  void DRAWSCALE(ChartTarget& target, double scale, double x, double y, double w);
  // The elements of the last drawing pass, in drawing order.
  const std::vector<ChartHotSpot>& hot_spots() const { return AHOTSPOTS; }
  // The hot spot whose tip waits for the pointer to rest (0: none).
  long pending_tip() const { return pending_tip_; }

  // ---- data ----
  rt::Array ASERIES;
  rt::Array AGRAPHROWS;
  long NROWCOUNT = 0;
  long NSERIESCOUNT = 0;
  rt::Array ACAPTIONNAMES;
  std::string CVALUEUNIT;
  double NMAXVALUE = 0, NMINVALUE = 0, NTOTALVALUE = 0;
  long NCOLORCOUNT = 0;
  std::vector<gui::Colour> ASERIESCOLORS;
  rt::Symbol SYMGRAPHTYPE, SYMLASTGRAPHTYPE;
  long NTOOLTIPENTRY = 0;
  bool LSHOWROWCAPTION1 = false, LSHOWROWCAPTION2 = true;
  std::string COMPANY, COADDRESS;
  gui::Font OARIAL10;
  bool LFITSWINDOW = true;
  double PIECENTREX = 0, PIECENTREY = 0, NPIERADIUS = 0;
  bool LPRINTCOMANY = true;
  double NSCROLLPOS = 0, NLEGENDSHIFT = 0, NFULLWIDTH = 0, HEIGHTOFSCROLLBAR = 0;

 private:
  // ---- the window's own (graphwindow.cpp, graphprint.cpp) ----
  void on_key_up(const gui::Event& e) override;
  void on_mouse_down(const gui::Event& e) override;
  void on_resize(const gui::Event& e) override;
  void place_buttons(double w, double h);
  bool closing_ = false;

  // ---- the drawers' own (chart*.cpp) ----
  ChartKind chart_kind() const;
  // The columns and the bars share one pass.
  void draw_bars(ChartTarget& target, bool columns);
  // The pointer's moves over the window's canvas reach the tooltips.
  void watch_pointer(const ChartTarget& target);
  void show_tip(long entry, double x, double y);
  void cancel_pending_tip();
  std::vector<ChartHotSpot> AHOTSPOTS;
  gui::Font OVERTAXISFONT, OHORZAXISFONT;
  long pending_tip_ = 0;
  int tip_timer_ = 0;
  bool watching_pointer_ = false;
};

}  // namespace quim::report::graph
