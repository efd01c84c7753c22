// Printing text on pages through Qt: a printer opened by name (or a PDF file
// in its place), its page in device pixels, the document and page calls,
// text at a point, and the layout of a run of plain text into a rectangle
// of the page, line by line with word wrap, answering where the next page
// has to go on.
//
// The rich edit's print engine is built on this; the program's start
// installs it.
#pragma once

#include <memory>
#include <string>

namespace quim::qt {

// A rectangle of the page in device pixels.
struct PixelRect {
  long left = 0, top = 0, right = 0, bottom = 0;
};

class PagePrinter {
 public:
  // The system's printer of that name; null when there is none.
  static std::unique_ptr<PagePrinter> open(const std::string& printer_name);
  // A PDF file in place of a printer.
  static std::unique_ptr<PagePrinter> open_pdf(const std::string& path);
  ~PagePrinter();
  PagePrinter(const PagePrinter&) = delete;
  PagePrinter& operator=(const PagePrinter&) = delete;

  long physical_width() const;
  long physical_height() const;
  long pixels_per_inch_x() const;
  long pixels_per_inch_y() const;

  // The document's pages; the first page comes with the document.
  bool start_doc(const std::string& name);
  bool start_page();
  bool end_page();
  bool end_doc();
  int pages() const { return pages_; }

  void text_out(long x, long y, const std::string& text);
  // Lays the text from `first` (0-based) to `last` (inclusive; -1: the end)
  // into `area`, drawing it when `draw`. Lines break at blanks where they
  // can and at CR LF or LF. Answers the position of the first character
  // that did not fit; once everything fitted, the end of the text counted
  // with its closing paragraph mark (its length plus 2), or `last` + 1.
  long format_range(const std::string& text, const PixelRect& area, long first, long last, bool draw);

 private:
  struct State;
  explicit PagePrinter(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
  int pages_ = 0;
  bool page_open_ = false;
};

}  // namespace quim::qt
