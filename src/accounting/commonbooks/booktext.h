// What the common day book and the cash and bank book share: the settings
// they read by name, the day names of their headings and the word wrap of
// the narrations printed under their entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::commonbooks {

// The cash book's series, with its trailing blank.
inline constexpr const char* kCashBookSeries = "CB ";

// CASH of the global constants padded to 7 ("CASH" when it is not set).
std::string book_cash_code();
// EPSILON of the global constants (0.01 when it is not set).
// PRINTVNO of the global constants: series and number instead of the
// reference number.
bool book_print_vno();
// PRINTERCOL of the global constants (80 when it is not set).
long book_printer_columns();

// "Sunday" .. "Saturday"; empty for an empty date.
std::string weekday_name(rt::Date day);
// The first six characters of the date in words: "Apr  7".
std::string short_day(rt::Date day);

// The text broken at blanks into lines of at most `width` characters (a
// word longer than the width is cut), each line trimmed on the right;
// empty for a blank text.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width);

}  // namespace quim::accounting::commonbooks
