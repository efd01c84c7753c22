// Printing a chart: GRAPHPRINTER draws the chart window's chart on one page
// of a print job, with the company's name, its address and the chart's
// caption centred above it.
//
// The page comes from the program's chart page devices (installed at
// start: the station's default printer, or a PDF file in its place); the
// chart is drawn on a page canvas of the page's size, in pixels of a
// 96-dpi page, which the device then paints on its sheet.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/controls.h"
#include "report/graph/graphwindow.h"

namespace quim::report::graph {

// One page of a print job.
class ChartPageDevice {
 public:
  virtual ~ChartPageDevice() = default;
  // The page's printable area in pixels of a 96-dpi page.
  virtual long width() const = 0;
  virtual long height() const = 0;
  // Puts the drawn page on the sheet and ends the job; false with the
  // reason when the device refused it (nothing complete is left then).
  virtual bool print(const gui::PageCanvas& page, std::string& why) = 0;
};

struct GraphPrintServices {
  // The station's default printer for a job; null with the reason when no
  // printer is ready.
  std::function<std::unique_ptr<ChartPageDevice>(const std::string& job, std::string& why)> printer;
  // A PDF file in place of a printer; null with the reason when the file
  // cannot be made.
  std::function<std::unique_ptr<ChartPageDevice>(const std::string& path, const std::string& job, std::string& why)>
      pdf;
};
GraphPrintServices& graph_print_services();

class GRAPHPRINTER {
 public:
  GRAPHPRINTER(std::string job, GRAPHWINDOW& owner, std::unique_ptr<ChartPageDevice> device);
  // Whether there is a page to print on.
  bool valid() const { return device_ != nullptr; }
  // Draws the page and hands it to the device; false with the reason.
  bool START(std::string& why);
  // Draws the one page on `page` (already begun at the device's size):
  // the heading when the owner asks for it, then the chart by the owner's
  // drawing method in the page's label font. Answers false: no further
  // page.
  bool PRINTEREXPOSE(gui::PageCanvas& page);

  GRAPHWINDOW* OOWNER = nullptr;

 private:
  std::string job_;
  std::unique_ptr<ChartPageDevice> device_;
};

// The font of a heading line: "Arial" whose characters are `height` pixels
// high on a 96-dpi page.
gui::Font page_font(double height);

}  // namespace quim::report::graph
