// The large pictures are drawn from a few shapes measured by their distance
// from each pixel's centre, which gives smooth edges without a toolkit: a
// pixel half inside a shape takes half its colour.
#include "ui/windows/logos.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

namespace quim::ui {

namespace {

using Rgb = std::uint32_t;

constexpr Rgb kWorkspace = 0xDEB58B;  // the shell's workspace colour
constexpr Rgb kNight = 0x1C2A5A, kDeep = 0x2F4F8F, kTeal = 0x1E9E9A, kMint = 0x8FE0D0, kWhite = 0xFFFFFF,
              kInk = 0x402A7B, kGold = 0xE8B04A, kCream = 0xFFF6E6, kRust = 0xB5542C;

struct P {
  double x, y;
};

Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [&](int s) {
    const double u = double((a >> s) & 0xFF), v = double((b >> s) & 0xFF);
    return Rgb(std::lround(u + (v - u) * t)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

double segment_distance(P p, P a, P b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

struct Art {
  int w, h;
  std::vector<Rgb> px;
  Art(int width, int height, Rgb ground) : w(width), h(height), px(std::size_t(width * height), ground) {}

  // Blends `c` into every pixel by the coverage `cover` gives its centre.
  template <class F>
  void shade(double x0, double y0, double x1, double y1, Rgb c, F cover) {
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(w - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        const double a = cover(P{x + 0.5, y + 0.5});
        if (a <= 0) continue;
        Rgb& d = px[std::size_t(y * w + x)];
        d = mix(d, c, a);
      }
  }
  void vertical_gradient(int y0, int y1, Rgb top, Rgb bottom) {
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y) {
      const Rgb c = mix(top, bottom, y1 > y0 ? double(y - y0) / (y1 - y0) : 0);
      for (int x = 0; x < w; ++x) px[std::size_t(y * w + x)] = c;
    }
  }
  void disc(P c, double r, Rgb colour) {
    shade(c.x - r, c.y - r, c.x + r, c.y + r, colour, [=](P p) {
      return r - std::hypot(p.x - c.x, p.y - c.y) + 0.5;
    });
  }
  void rounded_rect(double x0, double y0, double x1, double y1, double r, Rgb colour) {
    shade(x0, y0, x1, y1, colour, [=](P p) {
      const double qx = std::max({x0 + r - p.x, p.x - (x1 - r), 0.0});
      const double qy = std::max({y0 + r - p.y, p.y - (y1 - r), 0.0});
      const double outside = std::hypot(qx, qy) - r;
      const double inside = std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
      return (qx > 0 || qy > 0 ? -outside : inside) + 0.5;
    });
  }
  void stroke(const std::vector<P>& pts, double width, Rgb colour) {
    if (pts.empty()) return;
    double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (P p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const double half = width / 2;
    shade(x0 - half, y0 - half, x1 + half, y1 + half, colour, [&](P p) {
      double d = 1e9;
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, segment_distance(p, pts[i], pts[i + 1]));
      if (pts.size() == 1) d = std::hypot(p.x - pts[0].x, p.y - pts[0].y);
      return half - d + 0.5;
    });
  }
  // A capsule from a to b of radius r, coloured `first` up to its middle
  // and `second` beyond, with a thin line between the halves.
  void pill(P a, P b, double r, Rgb first, Rgb second, Rgb seam) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const double x0 = std::min(a.x, b.x) - r, x1 = std::max(a.x, b.x) + r;
    const double y0 = std::min(a.y, b.y) - r, y1 = std::max(a.y, b.y) + r;
    auto along = [=](P p) { return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (len * len); };
    auto body = [=](P p) { return r - segment_distance(p, a, b) + 0.5; };
    shade(x0, y0, x1, y1, first, [=](P p) { return along(p) <= 0.5 ? body(p) : 0.0; });
    shade(x0, y0, x1, y1, second, [=](P p) { return along(p) > 0.5 ? body(p) : 0.0; });
    const P m{a.x + dx / 2, a.y + dy / 2};
    const P n{-dy / len * r, dx / len * r};
    stroke({P{m.x - n.x, m.y - n.y}, P{m.x + n.x, m.y + n.y}}, std::max(1.0, r / 8), seam);
  }
};

std::vector<P> arc(P c, double rx, double ry, double from_deg, double to_deg) {
  std::vector<P> v;
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const double t = (from_deg + (to_deg - from_deg) * i / steps) * 3.14159265358979 / 180;
    v.push_back(P{c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
  }
  return v;
}

// Capital letters as strokes in a box one unit high; x runs to the
// letter's width.
struct Glyph {
  double width;
  std::vector<std::vector<P>> strokes;
};

const std::map<char, Glyph>& letters() {
  static const std::map<char, Glyph> g = [] {
    std::map<char, Glyph> m;
    auto join = [](std::vector<P> a, const std::vector<P>& b) {
      a.insert(a.end(), b.begin(), b.end());
      return a;
    };
    m['Q'] = {0.8, {arc({0.4, 0.5}, 0.4, 0.5, 0, 360), {{0.48, 0.7}, {0.82, 1.02}}}};
    m['O'] = {0.8, {arc({0.4, 0.5}, 0.4, 0.5, 0, 360)}};
    m['U'] = {0.7, {join(join({{0, 0}, {0, 0.62}}, arc({0.35, 0.62}, 0.35, 0.38, 180, 0)), {{0.7, 0}})}};
    m['I'] = {0.0, {{{0, 0}, {0, 1}}}};
    m['M'] = {0.85, {{{0, 1}, {0, 0}, {0.425, 0.62}, {0.85, 0}, {0.85, 1}}}};
    m['V'] = {0.75, {{{0, 0}, {0.375, 1}, {0.75, 0}}}};
    m['X'] = {0.7, {{{0, 0}, {0.7, 1}}, {{0.7, 0}, {0, 1}}}};
    m['Z'] = {0.65, {{{0, 0}, {0.65, 0}, {0, 1}, {0.65, 1}}}};
    m['N'] = {0.7, {{{0, 1}, {0, 0}, {0.7, 1}, {0.7, 0}}}};
    m['R'] = {0.65, {join(join({{0, 1}, {0, 0}, {0.38, 0}}, arc({0.38, 0.26}, 0.27, 0.26, -90, 90)), {{0, 0.52}}),
                     {{0.3, 0.52}, {0.65, 1}}}};
    return m;
  }();
  return g;
}

double text_width(std::string_view text, double height, double gap) {
  double w = 0;
  for (char c : text) w += letters().at(c).width * height + gap;
  return text.empty() ? 0 : w - gap;
}

// Draws capitals of `height` with their top-left at (x, y).
void text(Art& a, std::string_view s, double x, double y, double height, double weight, double gap, Rgb colour) {
  for (char c : s) {
    auto it = letters().find(c);
    if (it == letters().end()) throw std::logic_error("no stroke letter for a logo");
    for (const auto& st : it->second.strokes) {
      std::vector<P> pts;
      for (P p : st) pts.push_back(P{x + p.x * height, y + p.y * height});
      a.stroke(pts, weight, colour);
    }
    x += it->second.width * height + gap;
  }
}

void centred_text(Art& a, std::string_view s, double y, double height, double weight, double gap, Rgb colour) {
  text(a, s, (a.w - text_width(s, height, gap)) / 2, y, height, weight, gap, colour);
}

// The mark: a capsule, half teal, half white, across a disc.
void mark(Art& a, P c, double r) {
  a.disc(c, r, kDeep);
  a.disc(c, r * 0.9, kNight);
  a.pill(P{c.x - r * 0.48, c.y + r * 0.38}, P{c.x + r * 0.48, c.y - r * 0.38}, r * 0.3, kTeal, kWhite, kNight);
  a.disc(P{c.x + r * 0.34, c.y - r * 0.52}, r * 0.07, kGold);
  a.disc(P{c.x - r * 0.55, c.y - r * 0.25}, r * 0.05, kMint);
}

Painting done(std::string name, Art&& a) { return Painting{std::move(name), a.w, a.h, std::move(a.px)}; }

// Fills a rounded rectangle with a gradient from `top` to `bottom`.
void card(Art& a, double x0, double y0, double x1, double y1, double r, Rgb top, Rgb bottom) {
  Art mask(a.w, a.h, 0);
  mask.rounded_rect(x0, y0, x1, y1, r, 0xFFFFFF);
  for (int y = 0; y < a.h; ++y) {
    const Rgb c = mix(top, bottom, (y - y0) / (y1 - y0));
    for (int x = 0; x < a.w; ++x) {
      const std::size_t i = std::size_t(y * a.w + x);
      a.px[i] = mix(a.px[i], c, double(mask.px[i] & 0xFF) / 255);
    }
  }
}

// The logo behind the shell's windows: a night-blue card on the workspace
// colour, the mark and the program's name.
Painting quim_logo() {
  Art a(400, 300, kWorkspace);
  card(a, 6, 6, 394, 294, 28, kTeal, kDeep);
  card(a, 11, 11, 389, 289, 23, kDeep, kNight);
  mark(a, P{200, 112}, 70);
  centred_text(a, "QUIM", 200, 58, 9, 20, kCream);
  a.stroke({P{120, 274}, P{280, 274}}, 3, kGold);
  return done("QUIMBMP2", std::move(a));
}

// The start-up picture, also the background panel's: the logo's card at the
// splash window's size.
Painting quim_splash(const char* name) {
  Art a(349, 259, kWorkspace);
  card(a, 5, 5, 344, 254, 24, kTeal, kDeep);
  card(a, 10, 10, 339, 249, 20, kDeep, kNight);
  mark(a, P{174.5, 98}, 60);
  centred_text(a, "QUIM", 173, 50, 8, 18, kCream);
  a.stroke({P{104, 236}, P{245, 236}}, 3, kGold);
  return done(name, std::move(a));
}

Painting quim_mark() {
  Art a(132, 127, kWorkspace);
  mark(a, P{66, 63.5}, 58);
  return done("QUIMBMPONLY", std::move(a));
}

Painting badge(std::string name, std::string_view word, int width, Rgb ground, Rgb ink) {
  Art a(width, 30, kWorkspace);
  a.rounded_rect(0.5, 0.5, width - 0.5, 29.5, 7, ground);
  centred_text(a, word, 7, 16, 3, 5, ink);
  return done(std::move(name), std::move(a));
}

Painting quim_banner() {
  Art a(200, 60, kCream);
  a.vertical_gradient(0, 59, kCream, 0xF3E2C4);
  mark(a, P{32, 30}, 25);
  text(a, "QUIM", 70, 12, 36, 6, 10, kNight);
  return done("QUIMBMP1", std::move(a));
}

// The maker's mark: a quill over a gold disc.
Painting maker_mark() {
  Art a(64, 64, kWhite);
  a.disc(P{32, 32}, 30, kGold);
  a.disc(P{32, 32}, 27, kCream);
  const std::vector<P> shaft = arc(P{58, 62}, 40, 48, 200, 262);
  for (std::size_t i = 4; i + 4 < shaft.size(); i += 3) {
    const P s = shaft[i];
    a.stroke({s, P{s.x + 9, s.y - 3}}, 1.6, kRust);
    a.stroke({s, P{s.x - 3, s.y - 8}}, 1.6, kRust);
  }
  a.stroke(shaft, 2.4, kInk);
  return done("CMPLOGO", std::move(a));
}

Painting quim_square() {
  Art a(100, 100, kWorkspace);
  a.rounded_rect(2, 2, 98, 98, 16, kCream);
  mark(a, P{50, 50}, 44);
  return done("QUIMBMP4", std::move(a));
}

}  // namespace

std::vector<Painting> logo_paintings() {
  std::vector<Painting> v;
  v.push_back(quim_logo());
  v.push_back(quim_mark());
  v.push_back(badge("ZORINBMP30", "ZORIN", 112, kRust, kCream));
  v.push_back(badge("VXBMP30", "VX", 56, kTeal, kWhite));
  v.push_back(quim_banner());
  v.push_back(maker_mark());
  v.push_back(quim_square());
  v.push_back(quim_splash("MAINSPLASHBMP"));
  v.push_back(quim_splash("1113"));
  return v;
}

}  // namespace quim::ui
