// Services every control, list and menu offers by name, beyond what the
// window model itself answers, so that windows built at run time and stored
// call-backs reach them the same way as the program's own controls:
//
//   FILLUSING      fills a combo box or list box from an array (texts,
//                  one-element arrays, or {shown text, value} pairs) or from
//                  a table server and two fields
//   ADDITEM, CLEAR, ITEMCOUNT, CURRENTITEMNO
//                  items of a combo box or list box (CURRENTITEMNO 1-based,
//                  0 when nothing is chosen; with an argument it chooses)
//   SHOW, HIDE     show or hide a control
//   ORIGIN, SIZE   a control's or window's place and size, as POINT (X, Y)
//                  and DIMENSION (WIDTH, HEIGHT) objects; with an argument
//                  (such an object or an {x, y} / {width, height} array)
//                  they move or resize it
//   TEXTCOLOR, BACKGROUND
//                  a control's own text and background colour (a colour
//                  object with RED, GREEN, BLUE or a number holding red in
//                  its low byte; nil goes back to the usual colours)
//   TEXTLIMIT      the most characters the user may type into an edit or
//                  combo box (0: no limit)
//   MENU:ISVISIBLE whether a menu holds an item of a command id
//
// The grid TBBROWSER, the array server BARRAYSERVER and QUESTIONBOX are
// made findable by name as well (their users build them in C++).
#pragma once

#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

// A place (X, Y) and a size (WIDTH, HEIGHT) in pixels, created by name as
// POINT and DIMENSION.
class POINT : public rt::Object {
 public:
  explicit POINT(gui::Point p = {}) : p_(p) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  gui::Point point() const { return p_; }
  void set_point(gui::Point p) { p_ = p; }

 private:
  gui::Point p_;
};

class DIMENSION : public rt::Object {
 public:
  explicit DIMENSION(gui::Dimension d = {}) : d_(d) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  gui::Dimension dimension() const { return d_; }
  void set_dimension(gui::Dimension d) { d_ = d; }

 private:
  gui::Dimension d_;
};

// A POINT or an {x, y} array; a DIMENSION or a {width, height} array. Any
// other value raises std::invalid_argument naming `what`.
gui::Point point_of(const rt::Usual& v, const char* what);
gui::Dimension dimension_of(const rt::Usual& v, const char* what);

// The by-name readings and settings of a control's geometry and colours,
// shared by the control classes that offer them as properties.
rt::Usual control_origin(const gui::Control& c);
void set_control_origin(gui::Control& c, const rt::Usual& v);
rt::Usual control_size(const gui::Control& c);
void set_control_size(gui::Control& c, const rt::Usual& v);
rt::Usual control_text_colour(const gui::Control& c);
void set_control_text_colour(gui::Control& c, const rt::Usual& v);
rt::Usual control_background(const gui::Control& c);
void set_control_background(gui::Control& c, const rt::Usual& v);

// Fills a combo box or list box. `source` is an array of items or a table
// server; with a server, `text_field` and `value_field` name the fields of
// each record (read from the top, in the server's order and filter). A
// value that one of the new items carries stays chosen; otherwise nothing
// is chosen. True when the control holds an item afterwards.
bool fill_using(gui::Control& c, const rt::Usual& source, const rt::Usual& text_field = {},
                const rt::Usual& value_field = {});
// Adds one item before the 1-based position (nil or 0: at the end).
void add_item_at(gui::Control& c, const rt::Usual& text, const rt::Usual& position, const rt::Usual& value);
// The chosen item, 1-based; 0 when none is.
long current_item_no(const gui::Control& c);
// Chooses the n-th item (1-based); anything out of range chooses none.
void set_current_item_no(gui::Control& c, long n);

// Adds the services above to the control and menu classes; safe to call
// more than once.
void register_control_services();

}  // namespace quim::ui
