#include "report/screen.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "report/drawn.h"
#include "report/printopt.h"
#include "report/redirect.h"
#include "report/report.h"
#include "ui/dialogs/inputbox.h"
#include "ui/windows/sizing.h"
#include "util/messages.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
constexpr const char* kCanvas = "OSURFACE";

gui::Font font_of(const PlotFont* f) {
  if (!f) return gui::Font{"Times New Roman", 12};
  return gui::Font{f->face, f->size, f->bold, false, f->underline};
}
}  // namespace

// --- Drawing on the canvas ---------------------------------------------------------------

TextSize ScreenPlotter::SIZETEXT(std::string_view text) const {
  const gui::Font f = font_of(font());
  const gui::Dimension d = gui::has_host() ? gui::host().text_extent(f, text) : gui::Host::fixed_text_extent(f, text);
  return {d.width, d.height};
}

void ScreenPlotter::draw_text(long x, long y, std::string_view text) {
  if (!s_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Text;
  st.x1 = x;
  st.y1 = flip(y) - SIZETEXT(text).height;
  st.text = std::string(text);
  st.font = font_of(font());
  s_->canvas().add(std::move(st));
}

void ScreenPlotter::draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) {
  if (!s_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Line;
  st.x1 = x1, st.y1 = flip(y1), st.x2 = x2, st.y2 = flip(y2);
  st.pen = pen;
  st.dotted = dotted;
  s_->canvas().add(std::move(st));
}

void ScreenPlotter::draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) {
  if (!s_) return;
  gui::PageStroke st;
  st.kind = gui::PageStroke::Picture;
  st.x1 = left, st.y1 = flip(bottom + height), st.x2 = left + width, st.y2 = flip(bottom);
  st.text = std::string(resource);
  s_->canvas().add(std::move(st));
}

TextSize ScreenPlotter::area() const {
  if (!s_) return {};
  const gui::Dimension d = s_->canvas().size();
  return {d.width, d.height};
}

// --- The viewer ----------------------------------------------------------------------------

TBSCREEN::TBSCREEN() = default;
TBSCREEN::~TBSCREEN() {
  if (plotter_) plotter_->detach();
}

const rt::ClassInfo& TBSCREEN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TBSCREEN& { return static_cast<TBSCREEN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBSCREEN", &ui::TBDATAWINDOW::klass())
          .method("FIRSTPAGE", [self](rt::Object& o, Args) { return Usual(Ref<rt::Object>(&self(o).FIRSTPAGE())); })
          .method("PREVPAGE", [self](rt::Object& o, Args) { return Usual(self(o).PREVPAGE()); })
          .method("NEXTPAGE", [self](rt::Object& o, Args) { return Usual(self(o).NEXTPAGE()); })
          .method("LASTPAGE", [self](rt::Object& o, Args) { return Usual(Ref<rt::Object>(&self(o).LASTPAGE())); })
          .method("GOTOPAGE", [self](rt::Object& o, Args) { return Usual(self(o).GOTOPAGE()); })
          .method("PRINT", [self](rt::Object& o, Args) { return Usual(self(o).PRINT()); })
          .method("PRINTSETUP", [self](rt::Object& o, Args) { return Usual(Ref<rt::Object>(&self(o).PRINTSETUP())); })
          .method("EMAILREP", [self](rt::Object& o, Args) { return Usual(self(o).EMAILREP()); })
          .method("SYSTEMRESOURCES", [](rt::Object&, Args) { return Usual(true); })
          .method("ENDWINDOW",
                  [self](rt::Object& o, Args) {
                    self(o).DESTROY();
                    return Usual(true);
                  })
          .method("START", [self](rt::Object& o, Args) { return Usual(self(o).START()); })
          // The redirected report that writes the pages as text.
          .method("QOUTREPDATADEFINECOLUMNS", [](rt::Object&, Args) { return Usual(true); })
          .method("QOUTREPDATASTART",
                  [self](rt::Object& o, Args a) {
                    auto* into = dynamic_cast<TBWINREPORT*>(rt::arg(a, 0).is_object() ? rt::arg(a, 0).as_object().get()
                                                                                      : nullptr);
                    return Usual(into ? write_viewer_pages(self(o), *into) : false);
                  });
  return c;
}

void register_screen_viewer() { rt::register_class(TBSCREEN::klass()); }

TBWINREPORT* TBSCREEN::report() const { return static_cast<TBWINREPORT*>(report_.get()); }

gui::PageCanvas& TBSCREEN::canvas() const {
  return static_cast<gui::PageCanvas&>(const_cast<TBSCREEN*>(this)->control_or_throw(Symbol(kCanvas)));
}

void TBSCREEN::INIT() {
  TBDATAWINDOW::INIT();
  set_font(gui::Font{"Times New Roman", 8});
  auto canvas = rt::make_ref<gui::PageCanvas>(kCanvas);
  add_control(canvas);
  canvas->on_wheel = [this](int delta) { UPDATESCROLLPOS(delta < 0 ? 40 : -40, true); };
  plotter_ = std::make_shared<ScreenPlotter>(*this);
}

Ref<TBSCREEN> TBSCREEN::create(TBWINREPORT& r) {
  gui::Window* owner = r.OOWNER ? ui::NONDATAWINDOWOWNER(r.OOWNER.get()) : nullptr;
  auto s = rt::make_ref<TBSCREEN>();
  try {
    gui::Window::construct(*s, Ref<gui::Window>(owner));
  } catch (const std::exception&) {
    util::error_box("Cannot initialise output device");
    return {};
  }
  s->report_ = Ref<rt::Object>(&r);
  s->set_caption(r.REPONAME);
  const int sw = gui::has_host() ? gui::host().screen_width() : 800;
  const int sh = gui::has_host() ? gui::host().screen_height() : 600;
  const int w = std::min(800, sw - 8);
  const int h = std::min(510, sh - 96);
  s->set_geometry(s->origin(), {w, h});
  s->canvas().set_geometry({5, 5}, {w - 20, h - 45});
  s->TBTOOLBARADD("&First", Symbol("FIRSTPAGE"), Usual("First Page"), Usual("BMPTBFIRST"));
  s->TBTOOLBARADD("P&rev Page", Symbol("PREVPAGE"), Usual("Previous Page"), Usual("BMPTBPREV"));
  s->TBTOOLBARADD("&Next Page", Symbol("NEXTPAGE"), Usual("Next Page"), Usual("BMPTBNEXT"));
  s->TBTOOLBARADD("&Last", Symbol("LASTPAGE"), Usual("Last Page"), Usual("BMPTBLAST"));
  s->TBTOOLBARADD("&Goto", Symbol("GOTOPAGE"), Usual("Go To Page No. "), Usual("BMPTBGOTO"));
  s->TBTOOLBARADD("&Print", Symbol("PRINT"), Usual("Print"), Usual("BMPTBPRINT"));
  s->TBTOOLBARADD("E-&Mail", Symbol("EMAILREP"), Usual("Mail"), Usual("BMPTBEMAIL"));
  s->TBTOOLBARADDGAP();
  s->TBTOOLBARADD("E&xit", Symbol("ENDWINDOW"), Usual("Close"), Usual("BMPTBEXIT"), {}, Usual(true));
  s->TBTOOLBARADD("&Print SetUp", Symbol("PRINTSETUP"), Usual("Page Layout"), Usual("BMPTBSETUP"));
  return s;
}

bool TBSCREEN::START() {
  plotter_->PRINTNEWPAGE = false;
  return BEGINDOC();
}

long TBSCREEN::current_page() const { return report() ? report()->drawn().OPAGE.CURRENTPAGENO() : 0; }
long TBSCREEN::total_pages() const { return report() ? report()->drawn().OPAGE.TOTALPAGE() : 0; }

void TBSCREEN::repaint() {
  TBWINREPORT* r = report();
  if (!r || destroyed()) return;
  DrawnPages& d = r->drawn();
  const long n = d.OPAGE.CURRENTPAGENO();
  set_caption(r->REPONAME + std::string(20, ' ') + " Page No." + std::to_string(n) + " Of " +
              std::to_string(d.OPAGE.TOTALPAGE()));
  gui::PageCanvas& c = canvas();
  c.begin_page(plotter_->RPAGEWIDTH, plotter_->RPAGEHEIGHT);
  d.PRINTPAGE(*plotter_, n);
  c.end_page();
}

void TBSCREEN::EXPOSE() { repaint(); }

void TBSCREEN::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  TBTOOLBARSHOW();
  repaint();
  TBDATAWINDOW::SHOW();
  canvas().scroll_to(0, 0);
}

bool TBSCREEN::go_to(long page) {
  const long total = total_pages();
  if (total < 1) return false;
  page = std::clamp(page, 1L, total);
  const long before = current_page();
  if (page == before) return false;
  report()->drawn().OPAGE.CURRENTPAGENO(page, report()->drawn());
  repaint();
  return true;
}

TBSCREEN& TBSCREEN::FIRSTPAGE() {
  if (current_page() > 1) go_to(1);
  return *this;
}

bool TBSCREEN::PREVPAGE() { return go_to(std::max(current_page() - 1, 1L)); }
bool TBSCREEN::NEXTPAGE() { return go_to(std::min(current_page() + 1, total_pages())); }

TBSCREEN& TBSCREEN::LASTPAGE() {
  if (current_page() < total_pages()) go_to(total_pages());
  return *this;
}

bool TBSCREEN::GOTOPAGE() {
  Ref<ui::INPUTBOX> box = ui::INPUTBOX::make(Ref<gui::Window>(this));
  const Usual v = box->SHOWMODAL("Enter Page No", rt::make_ref<data::NUMERICFS>(5), Usual(0L));
  const long n = v.is_number() ? static_cast<long>(v.as_long()) : 0;
  if (n == 0) return false;
  return go_to(n);
}

bool TBSCREEN::PRINT() {
  Ref<PRINTOPTWIN> w = PRINTOPTWIN::create(*this);
  if (w) w->SHOW();
  return true;
}

TBSCREEN& TBSCREEN::PRINTSETUP() {
  if (TBWINREPORT* r = report()) r->PRINTINGDEVICESETUP(nullptr);
  return *this;
}

bool TBSCREEN::EMAILREP() { return email_viewer_pages(*this); }

bool TBSCREEN::UPDATESCROLLPOS(long amount, bool vertical) {
  if (destroyed()) return false;
  gui::PageCanvas& c = canvas();
  const bool moved = vertical ? c.scroll_by(0, amount) : c.scroll_by(amount, 0);
  if (vertical && !moved) {
    if (amount < 0) {
      if (PREVPAGE()) c.scroll_by(0, 900);
    } else if (amount > 0) {
      if (NEXTPAGE()) c.scroll_by(0, -900);
    }
  }
  return moved;
}

void TBSCREEN::on_key_down(const gui::Event& e) {
  switch (e.key) {
    case gui::vk::LEFT: UPDATESCROLLPOS(-50, false); break;
    case gui::vk::UP: UPDATESCROLLPOS(-50, true); break;
    case gui::vk::PRIOR: UPDATESCROLLPOS(-400, true); break;
    case gui::vk::NEXT: UPDATESCROLLPOS(400, true); break;
    case gui::vk::HOME: FIRSTPAGE(); break;
    case gui::vk::END: LASTPAGE(); break;
    default: break;
  }
  if (!destroyed()) TBDATAWINDOW::on_key_down(e);
}

void TBSCREEN::on_key_up(const gui::Event& e) {
  switch (e.key) {
    case gui::vk::ESCAPE:
      DESTROY();
      return;
    case gui::vk::RIGHT: UPDATESCROLLPOS(50, false); break;
    case gui::vk::LEFT: UPDATESCROLLPOS(-50, false); break;
    case gui::vk::UP: UPDATESCROLLPOS(-50, true); break;
    case gui::vk::DOWN: UPDATESCROLLPOS(50, true); break;
    default: break;
  }
  if (!destroyed()) TBDATAWINDOW::on_key_up(e);
}

bool TBSCREEN::QUERYCLOSE() {
  if (closing_) return true;
  closing_ = true;
  DESTROY();
  return true;
}

void TBSCREEN::DESTROY() {
  Ref<gui::Window> keep(this);
  closing_ = true;
  Ref<rt::Object> r = report_;
  if (!destroyed()) TBDATAWINDOW::DESTROY();
  if (plotter_) plotter_->detach();
  if (TBWINREPORT* rep = static_cast<TBWINREPORT*>(r.get())) {
    DrawnPages& d = rep->drawn();
    d.OPRINTER.reset();
    d.OSCREEN.reset();
    if (d.viewer.get() == this) {
      d.viewer = {};
      rep->PREVIEWDESTROY();
    }
  }
  // A closed viewer lets its report go (the report may still name it as its
  // preview until the report itself goes).
  report_ = {};
}

}  // namespace quim::report
