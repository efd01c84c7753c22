// Small helpers the line-entry dialogs share: reading an entry field as a
// number and writing a number into one, and the fonts of their templates.
#pragma once

#include "platform/gui/window.h"

namespace quim::inventory::batches {

// The field's value as a number: a number as it is, a text read as one
// (blank or not a number: 0); 0 without a field.
double field_number(gui::Control* c);
void set_field_number(gui::Control* c, double value);

// "Microsoft Sans Serif" 8 points bold, and 9 points bold underlined.
const gui::Font& sans8_bold();
const gui::Font& sans9_bold_underlined();

}  // namespace quim::inventory::batches
