#include "report/pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quim::report {

namespace {

std::string trim(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  return std::string(s.substr(a, e - a));
}

long whole(double v) { return static_cast<long>(std::lround(v)); }

long width_of(const Plotter& d, std::string_view s) { return d.SIZETEXT(s).width; }

}  // namespace

bool empty_text(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// --- Capture plotter -------------------------------------------------------------

bool CapturePlotter::begin_document() {
  started_ = true;
  open_sheet_ = false;
  return true;
}

std::vector<std::string>& CapturePlotter::sheet() {
  if (!open_sheet_) {
    sheets_->emplace_back();
    open_sheet_ = true;
  }
  return sheets_->back();
}

bool CapturePlotter::NEWPAGE() {
  if (!open_sheet_) sheets_->emplace_back();  // an empty sheet is still a sheet
  open_sheet_ = false;
  return true;
}

TextSize CapturePlotter::SIZETEXT(std::string_view text) const {
  const int size = font() ? font()->size : 12;
  return {static_cast<long>(text.size()) * size * 2 / 3, size * 2L};
}

void CapturePlotter::draw_text(long x, long y, std::string_view text) {
  sheet().push_back("T " + std::to_string(x) + " " + std::to_string(y) + " " + (font() ? font()->name : "-") + " " +
                    std::string(text));
}

void CapturePlotter::draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) {
  sheet().push_back("L " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                    std::to_string(y2) + " " + std::to_string(pen) + (dotted ? " dotted" : " solid"));
}

void CapturePlotter::draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) {
  sheet().push_back("B " + std::to_string(left) + " " + std::to_string(bottom) + " " + std::to_string(width) + " " +
                    std::to_string(height) + " " + std::string(resource));
}

bool CapturePlotter::finish(std::string&) {
  finished_ = true;
  return true;
}

// --- Text lines --------------------------------------------------------------------

long TextLine::MAXHEIGHT(Plotter& d, PageContext& r, bool restore_font, long) {
  const long saved = d.current_font_index();
  long h = 0;
  for (const TextBlock& b : blocks_) {
    if (b.FONTNAME != kFontContinue) r.set_current_font(d, b.FONTNAME);
    h = std::max(h, d.SIZETEXT(empty_text(b.TEXTVALUE) ? std::string_view("L") : b.TEXTVALUE).height);
  }
  if (restore_font) d.select_font(saved);
  return h != 0 ? h : d.RLINEHEIGHT;
}

void TextLine::DRAW(Plotter& d, PageContext& r, long& row) {
  const long h = MAXHEIGHT(d, r, true);
  long x = r.left_margin() * d.RCHRWIDTH;
  for (TextBlock& b : blocks_) {
    if (b.FONTNAME != kFontContinue) r.set_current_font(d, b.FONTNAME);
    const long w = b.CHRS * d.RCHRWIDTH;
    if (!empty_text(b.TEXTVALUE)) {
      const unsigned long a = b.BALIGN();
      long t = width_of(d, b.TEXTVALUE);
      const bool underlined = d.font() && d.font()->underline;
      if (t > w) {
        b.TEXTVALUE = CUTTEXTTOFITINLEN(b.TEXTVALUE, w, d, a);
        t = width_of(d, b.TEXTVALUE);
      } else if (underlined && t < w && b.ALIGNMENT >= 4 && b.ALIGNMENT <= 6) {
        b.TEXTVALUE = ADDTEXTTOFITINLEN(b.TEXTVALUE, w, d, a);
        t = width_of(d, b.TEXTVALUE);
      }
      const long offset = a == 1 ? 0 : a == 3 ? (w - t) / 2 : w - t;
      d.draw_text(x + offset, row - h, b.TEXTVALUE);
    }
    if (!empty_text(b.BARCHR) && b.CHRS >= 1)
      d.draw_line(x + w - 2, row, x + w - 2, row - h, 1, b.BARCHR != std::string(1, kSolidBar));
    x += w;
  }
  row -= h;
}

void TextLine::DRAWDOSDATA(TextSink& out) const {
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (i == 0)
      out.line(blocks_[i].TEXTVALUE);
    else
      out.append(blocks_[i].TEXTVALUE);
  }
}

std::string TextLine::CUTTEXTTOFITINLEN(std::string text, long width, const Plotter& d, unsigned long alignment) {
  if (text.size() <= 1) return {};
  for (std::size_t i = 2; i <= text.size(); ++i) {
    if (alignment == 3 && text[0] == ' ' && width_of(d, std::string_view(text).substr(0, i)) > width) text.erase(0, 1);
    if (width_of(d, std::string_view(text).substr(0, i)) > width) {
      text.resize(i - 1);
      break;
    }
  }
  return text;
}

std::string TextLine::ADDTEXTTOFITINLEN(const std::string& text, long width, const Plotter& d,
                                        unsigned long alignment) {
  const std::string left = alignment == 1 ? "" : " ";
  const std::string right = alignment == 2 ? "" : " ";
  std::string result = text;
  std::string candidate = left + text + right;
  long last = width_of(d, result);
  for (;;) {
    const long cw = width_of(d, candidate);
    // A blank that measures nothing would never reach the width.
    if (cw >= width || cw <= last) break;
    result = candidate;
    last = cw;
    candidate = left + candidate + right;
  }
  return result;
}

// --- Rule lines, spaces, bitmaps, grid lines ---------------------------------------------

long RuleLine::MAXHEIGHT(Plotter& d, PageContext&, bool, long) { return LINEFEEDFLAG ? d.RLINEHEIGHT : 0; }

void RuleLine::DRAW(Plotter& d, PageContext& r, long& row) {
  long h = d.RLINEHEIGHT;
  if (!LINEFEEDFLAG) {
    h = d.LASTLINEHEIGHT;
    row += h;
  }
  const long cw = d.RCHRWIDTH, lm = r.left_margin();
  const long L = lm * cw;
  const long x1 = (CHRFROM + lm) * cw;
  const long x2 = x1 + TOTCHRS * cw;
  const long mid = row + h / 2 - h;
  const int pen = static_cast<int>(PEN == 0 ? 1 : PEN);
  if (DRAWLINE && LINEFEEDFLAG) d.draw_line(x1, mid, x2, mid, pen, DOTTED);
  auto at = [&](long c) {
    if (c == 1) return L;
    if (c == TOTCHRS) return (TOTCHRS + lm) * cw - 1;
    return (c + lm) * cw - 2;
  };
  long c = 0, s = 0;
  for (std::size_t i = 0; i < BARPOINTARR.size(); ++i) {
    const BarPoint& p = BARPOINTARR[i];
    const long n = whole(p.count);
    if (p.mark == "HZBAR" && DRAWLINE && !LINEFEEDFLAG) {
      const long v = c + n + 1;
      if (i == 0) s = L;
      d.draw_line(s, mid, v == 1 ? L : at(v), mid, pen, DOTTED);
      continue;
    }
    c += n;
    const long x = at(c);
    s = x;
    if (p.mark == kBlankMark) continue;
    if (p.mark == "BAR" || p.mark == "PLUSBAR")
      d.draw_line(x, row, x, row - h, pen, DOTTED);
    else if (p.mark == "TBAR")
      d.draw_line(x, mid, x, row - h, pen, DOTTED);
    else
      d.draw_line(x, row, x, mid, pen, DOTTED);
  }
  row -= h;
}

void RuleLine::DRAWDOSDATA(TextSink& out) const { out.line(out.rule(TOTCHRS, DOTTED)); }

long VSpace::MAXHEIGHT(Plotter& d, PageContext&, bool, long row) {
  return row - BALANCELINES * d.RLINEHEIGHT - d.RFOOTERMARGIN;
}

void VSpace::DRAW(Plotter& d, PageContext& r, long& row) { row -= MAXHEIGHT(d, r, false, row); }

void VSpace::DRAWDOSDATA(TextSink& out) const {
  for (long i = 0; i < NLINES; ++i) out.line("");
}

void Bitmap::DRAW(Plotter& d, PageContext& r) const {
  const long top = (d.RPAGEHEIGHT - 1) - R1 * d.RLINEHEIGHT;
  const long bottom = (d.RPAGEHEIGHT - 1) - R2 * d.RLINEHEIGHT;
  const long left = (C1 + r.left_margin()) * d.RCHRWIDTH;
  const long right = (C2 + r.left_margin()) * d.RCHRWIDTH;
  d.draw_bitmap(left, bottom, right - left, top - bottom, CRESID);
}

long GridLine::GETYPOINT(const Plotter& d, double spec, const Rows& rows) const {
  const long l = static_cast<long>(std::floor(spec));
  // The fraction, to two decimals, moves the point down by that share of
  // the next line's height.
  const double m = std::round((spec - static_cast<double>(l)) * 100.0) / 100.0;
  if (l < 1 || static_cast<long>(rows.size()) < l)
    return whole((d.RPAGEHEIGHT - 1) - spec * d.RLINEHEIGHT - d.RLINEHEIGHT / 2.0);
  const long u = rows[static_cast<std::size_t>(l - 1)].second;
  const long dn = static_cast<long>(rows.size()) > l ? rows[static_cast<std::size_t>(l)].second : 0;
  const long b = u - dn;
  return whole(u - b / 2.0 - m * b);
}

void GridLine::DRAW(Plotter& d, PageContext& r, const Rows& rows) const {
  const int pen = static_cast<int>(PEN == 0 ? 1 : PEN);
  const long lm = r.left_margin();
  for (const GridSegment& s : BARPOINTARR)
    d.draw_line(whole((s.c1 + lm) * d.RCHRWIDTH), GETYPOINT(d, s.r1, rows), whole((s.c2 + lm) * d.RCHRWIDTH),
                GETYPOINT(d, s.r2, rows), pen, DOTTED);
}

// --- Spool encodings -------------------------------------------------------------------

std::string spool_decimal(double v, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.2f", width, v);
  std::string s(buf);
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return trim(s);
}

std::string spool_pen(unsigned pen) { return pen > 9 ? "*" : std::to_string(pen); }

double spool_number(std::string_view s) {
  const std::string t = trim(s);
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

namespace {
std::string flag(bool b) { return b ? "T" : "F"; }
// A text of a record: a line break would end the record.
std::string one_line(std::string_view s) {
  std::string t(s);
  std::replace(t.begin(), t.end(), '\r', ' ');
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t;
}
std::string no_commas(std::string_view s) {
  std::string t = one_line(trim(s));
  std::replace(t.begin(), t.end(), ',', ' ');
  return t;
}
char type_letter(const rt::Usual& v) {
  if (v.is_string()) return 'C';
  if (v.is_number()) return 'N';
  if (v.is_date()) return 'D';
  if (v.is_logic()) return 'L';
  if (v.is_nil()) return 'U';
  if (v.is_symbol()) return '#';
  return 'O';
}
}  // namespace

void SpoolWriter::record(std::string_view tag, long count) { vars("\r\n" + std::string(tag) + std::to_string(count) + ","); }

void SpoolWriter::vars(std::string_view text) {
  sink_(text);
  pos_ += static_cast<long long>(text.size());
}

void TextLine::write(SpoolWriter& w, const PageContext& r) const {
  w.record("TL", TOTALBLOCKS());
  const auto& names = r.font_names();
  for (const TextBlock& b : blocks_) {
    const std::string text = one_line(b.TEXTVALUE);
    const auto it = std::find(names.begin(), names.end(), b.FONTNAME);
    const long font = b.FONTNAME == kFontContinue || it == names.end() ? 0 : static_cast<long>(it - names.begin()) + 1;
    w.vars(std::to_string(text.size()) + "," + type_letter(b.VALUE) + "," + text + "," +
           spool_decimal(static_cast<double>(b.CHRS), 8) + "," + std::to_string(b.ALIGNMENT) + "," +
           std::to_string(font) + "," + no_commas(b.BARCHR) + ",");
  }
}

void RuleLine::write(SpoolWriter& w, const PageContext&) const {
  w.record("HL", 9);
  std::string s = spool_decimal(static_cast<double>(TOTCHRS), 7) + "," + flag(DOTTED) + "," + spool_pen(PEN) + "," +
                  spool_decimal(static_cast<double>(CHRFROM), 7) + "," + no_commas(SYMBAR) + "," +
                  flag(LINEFEEDFLAG) + "," + flag(DRAWLINE) + "," + std::to_string(BARPOINTARR.size()) + ",3,";
  for (const BarPoint& p : BARPOINTARR)
    s += spool_decimal(p.tag, 7) + "," + spool_decimal(p.count, 7) + "," + no_commas(p.mark) + ",";
  w.vars(s);
}

void VSpace::write(SpoolWriter& w, const PageContext&) const {
  w.record("VS", 2);
  w.vars(std::to_string(std::clamp(NLINES, -9999L, 99999L)) + "," +
         spool_decimal(static_cast<double>(BALANCELINES), 7) + ",");
}

void Bitmap::write(SpoolWriter& w) const {
  w.record("BM", 6);
  w.vars(spool_decimal(R1, 7) + "," + spool_decimal(C1, 7) + "," + spool_decimal(R2, 7) + "," +
         spool_decimal(C2, 7) + ",," + no_commas(CRESID) + ",");
}

void GridLine::write(SpoolWriter& w) const {
  w.record("GL", 4);
  std::string s = flag(DOTTED) + "," + spool_pen(PEN) + "," + std::to_string(BARPOINTARR.size()) + ",4,";
  for (const GridSegment& g : BARPOINTARR)
    s += spool_decimal(g.c1, 7) + "," + spool_decimal(g.c2, 7) + "," + spool_decimal(g.r1, 7) + "," +
         spool_decimal(g.r2, 7) + ",";
  w.vars(s);
}

// --- Page set ------------------------------------------------------------------------------

namespace {
constexpr std::string_view kPageTag = "ZZPageNoZZ";

std::string page_tag(long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%05ld", kPageTag.data(), std::clamp(n, 0L, 99999L));
  return buf;
}

// The fields of one record after its header, taken comma by comma; what
// is missing keeps its initial value, what cannot be right stops the read.
class Fields {
 public:
  Fields(std::string_view rest, std::string file, long long offset, std::size_t column)
      : s_(rest), file_(std::move(file)), offset_(offset), column_(column) {}
  bool more() const { return pos_ < s_.size() && s_.find(',', pos_) != std::string_view::npos; }
  std::string text() {
    const std::size_t c = s_.find(',', pos_);
    if (c == std::string_view::npos) {
      pos_ = s_.size();
      return {};
    }
    std::string t(s_.substr(pos_, c - pos_));
    pos_ = c + 1;
    return t;
  }
  double number() { return spool_number(text()); }
  long count(std::size_t fields_each, const char* what) {
    const double v = number();
    if (v < 0 || v != std::floor(v) || v > static_cast<double>(commas_left() / std::max<std::size_t>(1, fields_each)))
      fail(std::string("the number of ") + what + " does not match the record");
    return static_cast<long>(v);
  }
  bool flag() { return trim(text()) == "T"; }
  std::string by_length(long n) {
    if (n < 0 || static_cast<std::size_t>(n) > s_.size() - pos_ || pos_ + static_cast<std::size_t>(n) >= s_.size() ||
        s_[pos_ + static_cast<std::size_t>(n)] != ',')
      fail("a block's text runs past its record");
    std::string t(s_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n) + 1;
    return t;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw SpoolError("The page file " + file_ + " is damaged at byte " +
                     std::to_string(offset_ + static_cast<long long>(column_ + pos_)) + ": " + what + ".");
  }

 private:
  std::size_t commas_left() const {
    return static_cast<std::size_t>(std::count(s_.begin() + static_cast<long>(pos_), s_.end(), ','));
  }
  std::string_view s_;
  std::size_t pos_ = 0;
  std::string file_;
  long long offset_;
  std::size_t column_;
};

unsigned pen_of(double v) { return v <= 0 ? 1u : static_cast<unsigned>(v); }

}  // namespace

void PageSet::spool_to(std::function<void(std::string_view)> sink, std::function<std::unique_ptr<std::istream>()> open,
                       std::string name) {
  writer_ = std::make_unique<SpoolWriter>(std::move(sink));
  open_ = std::move(open);
  name_ = std::move(name);
}

void PageSet::REINIT(const PageContext&) {
  pages_.clear();
  positions_.clear();
  current_no_ = total_ = 0;
  ADDPAGE();
}

void PageSet::ADDPAGE() {
  auto page = std::make_unique<Page>();
  page->PAGENO = static_cast<unsigned long>(current_no_ + 1);
  ++current_no_;
  ++total_;
  if (writer_) {
    writer_->vars("\r\n" + page_tag(current_no_));
    positions_.push_back(writer_->position());
    spool_page_ = std::move(page);
    current_ = spool_page_.get();
  } else {
    pages_.push_back(std::move(page));
    current_ = pages_.back().get();
  }
}

void PageSet::ASSIGNFONTS(const PageContext& r) {
  if (!writer_) return;
  font_names_.clear();
  std::string s = "\r\nFONTLIST ";
  for (const std::string& n : r.font_names()) {
    s += no_commas(n) + ",";
    font_names_.push_back(n);
  }
  writer_->vars(s);
}

void PageSet::ADDLINE(const PageLine& line, const PageContext& r) {
  if (writer_)
    line.write(*writer_, r);
  else
    current_->ALINES.push_back(line.clone());
}

void PageSet::ADDBITMAP(const Bitmap& b) {
  if (writer_)
    b.write(*writer_);
  else
    current_->ABITMAPS.push_back(b);
}

void PageSet::ADDGRIDLINE(const GridLine& g) {
  if (writer_)
    g.write(*writer_);
  else
    current_->AGRIDLINES.push_back(g);
}

long PageSet::CURRENTPAGENO(long n, PageContext& r) {
  if (n < 1 || n > total_) n = 1;
  if (writer_) {
    spool_page_ = std::make_unique<Page>(read_page(n, r));
    current_ = spool_page_.get();
  } else if (n <= static_cast<long>(pages_.size())) {
    current_ = pages_[static_cast<std::size_t>(n - 1)].get();
  }
  current_no_ = n;
  return n;
}

namespace {
// Reads one record line; false at the end of the file. Lines end at LF
// with an optional CR before it.
bool next_line(std::istream& in, std::string& line, long long& offset, long long& next) {
  offset = next;
  if (!std::getline(in, line)) return false;
  next = offset + static_cast<long long>(line.size()) + (in.eof() ? 0 : 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
}  // namespace

void PageSet::scan_positions(std::istream& in) {
  positions_.clear();
  in.clear();
  in.seekg(0);
  std::string line;
  long long offset = 0, next = 0;
  while (next_line(in, line, offset, next)) {
    if (line.compare(0, kPageTag.size(), kPageTag) != 0) continue;
    const std::string digits = line.substr(kPageTag.size(), 5);
    if (digits.size() != 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw SpoolError("The page file " + name_ + " is damaged at byte " + std::to_string(offset) +
                       ": a page mark without its number.");
    const long m = std::stol(digits);
    if (m < 1 || static_cast<long>(positions_.size()) >= m)
      throw SpoolError("The page file " + name_ + " is damaged at byte " + std::to_string(offset) +
                       ": page " + std::to_string(m) + " is out of order.");
    while (static_cast<long>(positions_.size()) < m - 1) positions_.push_back(0);
    positions_.push_back(next);
  }
}

void PageSet::read_font_names(std::istream& in) {
  font_names_.clear();
  in.clear();
  in.seekg(0);
  std::string line;
  long long offset = 0, next = 0;
  while (next_line(in, line, offset, next)) {
    if (line.compare(0, 8, "FONTLIST") != 0) continue;
    std::string_view rest = line.size() > 9 ? std::string_view(line).substr(9) : std::string_view();
    while (!rest.empty()) {
      const std::size_t c = rest.find(',');
      const std::string name = trim(rest.substr(0, c));
      if (!name.empty()) font_names_.push_back(name);
      if (c == std::string_view::npos) break;
      rest.remove_prefix(c + 1);
    }
    break;
  }
}

Page PageSet::read_page(long n, PageContext& r) {
  std::unique_ptr<std::istream> in = open_ ? open_() : nullptr;
  if (!in || !*in) throw SpoolError("The page file " + name_ + " cannot be read.");
  if (positions_.empty()) scan_positions(*in);
  if (font_names_.empty()) read_font_names(*in);
  in->clear();
  in->seekg(0, std::ios::end);
  const long long size = static_cast<long long>(in->tellg());
  const long long start =
      n >= 1 && n <= static_cast<long>(positions_.size()) ? positions_[static_cast<std::size_t>(n - 1)] : 0;
  if (start <= 0 || start > size)
    throw SpoolError("The page file " + name_ + " does not hold page " + std::to_string(n) + " (it ends at byte " +
                     std::to_string(size) + ").");
  in->seekg(start);
  Page page;
  page.PAGENO = static_cast<unsigned long>(n);
  const std::vector<std::string>& table = r.font_names();
  std::string line;
  long long offset = 0, next = start;
  while (next_line(*in, line, offset, next)) {
    if (line.compare(0, kPageTag.size(), kPageTag) == 0) break;
    if (line.empty()) continue;
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || comma < 2) continue;
    const std::string tag = line.substr(0, 2);
    const double count = spool_number(std::string_view(line).substr(2, comma - 2));
    Fields f(std::string_view(line).substr(comma + 1), name_, offset, comma + 1);
    if (tag == "TL") {
      if (count < 0 || count > static_cast<double>(line.size()))
        f.fail("the number of blocks does not match the record");
      auto tl = std::make_unique<TextLine>();
      for (long i = 0; i < static_cast<long>(count); ++i) {
        if (!f.more()) f.fail("the line has fewer blocks than it says");
        TextBlock b;
        const long len = static_cast<long>(f.number());
        const std::string type = f.text();
        b.TEXTVALUE = f.by_length(len);
        b.CHRS = static_cast<long>(f.number());
        const double align = f.number();
        b.ALIGNMENT = align < 0 ? 0 : static_cast<unsigned long>(align);
        const long font = static_cast<long>(f.number());
        b.BARCHR = f.text();
        const std::string t = trim(b.TEXTVALUE);
        const char letter = type.empty() ? 'C' : type[0];
        switch (letter) {
          case 'N': b.VALUE = rt::Usual(spool_number(t)); break;
          case 'D': b.VALUE = rt::Usual(rt::Date::ctod(t)); break;
          case 'L': b.VALUE = rt::Usual(t == "T" || t == "Y" || t == "TY"); break;
          case 'U': b.VALUE = rt::Usual(); break;
          case '#': b.VALUE = rt::Usual(rt::Symbol(t)); break;
          default: b.VALUE = rt::Usual(b.TEXTVALUE); break;
        }
        b.FONTNAME = font >= 1 && font <= static_cast<long>(table.size()) ? table[static_cast<std::size_t>(font - 1)]
                                                                          : std::string(kFontContinue);
        tl->ADDBLOCK(std::move(b));
      }
      page.ALINES.push_back(std::move(tl));
    } else if (tag == "HL") {
      auto hl = std::make_unique<RuleLine>();
      hl->TOTCHRS = whole(f.number());
      hl->DOTTED = f.flag();
      hl->PEN = pen_of(f.number());
      hl->CHRFROM = whole(f.number());
      const std::string sym = trim(f.text());
      hl->SYMBAR = sym.empty() ? "BAR" : sym;
      hl->LINEFEEDFLAG = f.flag();
      hl->DRAWLINE = f.flag();
      const long bars = f.more() ? f.count(3, "bar points") : 0;
      f.text();
      for (long i = 0; i < bars; ++i) {
        BarPoint p{0, 0, hl->SYMBAR};
        p.tag = f.number();
        p.count = f.number();
        const std::string mark = trim(f.text());
        if (!mark.empty()) p.mark = mark;
        hl->BARPOINTARR.push_back(p);
      }
      page.ALINES.push_back(std::move(hl));
    } else if (tag == "VS") {
      const long lines = whole(f.number());
      const long balance = whole(f.number());
      page.ALINES.push_back(std::make_unique<VSpace>(lines, balance));
    } else if (tag == "BM") {
      Bitmap b;
      b.R1 = whole(f.number());
      b.C1 = whole(f.number());
      b.R2 = whole(f.number());
      b.C2 = whole(f.number());
      f.text();
      b.CRESID = trim(f.text());
      page.ABITMAPS.push_back(b);
    } else if (tag == "GL") {
      GridLine g;
      g.DOTTED = f.flag();
      g.PEN = pen_of(f.number());
      const long segs = f.more() ? f.count(4, "grid segments") : 0;
      f.text();
      for (long i = 0; i < segs; ++i) {
        GridSegment s;
        s.c1 = f.number();
        s.c2 = f.number();
        s.r1 = f.number();
        s.r2 = f.number();
        g.BARPOINTARR.push_back(s);
      }
      page.AGRIDLINES.push_back(std::move(g));
    }
  }
  return page;
}

}  // namespace quim::report
