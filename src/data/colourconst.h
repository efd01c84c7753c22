// The company's colour scheme: sixteen colours of the global constants,
// kept in the company folder's "WINCOLOR.DBF" (a memory-variable file of
// sixteen colour texts MCONST1 to MCONST16, nine digits each: red, green
// and blue as three digits).
//
// A folder without the file, or a file written before the later colours
// existed, gives those colours the scheme's defaults. A damaged file leaves
// the colours as the defaults and is reported to the error log.
#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/usual.h"
#include "util/winsize.h"

namespace quim::data {

struct ColourSetting {
  std::string_view caption;       // as the colour page shows it
  std::string_view field;         // the field of the global constants
  std::string_view default_field;  // its DEF twin; empty for none
  int variable;                   // n of MCONSTn in the file
  util::Color fallback;           // the scheme's default
  int system_index;               // the desktop colour offered by "system settings"; -1: none
};

// The sixteen, in the order of the colour page's rows.
std::span<const ColourSetting> colour_settings();

void RESCOLORCONST(std::string_view file = "WINCOLOR.DBF");
// False when the file could not be written (said in the error log).
bool SAVECOLORCONST();

// A colour field of the global constants as red, green and blue, and a new
// colour object of that value put into a field.
util::Color colour_field(std::string_view field);
void set_colour_field(std::string_view field, const util::Color& c);

}  // namespace quim::data
