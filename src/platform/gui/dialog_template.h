// Dialog templates: a window stated once as data (its size in dialog units,
// its font, and every control with class, name, text, rectangle and style)
// from which the window and its controls are built.
//
// Rectangles are those of a dialog resource: origin at the top-left corner
// of the client area, y downward, in dialog units of the template's font. A
// horizontal dialog unit is a quarter of the font's average character width,
// a vertical one an eighth of its height, as the host measures them, so a
// window is as dense as its template lays it out in whatever face draws it.
// The model's own coordinates (pixels from the lower-left corner, y upward)
// are worked out here, once; nothing else converts.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/gui/units.h"
#include "platform/gui/window.h"

namespace quim::gui {

// Styles a template gives a control.
namespace tpl {
inline constexpr unsigned Masked = 1u << 0;        // a password entry: typed text is not shown
inline constexpr unsigned UpperCase = 1u << 1;     // typed letters become capitals
inline constexpr unsigned ReadOnly = 1u << 2;      // shown, not typed into
inline constexpr unsigned Hidden = 1u << 3;        // not visible until the program shows it
inline constexpr unsigned Disabled = 1u << 4;      // visible, greyed
inline constexpr unsigned NoTabStop = 1u << 5;     // Tab passes it by
inline constexpr unsigned DefaultButton = 1u << 6; // a default push button: Enter presses it
}  // namespace tpl

// One control of a template.
struct ControlTemplate {
  std::string_view klass;    // the program's control class ("TBSINGLELINEEDIT", "TBPUSHBUTTON", ...)
  std::string_view name;     // the control's name
  std::string_view caption;  // its text: a button's or fixed text's caption, a group's title
  TopLeftRect rect;          // dialog units from the top-left corner
  unsigned styles = 0;       // tpl:: bits
  int text_limit = 0;        // most characters typed; 0: no limit
  int focus_select = -1;     // how the text is selected on entry; -1: the control's default
  const Font* font = nullptr;  // own font; null: the template's
  // A fixed text placed left of the control, on its row (edits' labels):
  // its text, its name and its font (null: the template's).
  std::string_view label = {};
  std::string_view label_name = {};
  const Font* label_font = nullptr;
  // The hyperlabel's caption (status and help text); empty: the label's
  // text, else the caption.
  std::string_view description = {};
};

// A whole window.
struct DialogTemplate {
  std::string_view name;     // the resource name
  int width = 0;             // dialog units
  int height = 0;
  Font font;                 // "MS Shell Dlg" 8 unless the template says otherwise
  std::string_view caption;  // empty: none
  std::span<const ControlTemplate> controls;
};

// Pixels per dialog unit of one font.
class DialogUnits {
 public:
  // From the font's average character width and height in pixels.
  explicit DialogUnits(Dimension base) : base_(base) {}
  int x(int du) const;
  int y(int du) const;
  Dimension size(int width_du, int height_du) const { return {x(width_du), y(height_du)}; }
  // A template rectangle as the model's origin and size inside a canvas
  // `canvas_height` pixels high.
  std::pair<Point, Dimension> place(const TopLeftRect& du, int canvas_height) const;
  Dimension base() const { return base_; }

 private:
  Dimension base_;
};

// The dialog units of `f` as the installed host measures the font; without
// a host, those of the fixed 8-point dialog font (6 by 13 pixels a
// character) scaled to the font's size.
DialogUnits dialog_units(const Font& f);
// The width and height in pixels of one line of `text` in `f`, measured
// the same way.
Dimension text_extent(const Font& f, std::string_view text);

// Makes the control a template entry asks for; null when the class is not
// known. The maker sets what only the program's classes know (field specs,
// text limits, focus selection); the builder sets the rest.
using ControlMaker = std::function<rt::Ref<Control>(const ControlTemplate&)>;

// Builds `w` from `t`: its font, caption and size (the origin is left for
// the window's placement), then each control in template order, a label
// before the control it names. Throws std::invalid_argument naming the
// template and control when the maker knows no such class. Returns the
// conversion used, for the window's own later arithmetic.
DialogUnits build_from_template(Window& w, const DialogTemplate& t, const ControlMaker& make);

// Where a label left of a control goes, in dialog units: from 2 units
// after the right edge of the nearest control to its left on the same row
// (or 4 units from the window's left edge) to 1 unit before the control, on
// the control's row.
TopLeftRect label_rect(const DialogTemplate& t, const ControlTemplate& c);

}  // namespace quim::gui
