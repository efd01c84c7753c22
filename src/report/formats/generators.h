// The default-format generators: each writes the lines of one document
// type's built-in layout into FMTARRAY through FWRITEFMTARR (fmtarray.h) and
// is run by FORMAT::CREATEFMT inside an FmtArrayScope. A generator that has
// nothing to write leaves the array empty (and answers false).
#pragma once

#include "platform/runtime/usual.h"

namespace quim::report::formats {

// Receipt ("RC"), VAT summary ("VS"; argument: its variable list), cheque
// ("CH") and stock-location transfer ("LC").
bool CREATERCFMT();
bool CREATEVSFMT(const rt::Usual& variables);
bool CREATECHQUEFMT();
bool CREATESTKLOCFMT();
// Sales invoice ("SI"), kind "S" (second kind of sale) or "O" (transfer out).
bool CREATESIFMT(const rt::Usual& kind);
// Scheme circular ("SH") and reminder letter ("RL").
bool CREATEFMTSCH();
bool CREATEREMLETFMT();
// Cash memo ("SI", first kind of sale).
bool CREATECMFMT();
// Credit/debit note ("SR": kind "o" note, "m" replacement note) and return
// to supplier ("PR": kind "t").
bool CREATECNFMT(const rt::Usual& kind);
// Order form ("OF").
bool CREATEFMTORD();
// Packing slip ("PK").
bool CREATEPKFMT();
// Purchase invoice ("PI"), kind "P" purchase or "I" transfer in.
bool CREATEPRFMT(const rt::Usual& kind);

}  // namespace quim::report::formats
