// The default packing slip for a given stationery: the no-argument
// CREATEPKFMT of generators.h writes the plain one; FORMAT::CREATEFMT passes
// the FMTLINEINO of the format's master row.
#pragma once

#include "report/formats/generators.h"

namespace quim::report::formats {

// stationery 0: plain paper (captions and box); any other value: pre-printed
// paper (blank rows where the paper carries the heading).
bool CREATEPKFMT(long stationery);

}  // namespace quim::report::formats
