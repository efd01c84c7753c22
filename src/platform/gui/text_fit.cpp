#include "platform/gui/text_fit.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/gui/dialog_template.h"

namespace quim::gui {

namespace {

// What a kind draws beside its text, in pixels.
int kind_allowance(ControlKind k) {
  switch (k) {
    case ControlKind::FixedText: return 2;
    case ControlKind::PushButton: return 8;       // the style's margin (6) and the frame (1) either side
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return 22;     // the box and its gap
    case ControlKind::GroupBox:
    case ControlKind::RadioGroup: return 16;      // the frame's corner before the title
    default: return -1;                            // shows no caption
  }
}

}  // namespace

std::string shown_text(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Font drawn_font(const Window& w, const Control& c) {
  if (c.font()) return *c.font();
  if (w.font()) return *w.font();
  return Font{};
}

int text_room(const Window& w, const Control& c) {
  const int allowance = kind_allowance(c.kind());
  if (allowance < 0) return 0;
  const std::string text = shown_text(c.caption());
  if (text.empty()) return 0;
  return text_extent(drawn_font(w, c), text).width + allowance;
}

bool caption_fits(const Window& w, const Control& c) { return caption_fits_in(c, drawn_font(w, c)); }

bool caption_fits_in(const Control& c, const Font& f) {
  const int allowance = kind_allowance(c.kind());
  if (allowance < 0) return true;
  const std::string text = shown_text(c.caption());
  if (text.empty()) return true;
  const int room = text_extent(f, text).width + allowance;
  const Dimension line = text_extent(f, text);
  // A group's title sits on its frame; only its width counts.
  const bool framed = c.kind() == ControlKind::GroupBox || c.kind() == ControlKind::RadioGroup;
  return room <= c.size().width && (framed || line.height <= c.size().height);
}

int widen_to_texts(Window& w) {
  struct Need {
    Control* c;
    int left, right, room;
  };
  std::vector<Need> needs;
  for (const auto& c : w.controls()) {
    const int room = text_room(w, *c);
    if (room > 0) needs.push_back({c.get(), c->origin().x, c->origin().x + c->size().width, room});
  }
  std::sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) { return a.right < b.right; });

  // Pixels added at each right edge that was too short; everything right
  // of that edge moves by as much.
  std::map<int, int> added;
  auto shift_before = [&](int x) {  // growth at edges left of x
    int s = 0;
    for (auto it = added.begin(); it != added.end() && it->first < x; ++it) s += it->second;
    return s;
  };
  auto shift_upto = [&](int x) {  // growth at edges left of x or at x
    int s = 0;
    for (auto it = added.begin(); it != added.end() && it->first <= x; ++it) s += it->second;
    return s;
  };
  for (const Need& n : needs) {
    const int have = (n.right + shift_before(n.right)) - (n.left + shift_upto(n.left));
    if (n.room > have) added[n.right] = std::max(added[n.right], n.room - have);
  }

  for (const auto& c : w.controls()) {
    const Point o = c->origin();
    const Dimension s = c->size();
    const int room = text_room(w, *c);
    const int right = o.x + s.width;
    // A text control ends where its own growth ends; its left edge is not
    // moved by its own growth even when it has no width.
    const int left = o.x + (room > 0 && s.width == 0 ? shift_before(o.x) : shift_upto(o.x));
    // Other controls keep their width: moving left edges alone keeps every
    // gap on a row, since the growth never shrinks going right.
    int width = room > 0 ? std::max(right + shift_upto(right) - left, room) : s.width;
    int height = s.height;
    if (width <= 0 || height <= 0) {
      const Dimension line = text_extent(drawn_font(w, *c), "X");
      if (width <= 0) width = std::max(1, line.height);
      if (height <= 0) height = std::max(1, line.height);
    }
    c->set_geometry(Point{left, o.y}, Dimension{width, height});
  }
  const int grown = shift_before(w.size().width + 1);
  if (grown > 0) w.set_geometry(w.origin(), Dimension{w.size().width + grown, w.size().height});
  return grown;
}

}  // namespace quim::gui
