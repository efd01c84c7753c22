// The drawn path of a report: the font table, measuring the devices, the
// line under construction, filing lines into pages and drawing the pages.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "report/drawn.h"
#include "report/report.h"
#include "report/screen.h"
#include "util/messages.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

PageDeviceServices& page_device_services() {
  static PageDeviceServices s;
  return s;
}

TextSize NoPrinterPlotter::SIZETEXT(std::string_view text) const {
  const long size = font() ? font()->size : 12;
  return {static_cast<long>(text.size()) * size, size * 2 + 2};
}

namespace {

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  if (v.is_nil()) return {};
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_symbol()) return v.as_symbol().name();
  return "?";
}

bool empty_usual(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_string()) return empty_text(v.as_string());
  if (v.is_number()) return v.as_double() == 0;
  if (v.is_logic()) return !v.as_logic();
  if (v.is_symbol()) return v.as_symbol().empty();
  return false;
}

long round_half(double v) { return static_cast<long>(std::lround(v)); }

constexpr std::string_view kMeasure = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace

// --- Context of the elements ----------------------------------------------------------

long DrawnPages::left_margin() const { return r_.LEFTMARGIN; }

void DrawnPages::set_current_font(Plotter& device, std::string_view name) {
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) {
    NCURRENTFONT = 0;  // the device keeps the font it has
    return;
  }
  NCURRENTFONT = static_cast<long>(it - names_.begin()) + 1;
  device.select_font(NCURRENTFONT - 1);
}

// --- Font table -----------------------------------------------------------------------

void DrawnPages::ADDTBFONT(std::string name, std::string family, int size, std::string face, bool bold,
                           bool underline, bool fixed) {
  PlotFont f;
  f.name = std::move(name);
  f.family = std::move(family);
  f.size = size;
  f.face = std::move(face);
  f.bold = bold;
  f.underline = underline;
  f.fixed = fixed;
  names_.push_back(f.name);
  AFONTARR.push_back(std::move(f));
}

void DrawnPages::ADDDEFAULTFONTS() {
  AFONTARR.clear();
  names_.clear();
  const int s = static_cast<int>(r_.FONTSIZE);
  struct Row {
    const char* name;
    int plus;
    bool bold;
  };
  static const Row rows[] = {{"FONTVERYLARGE", 6, true}, {"FONTLARGE", 4, true},  {"FONTMEDIUM", 2, false},
                             {"FONTNORMAL", 0, false},   {"FONTSMALL", -3, false}, {"FONTVERYSMALL", -4, false}};
  for (bool ul : {false, true})
    for (const Row& r : rows)
      ADDTBFONT(std::string(r.name) + (ul ? "UL" : ""), r_.FONTFAMILY, s + r.plus, r_.FONTFACE, r.bold, ul, false);
}

void DrawnPages::ADDFONTSTOPLOTTER(Plotter& device) const {
  device.clear_fonts();
  for (const PlotFont& f : AFONTARR) device.ADDTBFONT(f);
}

// --- Metrics ----------------------------------------------------------------------------

bool DrawnPages::SETPLOTTER(Plotter& p, Plotter& s) {
  ADDFONTSTOPLOTTER(p);
  NCURRENTFONT = 0;
  set_current_font(p, "FONTNORMAL");
  const TextSize d = p.SIZETEXT(kMeasure);
  RCHRWIDTH = round_half(static_cast<double>(d.width) / 36.0 - 0.2 - 0.01);
  RLINEHEIGHT = d.height + 1;
  const TextSize area = p.area();
  RPAGEWIDTH = area.width;
  RPAGEHEIGHT = area.height;
  const long inches = round_half(static_cast<double>(r_.PAGELENGTH) / 6.0);
  const double printable = p.print_area_vert_inch();
  RFOOTERMARGIN = printable > static_cast<double>(inches)
                      ? round_half((printable - static_cast<double>(inches)) * p.dots_per_inch_y())
                      : 0;
  if (RPAGEHEIGHT == 0 && r_.ONSCREEN()) {
    RCHRWIDTH = 12;
    RLINEHEIGHT = 27;
    RPAGEHEIGHT = 24 * r_.PAGELENGTH;
    RPAGEWIDTH = round_half(12.75 * static_cast<double>(r_.PAGEWIDTH));
  }
  p.RCHRWIDTH = RCHRWIDTH;
  p.RLINEHEIGHT = RLINEHEIGHT;
  p.RPAGEWIDTH = RPAGEWIDTH;
  p.RPAGEHEIGHT = RPAGEHEIGHT;
  p.RFOOTERMARGIN = RFOOTERMARGIN;
  if (&s != &p && s.is_screen()) {
    ADDFONTSTOPLOTTER(s);
    NCURRENTFONT = 0;
    set_current_font(s, "FONTNORMAL");
    const TextSize e = s.SIZETEXT(kMeasure);
    double f = r_.OPRINTINGDEVICE.landscape ? 1.65 : 2.65;
    const int h = gui::has_host() ? gui::host().screen_height() : 600;
    if (h < 600)
      f *= 1.38;
    else if (h >= 768)
      f = f * 600.0 / h * 0.88;
    s.RCHRWIDTH = round_half(static_cast<double>(e.width) / 36.0);
    s.RLINEHEIGHT = e.height + 1;
    s.RPAGEWIDTH = s.area().width;
    s.RPAGEHEIGHT = round_half(static_cast<double>(s.area().height) * f);
    s.RFOOTERMARGIN = 0;
  }
  r_.WINQQOUT(Usual(""), Usual(0L), Usual(1L), Usual(Symbol("FONTNORMAL")), {}, {});
  return true;
}

// --- Filing lines and pages -------------------------------------------------------------

void DrawnPages::ADDTEXTLINE(const PageLine* given) {
  std::unique_ptr<PageLine> own;
  if (given) {
    ADDTEXTLINE();
    own = given->clone();
  } else {
    own = OLINE.clone();
    OLINE.REINIT();
  }
  PageLine& line = *own;
  if (line.TOTALBLOCKS() == 0) return;
  Plotter& device = *OPRINTER;
  const long h = line.MAXHEIGHT(device, *this, false, RSPACELEFT);
  RSPACELEFT -= h;
  if (!r_.CHECKPAGE()) {
    // The heading's last line is still under construction: it goes
    // before this one.
    r_.CHECKINGPAGESTOP();
    ADDTEXTLINE();
    r_.CHECKINGPAGESTART();
    RSPACELEFT -= h;
  }
  if (r_.LSETPRINTON) OPAGE.ADDLINE(line, *this);
  ++r_.LINECOUNT;
}

bool DrawnPages::ADDPAGE() {
  if (r_.ONSCREEN()) {
    OPAGE.ADDPAGE();
    return true;
  }
  const long n = OPAGE.CURRENTPAGENO();
  for (long i = 0; i < std::max(1L, r_.NCOPIES); ++i) PRINTPAGE(*OPRINTER, n);
  OPAGE.REINIT(*this);
  return true;
}

bool DrawnPages::PRINTPAGE(Plotter& d, long n) {
  try {
    OPAGE.CURRENTPAGENO(n, *this);
  } catch (const SpoolError& e) {
    error_ = e.what();
    util::warning_box("Report Pages", error_);
    return false;
  }
  Page& page = const_cast<Page&>(OPAGE.current());
  if (page.empty()) return true;
  if (d.PRINTNEWPAGE) d.NEWPAGE();
  long row = d.RPAGEHEIGHT - 1;
  GridLine::Rows rows;
  for (auto& line : page.ALINES) {
    const long top = row;
    line->DRAW(d, *this, row);
    d.LASTLINEHEIGHT = top - row;
    rows.emplace_back(top, row);
  }
  for (const Bitmap& b : page.ABITMAPS) {
    b.DRAW(d, *this);
    d.LASTLINEHEIGHT = 0;
  }
  for (const GridLine& g : page.AGRIDLINES) {
    g.DRAW(d, *this, rows);
    d.LASTLINEHEIGHT = 0;
  }
  d.PRINTNEWPAGE = true;
  return true;
}

bool DrawnPages::PRINTALLPAGES(Plotter& d, long first, long last, long copies) {
  if (first == kMissing) first = 1;
  if (last == kMissing) last = OPAGE.TOTALPAGE();
  if (copies == kMissing) copies = std::max(1L, r_.NCOPIES);
  for (long n = first; n <= last; ++n)
    for (long c = 0; c < copies; ++c)
      if (!PRINTPAGE(d, n)) return false;
  return true;
}

std::string DrawnPages::PRINTTOPRINTER(long first, long last, long copies) {
  std::string why;
  if (!page_device_services().printer) return "Printing drawn pages is not available in this program";
  std::string job = r_.REPONAME;
  if (job.empty())
    if (gui::Window* w = r_.param_window_as_window()) job = w->caption();
  std::unique_ptr<Plotter> printer = page_device_services().printer(r_.OPRINTINGDEVICE, job, why);
  if (!printer) return why.empty() ? std::string("No printer can be opened") : why;
  if (!printer->START()) {
    printer->finish(why);
    return why.empty() ? std::string("The printer did not begin the print job") : why;
  }
  // The viewer's pages were built for the page device's geometry; the new
  // printer takes the place of that device while it prints.
  const long cw = RCHRWIDTH, lh = RLINEHEIGHT, pw = RPAGEWIDTH, ph = RPAGEHEIGHT, fm = RFOOTERMARGIN;
  const long keep_font = NCURRENTFONT;
  SETPLOTTER(*printer, *printer);
  OLINE.REINIT();  // the normal-font block SETPLOTTER began is not a line of the report
  const bool drawn = PRINTALLPAGES(*printer, first, last, copies);
  RCHRWIDTH = cw, RLINEHEIGHT = lh, RPAGEWIDTH = pw, RPAGEHEIGHT = ph, RFOOTERMARGIN = fm;
  NCURRENTFONT = keep_font;
  std::string end_why;
  const bool finished = printer->finish(end_why);
  if (!drawn) return error_;
  if (!finished) return end_why.empty() ? std::string("The print job could not be completed") : end_why;
  return {};
}

void DrawnPages::write_text(TextSink& out, long n) {
  try {
    OPAGE.CURRENTPAGENO(n, *this);
  } catch (const SpoolError& e) {
    error_ = e.what();
    throw;
  }
  for (const auto& line : OPAGE.current().ALINES) line->DRAWDOSDATA(out);
}

// --- The report's side ------------------------------------------------------------------

DrawnPages& TBWINREPORT::drawn() {
  if (!drawn_) drawn_ = std::make_unique<DrawnPages>(*this);
  return *drawn_;
}

long TBWINREPORT::CHRWIDTH() const {
  if (DOSBASED || ONGRID() || ONEXPORT() || !drawn_) return 1;
  return drawn_->RCHRWIDTH;
}

long TBWINREPORT::LINEHEIGHT() const {
  if (DOSBASED || ONGRID() || ONEXPORT() || !drawn_) return 1;
  return drawn_->RLINEHEIGHT;
}

long TBWINREPORT::FOOTLINEHEIGHT() const {
  if (DOSBASED || ONGRID() || ONEXPORT() || !drawn_) return static_cast<long>(FOOTLINE.size());
  return LINEHEIGHT();
}

namespace {

TextBlock make_block(const TBWINREPORT& r, const Usual& text, const Usual& width, const Usual& alignment,
                     const Usual& font, const Usual& value, const Usual& bar) {
  TextBlock b;
  const bool types_ok = (text.is_nil() || text.is_string()) && (width.is_nil() || width.is_number()) &&
                        (alignment.is_nil() || alignment.is_number()) && (bar.is_nil() || bar.is_string()) &&
                        (font.is_nil() || font.is_symbol() || font.is_string());
  if (!types_ok)
    throw std::runtime_error("Invalid argument type.\r\n1. " + text_of(text) + "\r\n2. " + text_of(width) +
                             "\r\n3. " + text_of(alignment) + "\r\n4. " + text_of(font));
  if (text.is_nil()) {
    b.TEXTVALUE = " ";
    b.CHRS = 0;
  } else {
    b.TEXTVALUE = text.str();
    b.CHRS = empty_usual(width) ? static_cast<long>(r.GETPRNWIDTH(static_cast<long>(b.TEXTVALUE.size()),
                                                                  r.COLCOMPRESS(), r.COLELITE()))
                                : static_cast<long>(width.as_long());
  }
  b.ALIGNMENT = empty_usual(alignment) ? 1 : static_cast<unsigned long>(std::max<std::int64_t>(0, alignment.as_long()));
  if (!empty_usual(font)) b.FONTNAME = font.is_symbol() ? font.as_symbol().name() : rt::Symbol(font.as_string()).name();
  b.VALUE = value.is_nil() ? Usual(b.TEXTVALUE) : value;
  b.BARCHR = bar.is_string() ? bar.str() : std::string();
  return b;
}

std::string font_of(const rt::Symbol& s) { return s.empty() ? std::string(kFontContinue) : s.name(); }

}  // namespace

void TBWINREPORT::end_drawn_line() { drawn().ADDTEXTLINE(); }

bool TBWINREPORT::WINQOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                          const Usual& value, const Usual& bar) {
  DrawnPages& d = drawn();
  d.ADDTEXTLINE();
  d.OLINE.ADDBLOCK(make_block(*this, text, width, alignment, font, value, bar));
  let_events_through();
  return true;
}

bool TBWINREPORT::WINQQOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                           const Usual& value, const Usual& bar) {
  drawn().OLINE.ADDBLOCK(make_block(*this, text, width, alignment, font, value, bar));
  return true;
}

bool TBWINREPORT::WINQOUTCOLS(Symbol kind) {
  DrawnPages& d = drawn();
  const long n = COLUMNLIST->COUNT();
  if (kind == Symbol("DATA") || kind == Symbol("FOOTER")) {
    const bool footer = kind == Symbol("FOOTER");
    d.ADDTEXTLINE();
    for (long i = 1; i <= n; ++i) {
      TBREPORTCOL& c = column(i);
      if (!c.LPRINTABLE) continue;
      TextBlock b;
      b.TEXTVALUE = (footer ? c.TRANSFORMVALUE(text_of(c.FOOTER)) : c.TEXTVALUE()) + c.EXTRADATASPACE();
      b.CHRS = c.NWIDTH;
      b.ALIGNMENT = static_cast<unsigned long>(std::max(0L, c.ALIGNMENT));
      b.FONTNAME = font_of(c.FONTNAME);
      b.VALUE = footer ? Usual(text_of(c.FOOTER)) : c.VALUE();
      b.BARCHR = c.BARCHR(false);
      d.OLINE.ADDBLOCK(std::move(b));
    }
    return true;
  }
  if (kind != Symbol("CAPTION")) return true;
  // The caption lines are counted by the first column of the report's
  // own; a report without one has none.
  const long lines = n >= 2 ? column(2).TOTCAP : 0;
  for (long l = 1; l <= lines; ++l) {
    d.ADDTEXTLINE();
    Symbol remembered;
    for (long i = 1; i <= n; ++i) {
      TBREPORTCOL& c = column(i);
      if (!c.FONTNAME.empty() && c.FONTNAME.name() != kFontContinue) remembered = c.FONTNAME;
      if (!c.LPRINTABLE || l > c.TOTCAP) continue;
      const TBCAPTION& cap = c.CAPTION(l);
      if (cap.PRNWIDTH <= 0) continue;
      TextBlock b;
      b.TEXTVALUE = TBREPORTCOL::TRANSFORMCAPTION(text_of(cap.VALUE), cap.DATAWIDTH, cap.ALIGNMENT) +
                    c.EXTRADATASPACE();
      b.CHRS = cap.PRNWIDTH;
      b.ALIGNMENT = static_cast<unsigned long>(std::max(0L, cap.ALIGNMENT));
      b.FONTNAME = cap.UL ? font_of(c.FONTNAMEUL(remembered.empty() ? Usual() : Usual(remembered)))
                          : font_of(c.FONTNAME);
      b.VALUE = Usual(b.TEXTVALUE);
      b.BARCHR = c.BARCHR(false);
      d.OLINE.ADDBLOCK(std::move(b));
    }
    d.OLINE.ADDBLOCK(TextBlock{});
  }
  return true;
}

namespace {

RuleLine make_rule(const TBWINREPORT& r, const Usual& width, const Usual& dotted, const Usual& pen,
                   const Usual& first, const rt::Array& points, const Usual& bar_kind) {
  RuleLine h;
  h.TOTCHRS = width.is_number() ? static_cast<long>(width.as_long()) : r.PAGEWIDTH;
  h.DOTTED = dotted.is_logic() && dotted.as_logic();
  h.PEN = pen.is_number() && pen.as_long() > 0 ? static_cast<unsigned>(pen.as_long()) : 1u;
  h.CHRFROM = first.is_number() ? static_cast<long>(first.as_long()) : 0;
  h.SYMBAR = bar_kind.is_symbol() && !bar_kind.as_symbol().empty() ? bar_kind.as_symbol().name() : "BAR";
  for (const Usual& p : points.items()) {
    if (!p.is_array()) continue;
    const rt::Array a = p.as_array();
    BarPoint bp{0, 0, h.SYMBAR};
    if (a.size() >= 1 && a[1].is_number()) bp.tag = a[1].as_double();
    if (a.size() >= 2 && a[2].is_number()) bp.count = a[2].as_double();
    if (a.size() >= 3 && a[3].is_symbol() && !a[3].as_symbol().empty()) bp.mark = a[3].as_symbol().name();
    if (a.size() >= 3 && a[3].is_nil()) bp.mark = std::string(kBlankMark);
    h.BARPOINTARR.push_back(bp);
  }
  return h;
}

}  // namespace

bool TBWINREPORT::WINQOUTHZLINE(const Usual& width, const Usual& dotted, const Usual& pen, const Usual& first,
                                const rt::Array& bar_points, const Usual& bar_kind) {
  const RuleLine h = make_rule(*this, width, dotted, pen, first, bar_points, bar_kind);
  drawn().ADDTEXTLINE(&h);
  return true;
}

bool TBWINREPORT::ADDDEFAULTFONTS() {
  drawn().ADDDEFAULTFONTS();
  return true;
}

bool TBWINREPORT::WINQQOUTBARS(const Usual& width, const Usual& dotted, const Usual& pen, const Usual& first,
                               const rt::Array& bar_points, const Usual& bar_kind, bool draw_line) {
  RuleLine h = make_rule(*this, width, dotted, pen, first, bar_points, bar_kind);
  h.LINEFEEDFLAG = false;
  h.DRAWLINE = draw_line;
  drawn().ADDTEXTLINE(&h);
  --LINECOUNT;
  return true;
}

bool TBWINREPORT::QOUTBITMAP(long top, long left, long bottom, long right, std::string_view resource) {
  if (DOSBASED || ONGRID() || ONEXPORT() || !drawn_ || !drawn_->active) return true;
  Bitmap b;
  b.R1 = top, b.C1 = left, b.R2 = bottom, b.C2 = right;
  b.CRESID = std::string(resource);
  if (empty_text(b.CRESID)) util::error_box("Please Check QoutBitMap");
  drawn_->OPAGE.ADDBITMAP(b);
  return true;
}

bool TBWINREPORT::QOUTGRIDLINE(bool dotted, long pen, const rt::Array& segments) {
  if (DOSBASED || ONGRID() || ONEXPORT() || !drawn_ || !drawn_->active) return true;
  GridLine g;
  g.DOTTED = dotted;
  g.PEN = pen > 0 ? static_cast<unsigned>(pen) : 1u;
  for (const Usual& s : segments.items()) {
    if (!s.is_array()) continue;
    const rt::Array a = s.as_array();
    auto at = [&](std::size_t i) { return a.size() >= i && a[i].is_number() ? a[i].as_double() : 0.0; };
    g.BARPOINTARR.push_back({at(1), at(2), at(3), at(4)});
  }
  drawn_->OPAGE.ADDGRIDLINE(g);
  return true;
}

// --- Opening and delivering -------------------------------------------------------------

bool is_pdf_name(const std::string& s) {
  if (s.size() < 4) return false;
  std::string e = s.substr(s.size() - 4);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return e == ".PDF";
}

void DrawnPages::abandon() noexcept {
  if (!active) return;
  active = false;
  try {
    if (OPRINTER) OPRINTER->abandon();
    OPRINTER.reset();
    OSCREEN.reset();
    if (viewer && !viewer->destroyed()) viewer->DESTROY();
    viewer = {};
  } catch (...) {
  }
}

bool TBWINREPORT::open_drawn_output(const std::string& pdf_path) {
  DrawnPages& d = drawn();
  d.active = false;
  d.OSCREEN.reset();
  d.OPRINTER.reset();
  d.OPAGE = PageSet();
  std::string why;
  const std::string job = REPONAME.empty() && param_window_as_window() ? param_window_as_window()->caption() : REPONAME;
  auto fail = [&](const std::string& reason) {
    util::warning_box("Output file creation error", reason);
    OUTPUTFILE.clear();
    PRINTOPT = kNone;
    return false;
  };
  if (ONSCREEN()) {
    // The printer fixes what goes on each page; the viewer shows them.
    if (page_device_services().printer) d.OPRINTER = page_device_services().printer(OPRINTINGDEVICE, job, why);
    if (!d.OPRINTER) d.OPRINTER = std::make_shared<NoPrinterPlotter>();
    rt::Ref<TBSCREEN> viewer = TBSCREEN::create(*this);
    if (!viewer) return fail("Cannot initialise output device");
    d.viewer = viewer;
    d.OSCREEN = viewer->plotter();
    viewer->START();
    auto capture = std::dynamic_pointer_cast<CaptureDevice>(device_);
    const std::string file = OUTPUTFILE;
    d.OPAGE.spool_to([this](std::string_view bytes) { write_bytes(bytes); },
                     [capture, file]() -> std::unique_ptr<std::istream> {
                       if (capture) return std::make_unique<std::istringstream>(capture->bytes());
                       return std::make_unique<std::ifstream>(file, std::ios::binary);
                     },
                     OUTPUTFILE);
  } else {
    const bool pdf = !pdf_path.empty();
    if (pdf) {
      if (!page_device_services().pdf) return fail("Writing PDF files is not available in this program");
      d.OPRINTER = page_device_services().pdf(pdf_path, OPRINTINGDEVICE, job, why);
    } else {
      if (!page_device_services().printer) return fail("Printing drawn pages is not available in this program");
      d.OPRINTER = page_device_services().printer(OPRINTINGDEVICE, job, why);
    }
    if (!d.OPRINTER) return fail(why.empty() ? std::string("No printer can be opened") : why);
    if (!d.OPRINTER->START()) {
      d.OPRINTER->finish(why);
      d.OPRINTER.reset();
      return fail(why.empty() ? std::string("The printer did not begin the print job") : why);
    }
  }
  d.OLINE.REINIT();
  ADDDEFAULTFONTS();
  d.OPAGE.REINIT(d);
  d.OPAGE.ASSIGNFONTS(d);
  d.active = true;
  d.SETPLOTTER(*d.OPRINTER, d.OSCREEN ? *d.OSCREEN : *d.OPRINTER);
  d.RSPACELEFT = d.RPAGEHEIGHT - 1;
  return true;
}

bool TBWINREPORT::deliver_drawn(bool show) {
  DrawnPages& d = drawn();
  if (!d.active) return false;
  d.active = false;
  if (ONSCREEN()) {
    auto* viewer = dynamic_cast<TBSCREEN*>(d.viewer.get());
    if (!viewer || viewer->destroyed()) return false;
    if (!show) return true;
    HIDEWINDOW(true, true);
    preview_ = d.viewer;
    viewer->go_to(1);
    viewer->SHOW();
    return true;
  }
  std::string why;
  d.PRINTALLPAGES(*d.OPRINTER);
  const bool ok = d.OPRINTER->finish(why);
  d.OPRINTER.reset();
  if (!ok) {
    report_output_failure(why);
    util::warning_box("Printing", why);
  }
  return ok;
}

}  // namespace quim::report
