#include "report/graph/graphwindow.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/gui/host.h"
#include "report/services.h"
#include "ui/controls/edits.h"
#include "util/strings.h"

namespace quim::report::graph {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kCanvas = "OSURFACE";
constexpr const char* kExit = "PBEXIT";
constexpr const char* kPrint = "PBPRINT";
constexpr const char* kTip = "OTOOLTIP";

// A value of a chart row that counts: a number other than 0.
bool counts(const Usual& v) { return v.is_number() && v.as_double() != 0; }

double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0; }

// The first number in [0, 1) of a generator seeded with `seed`: the same
// seed gives the same number on every run and every machine.
double first_fraction(std::uint32_t seed) {
  std::mt19937 g(seed);
  return static_cast<double>(g() >> 8) / 16777216.0;
}

std::uint8_t channel(std::uint32_t seed) {
  long c = static_cast<long>(std::floor(255 * first_fraction(seed)));
  if (c < 100) c += 100;
  return static_cast<std::uint8_t>(std::clamp(c, 0L, 255L));
}

}  // namespace

GRAPHWINDOW::GRAPHWINDOW() = default;
GRAPHWINDOW::~GRAPHWINDOW() = default;

const rt::ClassInfo& GRAPHWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> GRAPHWINDOW& { return static_cast<GRAPHWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("GRAPHWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<GRAPHWINDOW>()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("PBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PBPRINT()); })
          .method("REPAINT",
                  [self](rt::Object& o, Args) {
                    self(o).REPAINT();
                    return Usual(true);
                  })
          .access("LPRINTCOMANY", [self](rt::Object& o) { return Usual(self(o).LPRINTCOMANY); })
          .access("TYPE", [self](rt::Object& o) { return Usual(self(o).TYPE()); });
  return c;
}

Ref<GRAPHWINDOW> GRAPHWINDOW::open(Ref<gui::Window> owner, Symbol drawer, const std::string& caption,
                                   const rt::Array& series, const rt::Array& rows, const rt::Array& caption_names,
                                   const std::string& unit, bool show_caption1, bool show_caption2,
                                   bool print_company) {
  auto w = rt::make_ref<GRAPHWINDOW>();
  gui::Window::construct(*w, std::move(owner));
  if (drawer.empty()) drawer = Symbol("DRAWCOLUMN");
  w->set_caption(caption);
  w->ASERIES = series.copy();
  w->DATA(rows);
  w->ACAPTIONNAMES = caption_names;
  w->CVALUEUNIT = unit;
  w->LSHOWROWCAPTION1 = show_caption1;
  w->LSHOWROWCAPTION2 = show_caption2;
  w->NCOLORCOUNT = w->NSERIESCOUNT;
  w->SYMGRAPHTYPE = drawer;
  w->SYMLASTGRAPHTYPE = drawer;
  // The pie drawer asks for its own colours.
  if (drawer != Symbol("DRAWPIE")) w->GETCOLORS(w->NCOLORCOUNT);
  w->LFITSWINDOW = true;
  w->LPRINTCOMANY = print_company;
  w->NPIERADIUS = 0;
  w->PIECENTREX = w->PIECENTREY = 0;
  w->NLEGENDSHIFT = 0;
  w->NSCROLLPOS = 0;
  w->SHOW();
  w->RESIZE();
  return w;
}

void GRAPHWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  OARIAL10 = gui::Font{"Arial", 10};
  if (report_services().current_company) {
    const auto [name, address] = report_services().current_company();
    COMPANY = util::trim(name);
    COADDRESS = util::trim(address);
  }
  auto surface = rt::make_ref<gui::PageCanvas>(kCanvas);
  add_control(surface);
  surface->on_wheel = [this](int delta) {
    if (NFULLWIDTH <= 0) return;
    gui::PageCanvas& c = canvas();
    if (c.scroll_by(delta < 0 ? 40 : -40, 0)) HORIZONTALSCROLL(static_cast<double>(c.scroll_x()));
  };
  auto exit = rt::make_ref<ui::TBPUSHBUTTON>(kExit, "E&xit");
  exit->set_bitmap("BMPTBEXIT");
  exit->set_description("Exit");
  exit->set_tooltip("Exit from graph.");
  add_control(exit);
  auto print = rt::make_ref<ui::TBPUSHBUTTON>(kPrint, "&Print");
  print->set_bitmap("BMPTBPRINT");
  print->set_description("Print Graph");
  print->set_tooltip("Print Graph");
  add_control(print);
  auto tip = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, kTip, " ");
  tip->set_background_colour(gui::Colour{255, 255, 220});
  tip->set_geometry({10, 27}, {70, 16});
  tip->set_tab_stop(false);
  add_control(tip);
  tip->set_visible(false);
}

void GRAPHWINDOW::POSTINIT() {
  const gui::Dimension screen = ui::screen_area();
  const int w = std::max(200, static_cast<int>(0.98 * screen.width));
  const int h = std::max(150, static_cast<int>(0.85 * screen.height));
  set_geometry({0, 0}, {w, h});
  canvas().set_geometry({0, 0}, {w, h});
  place_buttons(w, h);
  TBDATAWINDOW::POSTINIT();
}

gui::PageCanvas& GRAPHWINDOW::canvas() const {
  return static_cast<gui::PageCanvas&>(const_cast<GRAPHWINDOW*>(this)->control_or_throw(Symbol(kCanvas)));
}
gui::Control& GRAPHWINDOW::exit_button() const {
  return const_cast<GRAPHWINDOW*>(this)->control_or_throw(Symbol(kExit));
}
gui::Control& GRAPHWINDOW::print_button() const {
  return const_cast<GRAPHWINDOW*>(this)->control_or_throw(Symbol(kPrint));
}
gui::Control& GRAPHWINDOW::tooltip_box() const {
  return const_cast<GRAPHWINDOW*>(this)->control_or_throw(Symbol(kTip));
}

void GRAPHWINDOW::DATA(const rt::Array& rows) {
  AGRAPHROWS = rows;
  NROWCOUNT = static_cast<long>(rows.size());
  NSERIESCOUNT = 0;
  NTOTALVALUE = 0;
  if (rows.empty()) return;
  auto values_of = [](const Usual& row) -> rt::Array {
    if (!row.is_array() || row.as_array().size() < 2 || !row.as_array()[2].is_array()) return {};
    return row.as_array()[2].as_array();
  };
  const rt::Array first = values_of(rows[1]);
  NSERIESCOUNT = static_cast<long>(first.size());
  // Both start at the very first value, even a zero; after that only values
  // that count move them.
  NMAXVALUE = NMINVALUE = first.empty() ? 0 : number_of(first[1]);
  for (const Usual& row : rows.items()) {
    for (const Usual& v : values_of(row).items()) {
      if (!counts(v)) continue;
      const double n = v.as_double();
      NMAXVALUE = std::max(NMAXVALUE, n);
      NMINVALUE = std::min(NMINVALUE, n);
      NTOTALVALUE += n;
    }
  }
}

void GRAPHWINDOW::TYPE(Symbol drawer) {
  SYMGRAPHTYPE = drawer;
  if (drawer != SYMLASTGRAPHTYPE) {
    REPAINT();
    SYMLASTGRAPHTYPE = drawer;
  }
}

void GRAPHWINDOW::GETCOLORS(long count) {
  ASERIESCOLORS.clear();
  for (long i = 1; i <= count; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    ASERIESCOLORS.push_back(gui::Colour{channel(k * 150), channel(k * 225), channel(k * 325)});
  }
}

gui::Font GRAPHWINDOW::label_font_for(double height) {
  // A character height of 0.024 of the height, in points of a 96-dpi screen.
  const int points = std::max(6, static_cast<int>(std::lround(0.024 * height * 72.0 / 96.0)));
  return gui::Font{"Arial", points};
}

void GRAPHWINDOW::place_buttons(double w, double h) {
  // A pair centred at the bottom, Print to the left, above the scroll bar
  // when there is one. The buttons sit on the window, not on the scrolled
  // surface, so they keep their place on the screen while it scrolls.
  // Each is a twenty-fifth of the width by a twentieth of the height, and
  // never smaller than its picture and caption need.
  const gui::Dimension size{std::max(64, static_cast<int>(0.04 * w)), std::max(32, static_cast<int>(0.05 * h))};
  const int y = static_cast<int>(HEIGHTOFSCROLLBAR + 0.005 * h);
  print_button().set_geometry({static_cast<int>(w / 2) - size.width, y}, size);
  exit_button().set_geometry({static_cast<int>(w / 2 + 1), y}, size);
}

void GRAPHWINDOW::EXPOSE() {
  if (destroyed()) return;
  gui::PageCanvas& c = canvas();
  const gui::Dimension d = c.size();
  if (d.width <= 0 || d.height <= 0) return;
  place_buttons(d.width, d.height);
  ChartTarget t;
  t.canvas = &c;
  t.width = d.width;
  t.height = d.height;
  t.printing = false;
  t.label_font = OARIAL10;
  const long sx = c.scroll_x();
  c.begin_page(d.width, d.height);
  draw(t);
  // A stretched chart is wider than the window: the surface takes its
  // width and scrolls.
  if (NFULLWIDTH > d.width) {
    c.begin_page(static_cast<long>(std::ceil(NFULLWIDTH)), d.height);
    draw(t);
  }
  c.scroll_to(sx, 0);
  c.end_page();
  TBDATAWINDOW::EXPOSE();
}

void GRAPHWINDOW::RESIZE() {
  if (destroyed()) return;
  OARIAL10 = label_font_for(canvas().size().height);
  REPAINT();
}

void GRAPHWINDOW::HORIZONTALSCROLL(double position) {
  NSCROLLPOS = position;
  REPAINT();
  SETBUTTONPOSITION();
}

void GRAPHWINDOW::SETBUTTONPOSITION() {
  if (NSCROLLPOS == 0) return;
  for (gui::Control* b : {&exit_button(), &print_button()}) {
    b->set_visible(false);
    b->set_visible(true);
  }
}

bool GRAPHWINDOW::PBEXIT() {
  AGRAPHROWS = rt::Array();
  DESTROY();
  return true;
}

void GRAPHWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  if (e.key == 27) {
    DESTROY();
    return;
  }
  TBDATAWINDOW::on_key_up(e);
}

void GRAPHWINDOW::on_mouse_down(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDATAWINDOW::on_mouse_down(e);
  if (destroyed() || e.button != gui::MouseButton::Left) return;
  if (e.control && e.control != &canvas()) return;
  gui::Control& tip = tooltip_box();
  if (tip.visible()) tip.set_visible(false);
  // The tooltips take the page's pixels from its top-left corner.
  SHOWHIDETOOLTIP(e.x + static_cast<double>(canvas().scroll_x()),
                  static_cast<double>(canvas().size().height - e.y + canvas().scroll_y()), true);
}

void GRAPHWINDOW::on_resize(const gui::Event& e) {
  TBDATAWINDOW::on_resize(e);
  if (destroyed()) return;
  canvas().set_geometry({0, 0}, size());
  RESIZE();
}

bool GRAPHWINDOW::draw(ChartTarget& target) {
  if (SYMGRAPHTYPE == Symbol("DRAWBAR")) return DRAWBAR(target);
  if (SYMGRAPHTYPE == Symbol("DRAWLINE")) return DRAWLINE(target);
  if (SYMGRAPHTYPE == Symbol("DRAWPIE")) return DRAWPIE(target);
  return DRAWCOLUMN(target);
}

}  // namespace quim::report::graph
