// The pictures are the program's own: each resource is drawn here, once, on
// a small canvas and stored as an uncompressed device-independent bitmap of
// the size and colour depth its users expect.
#include "ui/windows/bitmaps.h"

#include "platform/gui/bitmap.h"
#include "ui/windows/logos.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <stdexcept>

namespace quim::ui {

using rt::Ref;
using rt::Symbol;

namespace {

// ---- drawing ------------------------------------------------------------------

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0, kDark = 0x808080,
                        kBlue = 0x0000FF, kNavy = 0x000080, kRed = 0xFF0000, kMagenta = 0xFF00FF,
                        kYellow = 0xFFFF00, kOlive = 0x808000, kGreen = 0x008000, kTeal = 0x008080,
                        kMaroon = 0x800000;

struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;  // rows from the top
  Canvas(int width, int height, std::uint32_t ground) : w(width), h(height), px(std::size_t(width * height), ground) {}
  void set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[std::size_t(y * w + x)] = c;
  }
  void fill(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int x = x0; x <= x1; ++x) set(x, y0, c), set(x, y1, c);
    for (int y = y0; y <= y1; ++y) set(x0, y, c), set(x1, y, c);
  }
  void line(int x0, int y0, int x1, int y1, std::uint32_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      set(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  void circle(int cx, int cy, int r, std::uint32_t c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) {
        const int d = x * x + y * y;
        if (d <= r * r && d >= (r - 1) * (r - 1)) set(cx + x, cy + y, c);
      }
  }
  void blit(const Canvas& o, int x0) {
    for (int y = 0; y < std::min(h, o.h); ++y)
      for (int x = 0; x < o.w; ++x) set(x0 + x, y, o.px[std::size_t(y * o.w + x)]);
  }
};

// A 3 by 5 pixel font for the labels: each row of a glyph is three bits.
const std::map<char, std::array<std::uint8_t, 5>>& glyphs() {
  static const std::map<char, std::array<std::uint8_t, 5>> g = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
      {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'C', {7, 4, 4, 4, 7}},
      {'F', {7, 4, 6, 4, 4}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}},
      {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'R', {6, 5, 6, 5, 5}},
      {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'V', {5, 5, 5, 5, 2}}, {'X', {5, 5, 2, 5, 5}},
  };
  return g;
}

// Draws `text` centred on row `top`; letters touch when a gap would not fit.
void label(Canvas& c, std::string_view text, int top, std::uint32_t colour) {
  const int n = static_cast<int>(text.size());
  const int gap = n * 4 - 1 <= c.w ? 1 : 0;
  const int width = n * 3 + (n - 1) * gap;
  int x = (c.w - width) / 2;
  for (char ch : text) {
    auto it = glyphs().find(ch);
    if (it == glyphs().end()) throw std::logic_error("no glyph for a key label");
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 3; ++b)
        if (it->second[std::size_t(r)] & (4 >> b)) c.set(x + b, top + r, colour);
    x += 3 + gap;
  }
}

Canvas key_cap(std::string_view modifier, std::string_view key) {
  Canvas c(16, 16, kGrey);
  if (modifier.empty()) {
    label(c, key, 5, kBlack);
  } else {
    label(c, modifier, 2, kBlack);
    label(c, key, 9, kBlack);
  }
  return c;
}

Canvas letter_picture(char letter, std::uint32_t colour, Canvas c, int x, int y) {
  std::string s(1, letter);
  for (int r = 0; r < 5; ++r)
    for (int b = 0; b < 3; ++b)
      if (glyphs().at(letter)[std::size_t(r)] & (4 >> b)) c.set(x + b, y + r, colour);
  return c;
}

Canvas page_with_a() {
  Canvas c(16, 16, kGrey);
  c.fill(3, 1, 12, 14, kWhite);
  c.frame(3, 1, 12, 14, kBlack);
  return letter_picture('A', kBlue, c, 6, 5);
}
Canvas scissors() {
  Canvas c(16, 16, kGrey);
  c.line(3, 1, 10, 10, kDark);
  c.line(12, 1, 5, 10, kDark);
  c.circle(4, 12, 3, kBlack);
  c.circle(11, 12, 3, kBlack);
  return c;
}
Canvas black_x() {
  Canvas c(16, 16, kGrey);
  for (int d = 0; d < 2; ++d) {
    c.line(3 + d, 3, 12 + d, 12, kBlack);
    c.line(12 + d, 3, 3 + d, 12, kBlack);
  }
  return c;
}
Canvas door() {
  Canvas c(16, 16, kGrey);
  c.fill(2, 1, 8, 14, kMaroon);
  c.frame(2, 1, 8, 14, kBlack);
  c.set(7, 8, kYellow);
  c.line(10, 8, 14, 8, kGreen);
  c.line(14, 8, 12, 6, kGreen);
  c.line(14, 8, 12, 10, kGreen);
  return c;
}
Canvas folder_with_m() {
  Canvas c(16, 16, kGrey);
  c.fill(1, 4, 14, 13, kYellow);
  c.fill(1, 3, 6, 4, kYellow);
  c.frame(1, 4, 14, 13, kOlive);
  return letter_picture('M', kNavy, c, 7, 6);
}
Canvas floppy() {
  Canvas c(16, 16, kGrey);
  c.fill(1, 1, 14, 14, kNavy);
  c.fill(4, 1, 11, 5, kWhite);
  c.fill(4, 9, 11, 14, kDark);
  c.fill(9, 2, 10, 4, kNavy);
  return c;
}
Canvas wand() {
  Canvas c(16, 16, kGrey);
  c.line(2, 13, 11, 4, kBlack);
  c.line(3, 13, 12, 4, kBlack);
  for (auto [x, y] : {std::pair{12, 1}, {14, 3}, {10, 2}, {14, 6}, {13, 4}}) c.set(x, y, kYellow);
  return c;
}
Canvas printer() {
  Canvas c(16, 16, kGrey);
  c.fill(4, 1, 11, 5, kWhite);
  c.frame(4, 1, 11, 5, kBlack);
  c.fill(1, 6, 14, 11, kDark);
  c.frame(1, 6, 14, 11, kBlack);
  c.fill(4, 10, 11, 14, kWhite);
  c.frame(4, 10, 11, 14, kBlack);
  c.set(12, 8, kGreen);
  return c;
}
Canvas basket_with_r() {
  Canvas c(16, 16, kGrey);
  c.line(2, 3, 4, 14, kBlack);
  c.line(13, 3, 11, 14, kBlack);
  c.line(2, 3, 13, 3, kBlack);
  c.line(4, 14, 11, 14, kBlack);
  return letter_picture('R', kRed, c, 6, 6);
}
Canvas binoculars() {
  Canvas c(16, 16, kGrey);
  c.fill(2, 3, 6, 8, kBlack);
  c.fill(9, 3, 13, 8, kBlack);
  c.fill(6, 5, 9, 7, kDark);
  c.circle(4, 11, 3, kBlack);
  c.circle(11, 11, 3, kBlack);
  c.set(4, 11, kTeal);
  c.set(11, 11, kTeal);
  return c;
}
Canvas s_in_circle() {
  Canvas c(16, 16, kGrey);
  c.circle(7, 7, 7, kBlue);
  return letter_picture('S', kBlue, c, 6, 5);
}
Canvas close_mark() {
  Canvas c(13, 12, kMagenta);
  c.line(3, 2, 9, 8, kWhite);
  c.line(4, 2, 10, 8, kWhite);
  c.line(9, 2, 3, 8, kWhite);
  c.line(10, 2, 4, 8, kWhite);
  return c;
}
Canvas bar_chart() {
  Canvas c(16, 16, kGrey);
  c.line(1, 14, 14, 14, kBlack);
  c.line(1, 1, 1, 14, kBlack);
  c.fill(3, 9, 5, 13, kRed);
  c.fill(7, 4, 9, 13, kBlue);
  c.fill(11, 7, 13, 13, kGreen);
  return c;
}
Canvas envelope() {
  Canvas c(24, 22, kGrey);
  c.line(0, 0, 23, 0, kWhite);
  c.line(0, 0, 0, 21, kWhite);
  c.line(0, 21, 23, 21, kDark);
  c.line(23, 0, 23, 21, kDark);
  c.fill(4, 5, 19, 16, kWhite);
  c.frame(4, 5, 19, 16, kBlack);
  c.line(4, 5, 11, 11, kBlack);
  c.line(19, 5, 12, 11, kBlack);
  return c;
}
Canvas red_x() {
  Canvas c(17, 16, kWhite);
  for (int d = 0; d < 2; ++d) {
    c.line(3 + d, 2, 13 + d, 13, kRed);
    c.line(13 + d, 2, 3 + d, 13, kRed);
  }
  return c;
}
Canvas ribbon() {
  Canvas c(176, 16, kGrey);
  const Canvas parts[] = {page_with_a(), folder_with_m(), basket_with_r(), printer(), door(),       floppy(),
                          scissors(),    black_x(),       wand(),          binoculars(), s_in_circle()};
  int x = 0;
  for (const Canvas& p : parts) c.blit(p, x), x += 16;
  return c;
}

// ---- DIB encoding ------------------------------------------------------------------

// The option panel's pictures: name, size and depth of each.
struct PanelPicture {
  const char* name;
  int w, h, bpp;
};
const PanelPicture kPanelPictures[] = {
    {"BmpSalesInvoice", 33, 29, 24},   {"BmpVatCalcScreen", 325, 343, 24}, {"BmpLogo", 31, 31, 32},
    {"BmpPayments", 20, 21, 8},        {"BmpCash", 156, 193, 8},           {"BmpMoney", 16, 16, 32},
    {"BmpInvoice", 32, 32, 32},        {"BmpPlus", 32, 32, 32},            {"BmpItems", 30, 32, 8},
    {"BmpSupplier", 36, 26, 8},        {"BmpTax", 26, 30, 8},              {"BmpPatient", 24, 24, 24},
    {"BmpProfit", 16, 16, 8},          {"BmpExpences", 32, 32, 8},         {"BmpOrderSupplier", 31, 31, 8},
    {"BmpJournalVoucher", 32, 29, 8},  {"BmpAccountStmt", 34, 27, 8},      {"BmpVAT", 31, 31, 8},
    {"BmpPurchaseInvoice", 30, 30, 8}, {"BmpBkp", 19, 19, 24},             {"BmpDailySale", 32, 32, 8},
    {"BmpDailySales", 16, 16, 4},      {"BmpDailySalesNStk", 35, 29, 8},   {"BmpExit1", 28, 29, 24},
    {"BmpLeftArrHrd", 20, 20, 24},     {"BmpProdQry", 31, 28, 8},          {"BmpRes", 20, 20, 24},
    {"BmpRightArr", 14, 13, 24},       {"BmpRightArrHrd", 20, 20, 24},     {"BmpSuppQry", 34, 27, 8},
    {"BmpTemplatePurple", 367, 68, 24}, {"BmpTourMain", 135, 329, 24},     {"BmpTranQry", 28, 27, 8},
    {"BmpWaste", 22, 22, 24},          {"BmpExit", 16, 16, 8},             {"BmpHelp", 32, 32, 8},
    {"BmpTour", 24, 22, 4},            {"BmpProduct", 32, 29, 8},          {"BmpStructureVerify", 31, 31, 32},
};

// A framed tile in one of the standard colours, a page with lines on it:
// the panel's pictures at their stored sizes.
Canvas panel_tile(int w, int h, int n) {
  static const std::uint32_t colours[] = {kNavy, kTeal, kGreen, kMaroon, kOlive, kBlue};
  const std::uint32_t ground = colours[n % 6];
  Canvas c(w, h, kGrey);
  c.fill(1, 1, w - 2, h - 2, ground);
  c.frame(0, 0, w - 1, h - 1, kBlack);
  const int x0 = w / 4, x1 = w - 1 - w / 4;
  c.fill(x0, h / 5, x1, h - 1 - h / 5, kWhite);
  for (int y = h / 5 + 2; y < h - 1 - h / 5; y += 3) c.line(x0 + 1, y, x1 - 1, y, kDark);
  return c;
}

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// The sixteen colours of the standard 4-bit palette.
const std::vector<std::uint32_t>& vga16() {
  static const std::vector<std::uint32_t> p = {kBlack, kMaroon, kGreen, kOlive, kNavy,  0x800080, kTeal, kGrey,
                                                kDark,  kRed,    0x00FF00, kYellow, kBlue, kMagenta, 0x00FFFF, kWhite};
  return p;
}

BitmapResource encode(std::string name, const Canvas& c, int bpp) {
  std::vector<std::uint32_t> palette;
  if (bpp == 4) {
    palette = vga16();
  } else if (bpp == 8) {
    for (std::uint32_t p : c.px)
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    palette.resize(256, 0);
  }
  const int row_bytes = ((c.w * bpp + 31) / 32) * 4;
  BitmapResource r{std::move(name), c.w, c.h, bpp, {}};
  auto& b = r.dib;
  put32(b, 40);
  put32(b, std::uint32_t(c.w));
  put32(b, std::uint32_t(c.h));  // positive: rows stored bottom-up
  put16(b, 1);
  put16(b, std::uint16_t(bpp));
  put32(b, 0);  // no compression
  put32(b, std::uint32_t(row_bytes * c.h));
  put32(b, 0), put32(b, 0);
  put32(b, std::uint32_t(palette.size()));
  put32(b, 0);
  for (std::uint32_t p : palette) b.push_back(std::uint8_t(p)), b.push_back(std::uint8_t(p >> 8)),
                                  b.push_back(std::uint8_t(p >> 16)), b.push_back(0);
  for (int y = c.h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(std::size_t(row_bytes), 0);
    for (int x = 0; x < c.w; ++x) {
      const std::uint32_t p = c.px[std::size_t(y * c.w + x)];
      if (bpp == 24 || bpp == 32) {
        const std::size_t step = std::size_t(bpp / 8);
        row[std::size_t(x) * step] = std::uint8_t(p);
        row[std::size_t(x) * step + 1] = std::uint8_t(p >> 8);
        row[std::size_t(x) * step + 2] = std::uint8_t(p >> 16);
        if (bpp == 32) row[std::size_t(x) * step + 3] = 0xFF;
        continue;
      }
      const auto it = std::find(palette.begin(), palette.end(), p);
      if (it == palette.end()) throw std::logic_error("a picture colour outside its palette");
      const auto index = std::uint8_t(it - palette.begin());
      if (bpp == 8)
        row[std::size_t(x)] = index;
      else
        row[std::size_t(x / 2)] |= std::uint8_t(x % 2 ? index : index << 4);
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return r;
}

std::vector<BitmapResource> build_resources() {
  std::vector<BitmapResource> v;
  auto keys = [&](const char* prefix, const char* modifier) {
    for (int i = 1; i <= 12; ++i)
      v.push_back(encode(std::string(prefix) + std::to_string(i), key_cap(modifier, "F" + std::to_string(i)), 4));
  };
  keys("NF", "");
  keys("NALTF", "ALT");
  keys("NCTRLF", "CTRL");
  keys("NSHIFTF", "SHIFT");
  v.push_back(encode("NCTRLF", key_cap("CTRL", "F"), 4));
  for (char k : std::string("ACMRVX"))
    v.push_back(encode(std::string("BMPALT") + k, key_cap("ALT", std::string(1, k)), 4));
  v.push_back(encode("BMPOK", key_cap("", "OK"), 4));
  v.push_back(encode("BMPTBADD", page_with_a(), 8));
  v.push_back(encode("BMPTBCANCEL", scissors(), 8));
  v.push_back(encode("BMPTBDEL", black_x(), 8));
  v.push_back(encode("BMPTBEXIT", door(), 8));
  v.push_back(encode("BMPTBMODIFY", folder_with_m(), 8));
  v.push_back(encode("BMPTBOK", floppy(), 8));
  v.push_back(encode("BMPTBORDER", wand(), 8));
  v.push_back(encode("BMPTBPRINT", printer(), 8));
  v.push_back(encode("BMPTBREMOVE", basket_with_r(), 8));
  v.push_back(encode("BMPTBSEARCH", binoculars(), 8));
  v.push_back(encode("BMPTBSELECT", s_in_circle(), 8));
  v.push_back(encode("BMPTBZORIN", close_mark(), 24));
  v.push_back(encode("BMPTBGRAPH", bar_chart(), 4));
  v.push_back(encode("BMPTBEMAIL", envelope(), 4));
  v.push_back(encode("BMPDISABLEMENU", red_x(), 24));
  v.push_back(encode("ENTRYRIBBON", ribbon(), 8));
  int n = 0;
  for (const PanelPicture& p : kPanelPictures)
    v.push_back(encode(rt::upper_ascii(p.name), panel_tile(p.w, p.h, n++), p.bpp));
  for (Painting& p : logo_paintings()) {
    Canvas c(p.width, p.height, kBlack);
    c.px = std::move(p.pixels);
    v.push_back(encode(std::move(p.name), c, 24));
  }
  return v;
}

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

}  // namespace

const std::vector<BitmapResource>& bitmap_resources() {
  static const std::vector<BitmapResource> r = build_resources();
  return r;
}

const BitmapResource* find_bitmap_resource(std::string_view name) {
  const std::string up = rt::upper_ascii(name);
  for (auto& r : bitmap_resources())
    if (r.name == up) return &r;
  return nullptr;
}

// The program keeps no bitmap under a number.
const BitmapResource* find_bitmap_resource(int) { return nullptr; }

std::uint32_t bitmap_pixel(const BitmapResource& r, int x, int y) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) throw std::out_of_range("pixel outside the picture");
  const auto& b = r.dib;
  const std::size_t colours = read32(b, 32);
  const std::size_t bits = 40 + colours * 4;
  const std::size_t row_bytes = std::size_t(((r.width * r.bits_per_pixel + 31) / 32) * 4);
  const std::size_t row = bits + std::size_t(r.height - 1 - y) * row_bytes;
  if (r.bits_per_pixel == 24 || r.bits_per_pixel == 32) {
    const std::size_t at = row + std::size_t(x) * std::size_t(r.bits_per_pixel / 8);
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16;
  }
  std::size_t index;
  if (r.bits_per_pixel == 8)
    index = b[row + std::size_t(x)];
  else
    index = x % 2 ? (b[row + std::size_t(x / 2)] & 0x0F) : (b[row + std::size_t(x / 2)] >> 4);
  return read32(b, 40 + index * 4) & 0xFFFFFF;
}

BITMAP::BITMAP(const rt::ClassInfo& cls, const BitmapResource* resource) : class_(&cls), picture_(resource) {}

const rt::ClassInfo& BITMAP::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BITMAP")
          .access("HANDLE", [](rt::Object& o) { return rt::Usual::pointer(static_cast<BITMAP&>(o).HANDLE()); })
          .access("WIDTH", [](rt::Object& o) { return rt::Usual(static_cast<BITMAP&>(o).width()); })
          .access("HEIGHT", [](rt::Object& o) { return rt::Usual(static_cast<BITMAP&>(o).height()); });
  return c;
}

const std::vector<BitmapClass>& bitmap_classes() {
  static const std::vector<BitmapClass> v = [] {
    static std::deque<std::string> names;  // keeps the built names alive
    std::vector<BitmapClass> out;
    auto add = [&](std::string n) {
      names.push_back(std::move(n));
      out.push_back({names.back().c_str(), names.back().c_str()});
    };
    for (const char* p : {"NF", "NALTF", "NCTRLF", "NSHIFTF"})
      for (int i = 1; i <= 12; ++i) add(p + std::to_string(i));
    add("NCTRLF");
    for (char k : std::string("ACMRVX")) add(std::string("BMPALT") + k);
    add("BMPOK");
    const BitmapClass pictures[] = {
        {"BMPTBADD", "BmpTbADD"},       {"BMPTBCANCEL", "BmpTbCancel"}, {"BMPTBDEL", "BmpTbDel"},
        {"BMPTBEXIT", "BmpTbExit"},     {"BMPTBMODIFY", "BmpTbModify"}, {"BMPTBOK", "BmpTbOk"},
        {"BMPTBORDER", "BmpTbOrder"},   {"BMPTBPRINT", "BmpTbPrint"},   {"BMPTBREMOVE", "BmpTbRemove"},
        {"BMPTBSEARCH", "BmpTbSearch"}, {"BMPTBSELECT", "BmpTbSelect"}, {"BMPTBZORIN", "BmpTbZorin"},
        {"BMPTBGRAPH", "BmpTbGraph"},   {"BMPTBEMAIL", "BmpTbEmail"},   {"BMPTBVIEW", "#132"},
        {"BMPDISABLEMENU", "BmpDisableMenu"}, {"ENTRYRIBBON", "ENTRYRIBBON"},
        // The logos of the shell's background and information screen.
        {"QUIMBMP2", "QUIMBMP2"},         {"QUIMBMPONLY", "QUIMBMPONLY"}, {"ZORINBMP30", "ZORINBMP30"},
        {"VXBMP30", "VXBMP30"},           {"QUIMBMP1", "QUIMBMP1"},       {"CMPLOGO", "CMPLOGO"},
        {"QUIMBMP4", "QUIMBMP4"},
    };
    out.insert(out.end(), std::begin(pictures), std::end(pictures));
    // The option panel's pictures: BMPSALESINVOICE asks for "BmpSalesInvoice".
    for (const PanelPicture& p : kPanelPictures) {
      names.push_back(rt::upper_ascii(p.name));
      out.push_back({names.back().c_str(), p.name});
    }
    return out;
  }();
  return v;
}

namespace {
std::map<Symbol, const rt::ClassInfo*>& class_table() {
  static std::map<Symbol, const rt::ClassInfo*> table = [] {
    static std::deque<rt::ClassInfo> infos;
    std::map<Symbol, const rt::ClassInfo*> t;
    for (const BitmapClass& bc : bitmap_classes()) {
      const Symbol name(bc.class_name);
      infos.push_back(rt::ClassInfo(bc.class_name, &BITMAP::klass()).factory([name] {
        return Ref<rt::Object>(make_bitmap(name).get());
      }));
      t[name] = &infos.back();
    }
    return t;
  }();
  return table;
}
}  // namespace

Ref<BITMAP> make_bitmap(Symbol class_name) {
  auto& t = class_table();
  auto it = t.find(class_name);
  if (it == t.end()) return Ref<BITMAP>();
  const BitmapResource* r = nullptr;
  for (const BitmapClass& bc : bitmap_classes())
    if (Symbol(bc.class_name) == class_name) {
      const std::string_view res = bc.resource;
      // A missing resource leaves the object without a picture; nothing is
      // reported.
      r = res.starts_with('#') ? find_bitmap_resource(std::atoi(bc.resource + 1)) : find_bitmap_resource(res);
      break;
    }
  return rt::make_ref<BITMAP>(*it->second, r);
}

void register_bitmap_classes() {
  for (auto& [name, info] : class_table()) rt::register_class(*info);
  // Renderers draw toolbar pictures and check marks by class or resource name.
  gui::set_bitmap_provider([](std::string_view n) -> gui::BitmapBytes {
    Ref<BITMAP> b = make_bitmap(Symbol(n));
    const BitmapResource* r = b && b->picture() ? b->picture() : find_bitmap_resource(n);
    return r ? gui::BitmapBytes(r->dib) : gui::BitmapBytes();
  });
}

}  // namespace quim::ui
