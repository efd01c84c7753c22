// The format array the default-format generators write into: {{block name,
// {{line number, text}, ...}}, ...}, held in the private memory variable
// FMTARRAY while a generator runs.
#pragma once

#include <string_view>

#include "platform/runtime/memvar.h"
#include "platform/runtime/usual.h"

namespace quim::report::formats {

// Declares FMTARRAY as an empty array for the scope; array() gives its value
// at any time (the generators' lines so far).
class FmtArrayScope {
 public:
  FmtArrayScope();
  FmtArrayScope(const FmtArrayScope&) = delete;
  FmtArrayScope& operator=(const FmtArrayScope&) = delete;
  rt::Array array() const;

 private:
  rt::memvar::PrivateFrame frame_;
};

// FWRITEFMTARR: appends a line to the block of FMTARRAY whose name matches
// (trimmed, any case; a new block otherwise), or continues the block's last
// line when that ends with ";" CR LF. Raises the run-time error of a missing
// variable when no FMTARRAY is in scope.
void FWRITEFMTARR(std::string_view block, std::string_view text);

}  // namespace quim::report::formats
