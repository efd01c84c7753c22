// A drawn page canvas printed as one sheet: on the station's default
// printer or into a PDF file. The page is drawn in pixels of a 96-dpi
// sheet of the printable area's size; the painter scales it to the
// device, so fonts in points come out at their size on paper.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/controls.h"

namespace quim::qt {

class CanvasPrinter {
 public:
  // The station's default printer (the first one when none is the
  // default); null with the reason when it has none.
  static std::unique_ptr<CanvasPrinter> open_default(const std::string& job, std::string& why);
  // A PDF file of one A4 page; the file takes its name only once the page
  // is complete. Null with the reason when the file cannot be made.
  static std::unique_ptr<CanvasPrinter> open_pdf(const std::string& path, const std::string& job, std::string& why);
  ~CanvasPrinter();
  CanvasPrinter(const CanvasPrinter&) = delete;
  CanvasPrinter& operator=(const CanvasPrinter&) = delete;

  // The printable area in 96-dpi pixels.
  long width() const;
  long height() const;
  // Paints the page and ends the job; false with the reason.
  bool print(const gui::PageCanvas& page, std::string& why);

 private:
  struct State;
  explicit CanvasPrinter(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

}  // namespace quim::qt
