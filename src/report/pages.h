// Drawn report pages.
//
// A report printed as drawn pages does not draw while it runs: every output
// line becomes an element of the current page of its page set, and the
// pages are drawn afterwards on a plotter (the printer, the screen viewer, a
// PDF file, or the capture plotter of the tests), one at a time.
//
// Coordinates are whole device units with the origin at the bottom-left
// corner of the page and y growing upwards; a page is drawn from
// y = RPAGEHEIGHT - 1 downwards, each element lowering a running row by its
// height. Columns are character columns: (column + left margin) x RCHRWIDTH.
//
// Elements:
//   TextLine   blocks of text side by side, each in its font, aligned in its
//              width, cut or padded to fit, with an optional column bar
//   RuleLine   a horizontal rule and the column ticks and partial rules of
//              the line above it (then it takes no height)
//   VSpace     a jump to a fixed number of lines above the page's foot
//   Bitmap     a picture of the program's resources placed by line and column
//   GridLine   straight lines whose ends are given by column and page line
//
// Pages of the screen are not kept in memory: each element is appended to
// the spool file as it is added and a page is read back when it is drawn.
// The spool file is text, one record per line (each record is written as
// CR LF and its text); its bytes come back from disk and every field read
// is checked: a damaged record stops the read with the file and the byte
// offset named (SpoolError).
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::report {

// A font of a report's font table.
struct PlotFont {
  std::string name;  // FONTNORMAL, FONTLARGEUL, ...
  std::string face;
  std::string family;
  int size = 12;
  bool bold = false;
  bool underline = false;
  bool fixed = false;
};

struct TextSize {
  long width = 0, height = 0;
};

// An output device for drawn pages. The metrics are set by the report when
// it measures the device (SETPLOTTER); the font table is the report's,
// copied in table order.
class Plotter {
 public:
  virtual ~Plotter() = default;

  long RPAGEHEIGHT = 0, RPAGEWIDTH = 0, RCHRWIDTH = 0, RLINEHEIGHT = 0, RFOOTERMARGIN = 0;
  long LASTLINEHEIGHT = 0;
  bool PRINTNEWPAGE = false;  // a page was drawn: the next one starts a new sheet

  void ADDTBFONT(const PlotFont& f) { fonts_.push_back(f); }
  void clear_fonts() {
    fonts_.clear();
    current_ = -1;
  }
  const std::vector<PlotFont>& fonts() const { return fonts_; }
  // Makes the font at a 0-based position of the table current.
  void select_font(long index) {
    if (index >= 0 && index < static_cast<long>(fonts_.size())) current_ = index;
  }
  long current_font_index() const { return current_; }
  const PlotFont* font() const { return current_ < 0 ? nullptr : &fonts_[static_cast<std::size_t>(current_)]; }

  // Begins the document.
  virtual bool START() {
    PRINTNEWPAGE = false;
    return begin_document();
  }
  // Ends the current sheet and starts the next.
  virtual bool NEWPAGE() = 0;
  // Width and height of a text in the current font.
  virtual TextSize SIZETEXT(std::string_view text) const = 0;
  // Text with its lower-left corner at (x, y), in the current font.
  virtual void draw_text(long x, long y, std::string_view text) = 0;
  virtual void draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) = 0;
  // A picture of the program's resources stretched into a rectangle.
  virtual void draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) = 0;
  // The drawable area (a printer's printable area, a window's client area);
  // 0 x 0 when the device has none (no printer installed).
  virtual TextSize area() const = 0;
  virtual double dots_per_inch_y() const { return 0; }
  // Printable height in inches; 0 when the device reports no resolution.
  virtual double print_area_vert_inch() const { return 0; }
  // Ends the document (a print job goes to its printer); false with the
  // reason when it could not be completed.
  virtual bool finish(std::string& why) {
    (void)why;
    return true;
  }
  // The run failed: drop the job or file (nothing half-made is left looking
  // complete). Never throws.
  virtual void abandon() noexcept {}
  // True for the screen viewer, which gets metrics of its own.
  virtual bool is_screen() const { return false; }
  // Whether the device was ever started.
  virtual bool begin_document() { return true; }

 private:
  std::vector<PlotFont> fonts_;
  long current_ = -1;
};

// Records what is drawn, page by page, as readable lines:
//   "T x y FONT text", "L x1 y1 x2 y2 pen solid|dotted", "B l b w h name".
// Text measures as 2/3 of the point size per character wide and twice the
// point size high.
class CapturePlotter : public Plotter {
 public:
  CapturePlotter(long area_width = 0, long area_height = 0, double dpi = 0)
      : width_(area_width), height_(area_height), dpi_(dpi) {}
  bool begin_document() override;
  bool NEWPAGE() override;
  TextSize SIZETEXT(std::string_view text) const override;
  void draw_text(long x, long y, std::string_view text) override;
  void draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) override;
  void draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) override;
  TextSize area() const override { return {width_, height_}; }
  double dots_per_inch_y() const override { return dpi_; }
  double print_area_vert_inch() const override { return dpi_ > 0 ? height_ / dpi_ : 0; }
  bool finish(std::string& why) override;

  // Sheets drawn so far; a sheet begins with the first drawing after
  // START or NEWPAGE.
  const std::vector<std::vector<std::string>>& sheets() const { return *sheets_; }
  // The same sheets, kept by whoever holds them after the plotter is gone.
  std::shared_ptr<std::vector<std::vector<std::string>>> log() const { return sheets_; }
  bool started() const { return started_; }
  bool finished() const { return finished_; }
  bool screen = false;
  bool is_screen() const override { return screen; }

 private:
  std::vector<std::string>& sheet();
  long width_, height_;
  double dpi_;
  std::shared_ptr<std::vector<std::vector<std::string>>> sheets_ =
      std::make_shared<std::vector<std::vector<std::string>>>();
  bool open_sheet_ = false, started_ = false, finished_ = false;
};

// What the elements need of their report while they are measured and drawn.
class PageContext {
 public:
  virtual ~PageContext() = default;
  virtual long left_margin() const = 0;
  // Makes the named font of the report's table current on the device
  // (SETCURRENTFONT); a name not in the table leaves the device's font.
  virtual void set_current_font(Plotter& device, std::string_view name) = 0;
  // The report's font names in table order.
  virtual const std::vector<std::string>& font_names() const = 0;
};

// Where the text rendering of drawn pages goes (a text-mode report).
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void line(std::string_view text) = 0;    // starts an output line
  virtual void append(std::string_view text) = 0;  // appends to it
  // A rule of `width` characters, dotted or with the bar character.
  virtual std::string rule(long width, bool dotted) = 0;
};

inline constexpr std::string_view kFontContinue = "FONTCONTINUE";
// The character the column model passes for a solid column bar.
inline constexpr char kSolidBar = '\xC4';

class SpoolWriter;
class SpoolReader;

// The elements of a page's line list: text lines, rule lines, vertical spaces.
class PageLine {
 public:
  virtual ~PageLine() = default;
  virtual long MAXHEIGHT(Plotter& d, PageContext& r, bool restore_font, long row) = 0;
  virtual void DRAW(Plotter& d, PageContext& r, long& row) = 0;
  virtual void DRAWDOSDATA(TextSink& out) const = 0;
  virtual long TOTALBLOCKS() const { return 1; }
  virtual void write(SpoolWriter& w, const PageContext& r) const = 0;
  virtual std::unique_ptr<PageLine> clone() const = 0;
};

struct TextBlock {
  std::string TEXTVALUE = " ";
  long CHRS = 0;
  unsigned long ALIGNMENT = 1;
  std::string FONTNAME = std::string(kFontContinue);
  rt::Usual VALUE;
  std::string BARCHR;
  // The effective alignment: 4-6 are 1-3 with padding under underlined fonts.
  unsigned long BALIGN() const { return ALIGNMENT >= 4 && ALIGNMENT <= 6 ? ALIGNMENT - 3 : ALIGNMENT; }
};

// Whether a text has nothing but blanks, tabs, CR and LF.
bool empty_text(std::string_view s);

class TextLine final : public PageLine {
 public:
  void ADDBLOCK(TextBlock b) { blocks_.push_back(std::move(b)); }
  void REINIT() { blocks_.clear(); }
  const std::vector<TextBlock>& blocks() const { return blocks_; }
  long TOTALBLOCKS() const override { return static_cast<long>(blocks_.size()); }
  long MAXHEIGHT(Plotter& d, PageContext& r, bool restore_font, long row = 0) override;
  void DRAW(Plotter& d, PageContext& r, long& row) override;
  void DRAWDOSDATA(TextSink& out) const override;
  void write(SpoolWriter& w, const PageContext& r) const override;
  std::unique_ptr<PageLine> clone() const override { return std::make_unique<TextLine>(*this); }

  static std::string CUTTEXTTOFITINLEN(std::string text, long width, const Plotter& d, unsigned long alignment);
  static std::string ADDTEXTTOFITINLEN(const std::string& text, long width, const Plotter& d, unsigned long alignment);

 private:
  std::vector<TextBlock> blocks_;
};

// A bar point: a number kept for the file, a column count, a mark.
struct BarPoint {
  double tag = 0;
  double count = 0;
  std::string mark;
};
// The mark of a position without a bar (written to the spool file under
// this name).
inline constexpr std::string_view kBlankMark = "NOBAR";

class RuleLine final : public PageLine {
 public:
  long TOTCHRS = 0;
  long CHRFROM = 0;
  unsigned PEN = 1;
  bool DOTTED = false;
  std::vector<BarPoint> BARPOINTARR;
  std::string SYMBAR = "BAR";
  bool LINEFEEDFLAG = true;
  bool DRAWLINE = true;

  long MAXHEIGHT(Plotter& d, PageContext& r, bool restore_font, long row) override;
  void DRAW(Plotter& d, PageContext& r, long& row) override;
  void DRAWDOSDATA(TextSink& out) const override;
  void write(SpoolWriter& w, const PageContext& r) const override;
  std::unique_ptr<PageLine> clone() const override { return std::make_unique<RuleLine>(*this); }
};

class VSpace final : public PageLine {
 public:
  VSpace(long lines = 1, long balance = 1) : NLINES(lines), BALANCELINES(balance) {}
  long NLINES;
  long BALANCELINES;
  long MAXHEIGHT(Plotter& d, PageContext& r, bool restore_font, long row) override;
  void DRAW(Plotter& d, PageContext& r, long& row) override;
  void DRAWDOSDATA(TextSink& out) const override;
  void write(SpoolWriter& w, const PageContext& r) const override;
  std::unique_ptr<PageLine> clone() const override { return std::make_unique<VSpace>(*this); }
};

struct Bitmap {
  long R1 = 0, C1 = 0, R2 = 0, C2 = 0;
  std::string CRESID;
  void DRAW(Plotter& d, PageContext& r) const;
  void write(SpoolWriter& w) const;
};

struct GridSegment {
  double c1 = 0, c2 = 0, r1 = 0, r2 = 0;
};

struct GridLine {
  bool DOTTED = false;
  unsigned PEN = 1;
  std::vector<GridSegment> BARPOINTARR;
  using Rows = std::vector<std::pair<long, long>>;
  long GETYPOINT(const Plotter& d, double spec, const Rows& rows) const;
  void DRAW(Plotter& d, PageContext& r, const Rows& rows) const;
  void write(SpoolWriter& w) const;
};

struct Page {
  unsigned long PAGENO = 1;
  std::vector<std::unique_ptr<PageLine>> ALINES;
  std::vector<Bitmap> ABITMAPS;
  std::vector<GridLine> AGRIDLINES;
  bool empty() const { return ALINES.empty() && ABITMAPS.empty() && AGRIDLINES.empty(); }
};

// A spool file that cannot be read back: what, in which file, at which byte.
class SpoolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends records to the spool file through the report's output and counts
// the bytes, so that page positions are known without asking the file.
class SpoolWriter {
 public:
  explicit SpoolWriter(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}
  void record(std::string_view tag, long count);  // CR LF, tag, count, ","
  void vars(std::string_view text);
  long long position() const { return pos_; }

 private:
  std::function<void(std::string_view)> sink_;
  long long pos_ = 0;
};

// The report's pages: in memory (printer output) or in the spool file
// (screen output).
class PageSet {
 public:
  // Memory pages.
  PageSet() = default;
  // Spooled pages: records go to `sink`; `open` gives the file back for
  // reading, `name` names it in messages.
  void spool_to(std::function<void(std::string_view)> sink, std::function<std::unique_ptr<std::istream>()> open,
                std::string name);
  bool spooled() const { return static_cast<bool>(writer_); }

  // Empties the set and starts page 1.
  void REINIT(const PageContext& r);
  void ADDPAGE();
  // The font list record (spooled pages only).
  void ASSIGNFONTS(const PageContext& r);
  void ADDLINE(const PageLine& line, const PageContext& r);
  void ADDBITMAP(const Bitmap& b);
  void ADDGRIDLINE(const GridLine& g);

  long CURRENTPAGENO() const { return current_no_; }
  // Selects the page to draw: outside 1..TOTALPAGE page 1. Spooled pages are
  // read back (SpoolError when the file is damaged).
  long CURRENTPAGENO(long n, PageContext& r);
  const Page& current() const { return *current_; }
  long TOTALPAGE() const { return total_; }
  const std::vector<long long>& page_positions() const { return positions_; }
  void forget_positions() { positions_.clear(); }
  const std::vector<std::string>& font_name_list() const { return font_names_; }

  static constexpr std::size_t kMaxRecord = 6400;

 private:
  Page read_page(long n, PageContext& r);
  void scan_positions(std::istream& in);
  void read_font_names(std::istream& in);

  std::vector<std::unique_ptr<Page>> pages_;  // memory pages
  std::unique_ptr<Page> spool_page_ = std::make_unique<Page>();  // the page read back
  Page* current_ = spool_page_.get();
  std::vector<long long> positions_;
  std::vector<std::string> font_names_;
  long current_no_ = 0, total_ = 0;
  std::unique_ptr<SpoolWriter> writer_;
  std::function<std::unique_ptr<std::istream>()> open_;
  std::string name_;
};

// Spool record encodings.
std::string spool_decimal(double v, int width);  // "%width.2f" trimmed; asterisks when too wide
std::string spool_pen(unsigned pen);            // one digit, "*" above 9
// The run time's number reader: leading blanks, sign, digits, point.
double spool_number(std::string_view s);

}  // namespace quim::report
