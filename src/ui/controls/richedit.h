// Rich-edit controls.
//
//   RICHEDIT20  a rich edit with undo, redo and automatic link detection
//   TBRICHEDIT  a rich edit that prints its text page by page with margins
//               given in millimetres and, when asked, "Page No: " and the
//               page number at the top left corner of every page
//
// The text engine that lays a page out and draws it, and the printer, are
// the renderer's: it installs them through set_rich_text_printing(). The
// arithmetic of pages, margins and ranges is here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/windows/navigation.h"

namespace quim::ui {

// Rectangles in twips (1/1440 inch), as the page layout wants them.
struct TwipRect {
  long left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

// A printer context: its page in device pixels, its resolution, and the
// document and page calls.
class RichPrintDevice {
 public:
  virtual ~RichPrintDevice() = default;
  virtual long physical_width() const = 0;   // pixels
  virtual long physical_height() const = 0;  // pixels
  virtual long pixels_per_inch_x() const = 0;
  virtual long pixels_per_inch_y() const = 0;
  // Whether the printer prints in bands.
  virtual bool banding() const { return false; }
  virtual bool start_doc(const std::string& name) = 0;
  virtual bool start_page() = 0;
  virtual bool end_page() = 0;
  virtual bool end_doc() = 0;
  // Writes text at a device position (pixels from the top left corner).
  virtual void text_out(long x, long y, const std::string& text) = 0;
};

// The text engine of a rich edit for printing.
class RichTextLayout {
 public:
  virtual ~RichTextLayout() = default;
  // Lays the text from `first` (0-based) to `last` (-1: the end) out into
  // `print` on the page `page`, drawing it when `draw`; answers the position
  // of the first character that did not fit.
  virtual long format_range(RichPrintDevice& dev, const std::string& text, const TwipRect& print,
                            const TwipRect& page, long first, long last, bool draw) = 0;
  // Banding printers: lays out for the device at a line width, then draws
  // the laid-out page into a rectangle; false when refused.
  virtual bool set_target_device(RichPrintDevice&, long line_width) { return true; }
  virtual bool display_band(RichPrintDevice&, const TwipRect&) { return true; }
  // Forgets the cached layout.
  virtual void release() {}
};

struct RichTextPrinting {
  // Opens a printer context for a device name; null when that fails.
  std::function<std::unique_ptr<RichPrintDevice>(const std::string& device)> open_printer;
  // The layout engine (not owned; null: printing is not available).
  RichTextLayout* layout = nullptr;
};
RichTextPrinting& rich_text_printing();

class RICHEDIT20 : public TEXTCONTROL {
 public:
  explicit RICHEDIT20(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The library's window class and the change events the control reports.
  static constexpr const char* kWindowClass = "RICHEDIT20A";
  static constexpr std::uint32_t kEventMask = 0x04280007;
  // 1 when a change was undone, else 0.
  long UNDO();
  void REDO();
  // What a redo would repeat: 0 nothing, 1 typing.
  long GETREDONAME() const { return redo_.empty() ? 0 : 1; }
  bool ISAUTOURL() const { return auto_url_; }
  void URLSET(bool on) { auto_url_ = on; }
  void take_typed_text(std::string_view text) override;

 private:
  std::vector<rt::Usual> undo_;
  std::vector<rt::Usual> redo_;
  bool auto_url_ = false;
};

class TBRICHEDIT : public TEXTCONTROL {
 public:
  explicit TBRICHEDIT(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Margins in millimetres, kept in twips; never 0 once assigned (0 means
  // the default applies).
  TBRICHEDIT& TOPMARGIN(double mm);
  TBRICHEDIT& LEFTMARGIN(double mm);
  TBRICHEDIT& BOTTOMMARGIN(double mm);
  TBRICHEDIT& RIGHTMARGIN(double mm);
  std::uint32_t TOP = 0;
  std::uint32_t left_margin = 0;
  std::uint32_t BOTTOM = 0;
  std::uint32_t right_margin = 0;
  bool PRINTPAGENO = false;

  static long MMTOTWIPS(double mm);
  // The print rectangle of a page of that size in twips.
  TwipRect print_rect(long page_width, long page_height) const;
  // Prints the text: printer empty asks the user; range {from, to} in
  // character positions counted from 1 (none: the whole text). False when
  // nothing could be printed.
  bool PRINTWITHMARGIN(const std::string& printer = {}, std::optional<std::pair<long, long>> range = {});
  bool __PRINTPAGENO(RichPrintDevice& dev, int page);
  // Nil: the system window colour.
  void BACKGROUNDCOLOR(const rt::Usual& colour) {
    background_colour_ = colour;
    set_background_colour(model_colour(colour));  // what a renderer fills with
  }
  const rt::Usual& BACKGROUNDCOLOR() const { return background_colour_; }

 private:
  rt::Usual background_colour_;
};

void register_rich_edit_classes();

}  // namespace quim::ui
