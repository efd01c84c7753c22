// The value side of a field write: what a value becomes when it is written to
// a field with a given spec, or why it may not be written at all.
//
// The table server's FIELDPUT calls fit_value() before it touches the record
// and writes `value` only when `written` is true; otherwise it shows
// invalid_value_text() with the field's remark and leaves the record as it
// was. The spec's status is clear again when fit_value() returns.
//
// By the field spec's type code:
//   "N"  the value is rounded half away from zero to the field spec's decimals (a
//        whole number comes back as a whole number), then the field spec's
//        validations run on it: it must fit the width, and its range. 12.6
//        into a field spec of width 3 without decimals writes 13.
//   "F"  the value is written as given (the column holds it rounded to its
//        decimals); one that does not fit the width and decimals is refused.
//   "C"  text cut or padded with blanks to the width (`cut` tells that more
//        than trailing blanks went).
//   "M"  text as it is.
//   "D"  a date (the empty date included).
//   "L"  a logical.
// A value of another kind than the field's (a text into a number, nil into
// anything), a number that is not finite, or a field spec of an unknown type code
// is refused; nothing is ever cut or rounded into a different number.
#pragma once

#include <string>
#include <string_view>

#include "data/fieldspec.h"

namespace quim::data {

struct FitResult {
  bool written = false;  // true: write `value`
  rt::Usual value;       // what to write; when refused, what FIELDPUT hands back
  std::string reason;    // when refused: why, for the log or a caller that explains
  bool cut = false;      // a text lost characters other than trailing blanks to the width
};

FitResult fit_value(FIELDSPEC& spec, const rt::Usual& value);

// "Invalid Value in " + the field's name, trimmed, + " Field".
std::string invalid_value_text(std::string_view field_name);

}  // namespace quim::data
