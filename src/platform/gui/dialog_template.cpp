#include "platform/gui/dialog_template.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/gui/host.h"

namespace quim::gui {

namespace {

// a * num / den rounded half away from zero.
int mul_div(int a, int num, int den) {
  if (den <= 0) return 0;
  const long long p = static_cast<long long>(a) * num;
  const long long half = den / 2;
  return static_cast<int>(p >= 0 ? (p + half) / den : -((-p + half) / den));
}

bool same_row(const TopLeftRect& a, const TopLeftRect& b) {
  return a.top < b.top + b.height && b.top < a.top + a.height;
}

// The height of one line of label text, in dialog units.
constexpr int kLabelHeight = 8;
constexpr int kLabelGap = 1;     // between a label and its control
constexpr int kLeftMargin = 4;   // a row's first label from the window's edge
constexpr int kAfterControl = 2; // a label from the control before it

}  // namespace

int DialogUnits::x(int du) const { return mul_div(du, base_.width, 4); }
int DialogUnits::y(int du) const { return mul_div(du, base_.height, 8); }

std::pair<Point, Dimension> DialogUnits::place(const TopLeftRect& du, int canvas_height) const {
  const int left = x(du.left);
  const int top = y(du.top);
  // Right and bottom edges convert on their own, so that neighbours that
  // touch in the template touch on the screen.
  const Dimension size{x(du.left + du.width) - left, y(du.top + du.height) - top};
  return {Point{left, canvas_height - top - size.height}, size};
}

DialogUnits dialog_units(const Font& f) {
  if (has_host()) return DialogUnits(host().font_base_units(f));
  return DialogUnits(Host::fixed_base_units(f));
}

Dimension text_extent(const Font& f, std::string_view text) {
  if (has_host()) return host().text_extent(f, text);
  return Host::fixed_text_extent(f, text);
}

TopLeftRect label_rect(const DialogTemplate& t, const ControlTemplate& c) {
  int left = kLeftMargin;
  for (const ControlTemplate& o : t.controls) {
    if (&o == &c || !same_row(o.rect, c.rect)) continue;
    const int right = o.rect.left + o.rect.width;
    if (right <= c.rect.left) left = std::max(left, right + kAfterControl);
  }
  const int height = std::min(kLabelHeight, std::max(1, c.rect.height));
  const int top = c.rect.top + (c.rect.height - height) / 2;
  const int width = std::max(1, c.rect.left - kLabelGap - left);
  return TopLeftRect{left, top, width, height};
}

namespace {

// "&Show" read as "Show"; "&&" stands for one "&".
std::string without_mnemonic(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

DialogUnits build_from_template(Window& w, const DialogTemplate& t, const ControlMaker& make) {
  const DialogUnits u = dialog_units(t.font);
  const Dimension size = u.size(t.width, t.height);
  w.set_font(t.font);
  if (!t.caption.empty()) w.set_caption(t.caption);
  w.set_geometry(w.origin(), size);
  for (const ControlTemplate& ct : t.controls) {
    if (!ct.label.empty()) {
      auto label = rt::make_ref<Control>(ControlKind::FixedText, ct.label_name, ct.label);
      if (ct.label_font) label->set_font(*ct.label_font);
      const auto [o, s] = u.place(label_rect(t, ct), size.height);
      label->set_geometry(o, s);
      label->set_description(ct.label);
      if (ct.styles & tpl::Hidden) label->set_visible(false);
      w.add_control(label);
    }
    rt::Ref<Control> c = make ? make(ct) : rt::Ref<Control>();
    if (!c)
      throw std::invalid_argument("dialog template \"" + std::string(t.name) + "\": control \"" +
                                  std::string(ct.name) + "\" of unknown class \"" + std::string(ct.klass) + "\"");
    if (!ct.caption.empty()) c->set_caption(ct.caption);
    const auto [o, s] = u.place(ct.rect, size.height);
    c->set_geometry(o, s);
    if (ct.font) c->set_font(*ct.font);
    if (ct.styles & tpl::Masked) c->set_password(true);
    if (ct.styles & tpl::UpperCase) c->set_upper_case(true);
    if (ct.styles & tpl::Hidden) c->set_visible(false);
    if (ct.styles & tpl::Disabled) c->set_enabled(false);
    if (ct.styles & tpl::NoTabStop) c->set_tab_stop(false);
    if (ct.styles & tpl::DefaultButton) c->set_default_button(true);
    // A description taken from a caption is the caption as read: without
    // the mark of its shortcut letter ("&Show" says "Show").
    std::string description(!ct.description.empty() ? ct.description : !ct.label.empty() ? ct.label : ct.caption);
    if (ct.description.empty() && ct.label.empty()) description = without_mnemonic(description);
    if (c->description().empty()) c->set_description(description);
    w.add_control(c);
  }
  return u;
}

}  // namespace quim::gui
