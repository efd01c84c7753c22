#pragma once

// Small builders for the column arrays a list window hands its grid
// (ODCBROWSER->USEWITHFS(server, {}, {}, {}, columns)): one column is
// {caption, field symbol, width}.

#include <cstdint>

#include "platform/runtime/usual.h"

namespace quim::ui {

// A whole number as a value.
inline rt::Usual whole(long n) { return rt::Usual(static_cast<std::int64_t>(n)); }

// One grid column: its caption, the field it shows and its width in characters.
inline rt::Usual column(const char* caption, const char* field, long width) {
  return rt::Usual(rt::Array{rt::Usual(caption), rt::Usual(rt::Symbol(field)), whole(width)});
}

}  // namespace quim::ui
