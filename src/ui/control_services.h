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
//   MENU:ISVISIBLE whether a menu holds an item of a command id
//
// The grid TBBROWSER, the array server BARRAYSERVER and QUESTIONBOX are
// made findable by name as well (their users build them in C++).
#pragma once

#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::ui {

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
