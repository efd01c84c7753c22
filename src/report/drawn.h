// A report's drawn output: its font table, the measured page geometry, the
// line under construction and the page set, and the devices the pages are
// drawn on.
//
// A run in drawn mode (DOSBASED false) opens its devices when its output
// opens: for the printer (or a PDF file) a started page device, on which
// each page is drawn as soon as it is full; for the screen the printer
// device unstarted, only to fix what goes on each page, and the screen
// viewer (TBSCREEN), which shows the pages from the spool file once the run
// has built them all.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "report/pages.h"

namespace quim::report {

class TBWINREPORT;

// The page devices the program offers (installed at start; tests install
// capture plotters).
struct PageDeviceServices {
  // A printer device for one print job: the printer of the set-up (empty:
  // the station's default queue) and the job's name. Null with the reason
  // when no printer can be had.
  std::function<std::unique_ptr<Plotter>(const gui::PrinterSetup& setup, const std::string& job, std::string& why)>
      printer;
  // A PDF file written in place of a printer; complete only once finished.
  std::function<std::unique_ptr<Plotter>(const std::string& path, const gui::PrinterSetup& setup,
                                         const std::string& job, std::string& why)>
      pdf;
};
PageDeviceServices& page_device_services();

// Whether a file name asks for a PDF file (".pdf" in any case).
bool is_pdf_name(const std::string& name);

// The geometry device of screen output when the station has no printer:
// it has no page area (the report falls back to its fixed screen metrics)
// and measures text at the point size per character.
class NoPrinterPlotter final : public Plotter {
 public:
  bool NEWPAGE() override { return true; }
  TextSize SIZETEXT(std::string_view text) const override;
  void draw_text(long, long, std::string_view) override {}
  void draw_line(long, long, long, long, int, bool) override {}
  void draw_bitmap(long, long, long, long, std::string_view) override {}
  TextSize area() const override { return {0, 0}; }
};

class DrawnPages final : public PageContext {
 public:
  explicit DrawnPages(TBWINREPORT& r) : r_(r) {}

  long left_margin() const override;
  void set_current_font(Plotter& device, std::string_view name) override;
  const std::vector<std::string>& font_names() const override { return names_; }

  // The font table.
  std::vector<PlotFont> AFONTARR;
  long NCURRENTFONT = 0;
  void ADDTBFONT(std::string name, std::string family, int size, std::string face, bool bold, bool underline,
                 bool fixed);
  void ADDDEFAULTFONTS();
  void ADDFONTSTOPLOTTER(Plotter& device) const;

  // Page geometry in units of the page device.
  long RCHRWIDTH = 0, RLINEHEIGHT = 0, RPAGEWIDTH = 0, RPAGEHEIGHT = 0, RFOOTERMARGIN = 0, RSPACELEFT = 0;
  bool SETPLOTTER(Plotter& page_device, Plotter& second);

  PageSet OPAGE;
  TextLine OLINE;
  std::shared_ptr<Plotter> OPRINTER;  // page device (printer, PDF) or the screen's geometry device
  std::shared_ptr<Plotter> OSCREEN;   // the viewer, for screen output
  rt::Ref<gui::Window> viewer;        // TBSCREEN, for screen output
  bool active = false;                // the current run draws pages, not yet delivered
  // The run failed: the print job or file is dropped, the viewer closed.
  void abandon() noexcept;

  // Files a finished line (none: the line under construction).
  void ADDTEXTLINE(const PageLine* line = nullptr);
  // Closes the current page: drawn at once on a page device, the next page
  // started on the spool file.
  bool ADDPAGE();
  // Draws one page on a device; false (with the reason shown) when the
  // spool file cannot give the page back.
  bool PRINTPAGE(Plotter& device, long page);
  // Pages first..last, each `copies` times, collated by page; a missing
  // first page is 1, a missing last page the last one, missing copies the
  // report's NCOPIES. A last page below the first prints nothing.
  static constexpr long kMissing = -2147483647L - 1;
  bool PRINTALLPAGES(Plotter& device, long first = kMissing, long last = kMissing, long copies = kMissing);
  // The viewer's pages on a fresh printer device; empty when printed, else
  // what failed.
  std::string PRINTTOPRINTER(long first = kMissing, long last = kMissing, long copies = kMissing);
  // Writes the pages as text into a text-mode report's lines.
  void write_text(TextSink& out, long page);

  const std::string& last_error() const { return error_; }

 private:
  TBWINREPORT& r_;
  std::vector<std::string> names_;
  std::string error_;
};

}  // namespace quim::report
