// Fields of the global constants read and written by name.
//
// The global constants object is the application shell's; the layers below
// it reach its fields by name only. These are the one way to do that. A
// field reads as `fallback` (nil unless given) while no global constants
// object is installed or it has no field of that name, so code run before
// the start-up (or in a test without one) sees an unset setting.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::settings {

rt::Usual global_value(std::string_view name, rt::Usual fallback = {});
// The field as a logical: false unless it holds true.
bool global_logic(std::string_view name);
// The field as a whole number: 0 unless it holds a number.
long global_long(std::string_view name);
// The field as a date: `fallback` unless it holds a date.
rt::Date global_date(std::string_view name, rt::Date fallback = {});
// The field as text: empty unless it holds text.
std::string global_text(std::string_view name);

// Writes the field when the global constants have one of that name that may
// be assigned; otherwise nothing happens.
void set_global(std::string_view name, const rt::Usual& value);

}  // namespace quim::settings
