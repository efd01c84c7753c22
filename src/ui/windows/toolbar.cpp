// The data window's toolbar row: flat text push buttons along the bottom
// edge, named by symbol, each running the window's method of its name.
#include <algorithm>

#include "platform/gui/text_fit.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
constexpr std::uint32_t BS_FLAT = 0x00008000u;

const Symbol& sym_plain() {
  static const Symbol s("TBPUSHBUTTON");
  return s;
}
const Symbol& sym_novalidation() {
  static const Symbol s("TBPUSHBUTTONNOVALIDATION");
  return s;
}
const Symbol& sym_cancel() {
  static const Symbol s("TBCANCEL");
  return s;
}
}  // namespace

ToolbarButton::ToolbarButton(Symbol name, std::string_view caption, Symbol button_class)
    : Control(gui::ControlKind::PushButton, name.name(), caption), button_class_(button_class) {}

bool ToolbarButton::runs_on_press() const { return button_class_ == sym_novalidation(); }

const rt::ClassInfo& ToolbarButton::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBTOOLBARBUTTON", &Control::klass())
          .access("TOOLTIPTEXT", [](rt::Object& o) { return Usual(static_cast<ToolbarButton&>(o).tooltip()); })
          .access("ID", [](rt::Object& o) { return Usual(static_cast<ToolbarButton&>(o).control_id()); })
          .access("IMAGE", [](rt::Object& o) { return static_cast<ToolbarButton&>(o).image(); })
          .access("BUTTONCLASS", [](rt::Object& o) { return Usual(static_cast<ToolbarButton&>(o).button_class()); });
  return c;
}

bool TBDATAWINDOW::TBTOOLBARADD(std::string_view caption, Symbol name, const Usual& tooltip,
                                const Usual& image, const Usual& tab_stop, const Usual& kind) {
  (void)image;  // the buttons show their captions
  const std::string tip = tooltip.is_string() ? tooltip.str() : std::string(caption);
  const bool stop = tab_stop.is_logic() ? tab_stop.as_logic() : true;
  Symbol cls = sym_plain();
  if (kind.is_logic())
    cls = kind.as_logic() ? sym_novalidation() : sym_plain();
  else if (kind.is_symbol() && !kind.as_symbol().empty())
    cls = kind.as_symbol();

  auto b = rt::make_ref<ToolbarButton>(name, caption, cls);
  const int entries = static_cast<int>(ATBBUTTONS.size());
  b->set_geometry(Point{entries * static_cast<int>(TBTBWIDTH) + 1, 0},
                  Dimension{static_cast<int>(TBTBWIDTH), static_cast<int>(TBTBHEIGHT)});
  b->style_ = WS_CHILD | BS_FLAT | (stop ? WS_TABSTOP : 0u);
  if (TBTBHEIGHT == 0 && name == sym_cancel()) {
    // No row: Cancel stays reachable as a small close mark in the corner.
    b->set_caption("");
    Ref<BITMAP> mark = make_bitmap(Symbol("BMPTBZORIN"));
    if (mark) b->image_ = Usual(Ref<rt::Object>(mark.get()));
    b->set_bitmap("BMPTBZORIN");  // what a renderer draws
  }
  b->set_tooltip(tip);
  b->help_context_ = tip;
  b->set_tab_stop(stop);
  // Created hidden; the layout shows it.
  b->set_visible(false);
  // The model keeps one control per name: a second live button of a name
  // already on the window stays off it (every lookup finds the first anyway).
  if (!control(name)) add_control(b);
  ATBBUTTONS.push_back(b);
  ATBACTIVE.push_back(true);
  ++NTBBUTTONS;
  return true;
}

bool TBDATAWINDOW::TBTOOLBARADDGAP() {
  ++NTBGAPS;
  ATBBUTTONS.emplace_back();
  ATBACTIVE.push_back(false);
  return true;
}

int TBDATAWINDOW::button_width(const ToolbarButton& b, int width) const {
  return std::max(width, gui::text_room(*this, b));
}

int TBDATAWINDOW::toolbar_row_width() const {
  const int w = static_cast<int>(TBTBWIDTH);
  int buttons = 0;
  for (const auto& e : ATBBUTTONS)
    if (e) buttons += button_width(*e, w);
  return buttons + 60 + static_cast<int>(NTBGAPS) * static_cast<int>(TBTBGAPSIZE);
}

bool TBDATAWINDOW::TBTOOLBARSHOW() {
  const int n = static_cast<int>(NTBBUTTONS);
  if (n == 0) return true;
  const int g = static_cast<int>(NTBGAPS);
  const int w = static_cast<int>(TBTBWIDTH);
  const int h = static_cast<int>(TBTBHEIGHT);
  const int p = static_cast<int>(TBTBGAPSIZE);

  int b = 0;
  int x = 0;
  if (h != 0) {
    // A caption longer than the row's width widens its own button (and the
    // window, to hold the row); the other buttons keep the row's width.
    const int needed = toolbar_row_width();
    if (size().width < needed) set_geometry(origin(), Dimension{needed, size().height});
    const int width = size().width;
    b = std::min(w, (width - 60 - g * p) / n);
    int buttons = 0;
    for (const auto& e : ATBBUTTONS)
      if (e) buttons += button_width(*e, b);
    // Centred, shifted 10 pixels to the left, never before the left edge.
    x = std::max((width - g * p - buttons) / 2 - 10, 0);
  }
  const Dimension win = size();
  for (auto& e : ATBBUTTONS) {
    if (!e) {
      x += p;
      continue;
    }
    if (h == 0 && e->name() == sym_cancel()) {
      e->set_geometry(Point{win.width - 20, win.height - 20}, Dimension{14, 14});
      e->set_visible(true);
    } else {
      const int bw = h != 0 ? button_width(*e, b) : 0;
      e->set_geometry(Point{x, 2}, Dimension{bw, h});
      // Without a row the other buttons have no size and stay out of sight.
      e->set_visible(h != 0);
      x += bw + 1;
    }
  }
  return true;
}

bool TBDATAWINDOW::TBTOOLBARDESTROY() {
  for (auto& e : ATBBUTTONS) {
    if (!e) continue;
    e->set_visible(false);
    if (e->owner() == this) {
      std::erase_if(ACONTROLSNONDATA, [&](const Ref<Control>& c) { return c.get() == e.get(); });
      remove_control(*e);
    }
  }
  ATBBUTTONS.clear();
  ATBACTIVE.clear();
  NTBBUTTONS = 0;
  NTBGAPS = 0;
  return true;
}

namespace {
template <class V>
std::ptrdiff_t find_button(const V& buttons, Symbol name) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] && buttons[i]->name() == name) return static_cast<std::ptrdiff_t>(i);
  return -1;
}
}  // namespace

bool TBDATAWINDOW::TBTOOLBARENABLE(Symbol name) {
  const auto i = find_button(ATBBUTTONS, name);
  if (i < 0) return false;
  ATBBUTTONS[static_cast<std::size_t>(i)]->set_enabled(true);
  ATBACTIVE[static_cast<std::size_t>(i)] = true;
  return true;
}

bool TBDATAWINDOW::TBTOOLBARDISABLE(Symbol name) {
  const auto i = find_button(ATBBUTTONS, name);
  if (i < 0) return false;
  ATBBUTTONS[static_cast<std::size_t>(i)]->set_enabled(false);
  ATBACTIVE[static_cast<std::size_t>(i)] = false;
  return true;
}

bool TBDATAWINDOW::TBTOOLBARISACTIVE(Symbol name) const {
  const auto i = find_button(ATBBUTTONS, name);
  return i >= 0 && ATBACTIVE[static_cast<std::size_t>(i)];
}

bool TBDATAWINDOW::TBTOOLBARSETFOCUS(Symbol name) {
  const auto i = find_button(ATBBUTTONS, name);
  if (i < 0) return false;
  ToolbarButton* b = ATBBUTTONS[static_cast<std::size_t>(i)].get();
  if (ATBACTIVE[static_cast<std::size_t>(i)] && b->owner() == this) set_focus(b);
  return true;
}

std::string TBDATAWINDOW::TBTOOLBARCAPTION(Symbol name) const {
  const auto i = find_button(ATBBUTTONS, name);
  return i < 0 ? std::string() : ATBBUTTONS[static_cast<std::size_t>(i)]->caption();
}

ToolbarButton* TBDATAWINDOW::TBTOOLBARCONTROL(Symbol name) const {
  const auto i = find_button(ATBBUTTONS, name);
  return i < 0 ? nullptr : ATBBUTTONS[static_cast<std::size_t>(i)].get();
}

namespace {
Usual picture(const char* cls) {
  Ref<BITMAP> b = make_bitmap(Symbol(cls));
  return b ? Usual(Ref<rt::Object>(b.get())) : Usual();
}
}  // namespace

bool TBDATAWINDOW::ADDMISSINGTB() {
  TBTOOLBARADDGAP();
  TBTOOLBARADD("CtrlF", Symbol("KEYMISSINGNO"), Usual("Ctrl+F => Missing Entry Nos."), picture("NCTRLF"),
               Usual(true), Usual(sym_plain()));
  TBTOOLBARADD("ShiftF", Symbol("KEYDUPLICATENO"), Usual("Shift+F => Duplicate Entry Nos."), Usual(),
               Usual(true), Usual(sym_plain()));
  return true;
}

bool TBDATAWINDOW::ADDTRANSQRYTB(std::string_view prefix) {
  const std::string p(prefix);
  TBTOOLBARADD("Alt+F9", Symbol("KEYALTF9"), Usual(p + "(Current Year) "), picture("NF9"), Usual(true),
               Usual(sym_plain()));
  TBTOOLBARADD("Ctrl+F9", Symbol("KEYCTRLF9"), Usual(p + "(Privious Year)"), picture("NCTRLF9"), Usual(true),
               Usual(sym_plain()));
  TBTOOLBARADD("Shift+F9", Symbol("KEYSHIFTF9"), Usual(p + "(Selected Year)"), picture("NSHIFTF9"), Usual(true),
               Usual(sym_plain()));
  return true;
}

void TBDATAWINDOW::press(Control& c) {
  Ref<Window> keep(this);
  Ref<Control> hold(&c);
  mouse_down(&c, 1, 1);
  if (!destroyed() && c.owner() == this) click(c);
  if (auto* b = dynamic_cast<ToolbarButton*>(&c)) b->ran_on_press_ = false;
}

}  // namespace quim::ui
