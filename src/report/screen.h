// TBSCREEN: the screen viewer of drawn report pages.
//
// The viewer is at the same time the screen's page device: the report's
// page drawer draws the current page straight onto the viewer's page
// canvas, in the viewer's own metrics (so a page fills a fixed number of
// screen heights). The viewer keeps no page number of its own: the current
// page is the report's page set's, and the pages come back from the spool
// file one at a time.
//
// Commands (toolbar, context menu and keys): First, Previous, Next, Last,
// Go To (a page number typed), Print (the page-selection window), Page
// Layout (the printer set-up), Mail (the pages as a text file) and Close.
// The arrow keys, Page Up/Down and the wheel scroll; scrolling past the top
// or bottom of a page turns to the page before or after.
#pragma once

#include <memory>
#include <string>

#include "report/pages.h"
#include "ui/windows/datawindow.h"

namespace quim::gui {
class PageCanvas;
}

namespace quim::report {

class TBWINREPORT;
class TBSCREEN;

// Draws into the viewer's page canvas: the page's y upwards from its foot
// becomes the canvas's y downwards from its top.
class ScreenPlotter final : public Plotter {
 public:
  explicit ScreenPlotter(TBSCREEN& s) : s_(&s) {}
  bool NEWPAGE() override { return true; }
  TextSize SIZETEXT(std::string_view text) const override;
  void draw_text(long x, long y, std::string_view text) override;
  void draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) override;
  void draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) override;
  TextSize area() const override;
  bool is_screen() const override { return true; }
  void detach() { s_ = nullptr; }

 private:
  long flip(long y) const { return RPAGEHEIGHT - 1 - y; }
  TBSCREEN* s_;
};

class TBSCREEN : public ui::TBDATAWINDOW {
 public:
  TBSCREEN();
  ~TBSCREEN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the viewer for a report (its owner is the first owner above the
  // report's that is not a data window); null when it cannot be built.
  static rt::Ref<TBSCREEN> create(TBWINREPORT& report);
  void INIT() override;

  bool START();
  bool BEGINDOC() { return true; }
  bool NEWPAGE() { return true; }
  void EXPOSE() override;
  void SHOW() override;
  void DESTROY() override;

  TBSCREEN& FIRSTPAGE();
  bool PREVPAGE();
  bool NEXTPAGE();
  TBSCREEN& LASTPAGE();
  bool GOTOPAGE();
  // Goes to a page (limited to 1 .. the last); true when the page changed.
  bool go_to(long page);
  bool PRINT();
  TBSCREEN& PRINTSETUP();
  bool EMAILREP();
  // Scrolls by an amount, vertically or sideways; at the top or bottom of
  // a page a vertical scroll turns the page. True when it scrolled.
  bool UPDATESCROLLPOS(long amount, bool vertical = true);

  TBWINREPORT* report() const;
  const std::shared_ptr<ScreenPlotter>& plotter() const { return plotter_; }
  gui::PageCanvas& canvas() const;
  long current_page() const;
  long total_pages() const;

  bool QUERYCLOSE() override;

 protected:
  void on_key_down(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  void repaint();
  rt::Ref<rt::Object> report_;  // OREPORT
  std::shared_ptr<ScreenPlotter> plotter_;
  bool closing_ = false;
};

void register_screen_viewer();

}  // namespace quim::report
