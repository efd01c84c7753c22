#include "ui/controls/richedit.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/host.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

RichTextPrinting& rich_text_printing() {
  static RichTextPrinting p;
  return p;
}

namespace {
using Args = std::span<const Usual>;
long mul_div(long a, long b, long c) {
  return c == 0 ? 0 : static_cast<long>(std::lround(static_cast<double>(a) * b / c));
}
}  // namespace

// ---- RICHEDIT20 ------------------------------------------------------------------

RICHEDIT20::RICHEDIT20(std::string_view name) : TEXTCONTROL(gui::ControlKind::RichEdit, name) {
  store_value(Usual(""));
}

const rt::ClassInfo& RICHEDIT20::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("RICHEDIT20", &TEXTCONTROL::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<RICHEDIT20>("RICHEDIT20")); })
          .method("UNDO", [](rt::Object& o, Args) { return Usual(static_cast<RICHEDIT20&>(o).UNDO()); })
          .method("REDO",
                  [](rt::Object& o, Args) {
                    static_cast<RICHEDIT20&>(o).REDO();
                    return Usual();
                  })
          .method("GETREDONAME", [](rt::Object& o, Args) { return Usual(static_cast<RICHEDIT20&>(o).GETREDONAME()); })
          .access("ISAUTOURL", [](rt::Object& o) { return Usual(static_cast<RICHEDIT20&>(o).ISAUTOURL()); })
          .assign("URLSET", [](rt::Object& o, const Usual& v) { static_cast<RICHEDIT20&>(o).URLSET(v.as_logic()); });
  return c;
}

void RICHEDIT20::take_typed_text(std::string_view text) {
  undo_.push_back(value());
  redo_.clear();
  TEXTCONTROL::take_typed_text(text);
}

long RICHEDIT20::UNDO() {
  if (undo_.empty()) return 0;
  redo_.push_back(value());
  store_value(undo_.back());
  undo_.pop_back();
  return 1;
}

void RICHEDIT20::REDO() {
  if (redo_.empty()) return;
  undo_.push_back(value());
  store_value(redo_.back());
  redo_.pop_back();
}

// ---- TBRICHEDIT --------------------------------------------------------------------

TBRICHEDIT::TBRICHEDIT(std::string_view name) : TEXTCONTROL(gui::ControlKind::RichEdit, name) {
  store_value(Usual(""));
}

const rt::ClassInfo& TBRICHEDIT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBRICHEDIT", &TEXTCONTROL::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBRICHEDIT>("TBRICHEDIT")); })
          .assign("TOPMARGIN", [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).TOPMARGIN(v.as_double()); })
          .assign("LEFTMARGIN", [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).LEFTMARGIN(v.as_double()); })
          .assign("BOTTOMMARGIN",
                  [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).BOTTOMMARGIN(v.as_double()); })
          .assign("RIGHTMARGIN",
                  [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).RIGHTMARGIN(v.as_double()); })
          .ivar(
              "PRINTPAGENO", [](rt::Object& o) { return Usual(static_cast<TBRICHEDIT&>(o).PRINTPAGENO); },
              [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).PRINTPAGENO = v.as_logic(); })
          .ivar(
              "BACKGROUNDCOLOR", [](rt::Object& o) { return static_cast<TBRICHEDIT&>(o).BACKGROUNDCOLOR(); },
              [](rt::Object& o, const Usual& v) { static_cast<TBRICHEDIT&>(o).BACKGROUNDCOLOR(v); })
          .method("PRINTWITHMARGIN", [](rt::Object& o, Args a) {
            std::string printer;
            if (!a.empty() && a[0].is_string()) printer = a[0].str();
            if (!a.empty() && a[0].is_object() && a[0].as_object()->has_access(Symbol("DEVICE")))
              printer = a[0].as_object()->get(Symbol("DEVICE")).str();
            std::optional<std::pair<long, long>> range;
            if (a.size() > 1 && a[1].is_array() && a[1].as_array().size() >= 2)
              range = std::pair<long, long>{static_cast<long>(a[1].as_array()[1].as_long()),
                                            static_cast<long>(a[1].as_array()[2].as_long())};
            return Usual(static_cast<TBRICHEDIT&>(o).PRINTWITHMARGIN(printer, range));
          });
  return c;
}

long TBRICHEDIT::MMTOTWIPS(double mm) { return static_cast<long>(mm * 1440.0 / 25.4); }

namespace {
std::uint32_t margin_of(double mm) { return static_cast<std::uint32_t>(std::max(1L, TBRICHEDIT::MMTOTWIPS(mm))); }
}  // namespace

TBRICHEDIT& TBRICHEDIT::TOPMARGIN(double mm) {
  TOP = margin_of(mm);
  return *this;
}
TBRICHEDIT& TBRICHEDIT::LEFTMARGIN(double mm) {
  left_margin = margin_of(mm);
  return *this;
}
TBRICHEDIT& TBRICHEDIT::BOTTOMMARGIN(double mm) {
  BOTTOM = margin_of(mm);
  return *this;
}
TBRICHEDIT& TBRICHEDIT::RIGHTMARGIN(double mm) {
  right_margin = margin_of(mm);
  return *this;
}

TwipRect TBRICHEDIT::print_rect(long w, long h) const {
  TwipRect r{0, 0, w, h};
  if (TOP) r.top = TOP;
  if (left_margin) r.left = left_margin;
  if (BOTTOM)
    r.bottom = h - BOTTOM;
  else if (h > 4320)
    r.bottom = h - 1440;
  if (right_margin)
    r.right = w - right_margin;
  else if (w > 3600)
    r.right = w - 1080;
  return r;
}

bool TBRICHEDIT::__PRINTPAGENO(RichPrintDevice& dev, int page) {
  if (PRINTPAGENO) dev.text_out(0, 0, "Page No: " + std::to_string(page));
  return true;
}

bool TBRICHEDIT::PRINTWITHMARGIN(const std::string& printer, std::optional<std::pair<long, long>> range) {
  RichTextPrinting& p = rich_text_printing();
  if (!p.layout || !p.open_printer) return false;
  std::string device = printer;
  if (device.empty()) {
    if (!gui::has_host()) return false;
    const std::optional<gui::PrintChoice> got = gui::host().print_dialog(owner(), gui::PrintChoice{});
    if (!got) return false;
    device = got->printer;
  }
  std::unique_ptr<RichPrintDevice> dev = p.open_printer(device);
  if (!dev) return false;

  const long page_w = mul_div(dev->physical_width(), 1440, dev->pixels_per_inch_x());
  const long page_h = mul_div(dev->physical_height(), 1440, dev->pixels_per_inch_y());
  const TwipRect page{0, 0, page_w, page_h};
  const TwipRect rect = print_rect(page_w, page_h);
  const std::string text = value().is_string() ? value().str() : TEXTVALUE();
  long first = range ? range->first - 1 : 0;
  long last = range ? range->second - 1 : -1;
  // A range ends the printing at its last character; the whole text runs
  // to its length (plus the closing paragraph mark the engine counts).
  const long length = range ? range->second : static_cast<long>(text.size()) + 2;
  int page_no = 0;

  if (!dev->start_doc("TBRICHEDIT") || !dev->start_page()) {
    p.layout->release();
    return false;
  }
  const bool banding = dev->banding();
  if (banding && !p.layout->set_target_device(*dev, page_w)) return false;
  while (first < length) {
    ++page_no;
    __PRINTPAGENO(*dev, page_no);
    const long next = p.layout->format_range(*dev, text, rect, page, first, last, !banding);
    if (banding && !p.layout->display_band(*dev, rect)) {
      p.layout->release();
      return false;
    }
    // A page that takes nothing would never end the document.
    if (next <= first) break;
    first = next;
    if (first < length) {
      dev->end_page();
      dev->start_page();
    }
  }
  p.layout->release();
  dev->end_page();
  dev->end_doc();
  return true;
}

void register_rich_edit_classes() {
  rt::register_class(RICHEDIT20::klass());
  rt::register_class(TBRICHEDIT::klass());
}

}  // namespace quim::ui
