// The block writers of the default credit/debit-note format (CREATECNFMT):
// each appends one block, or a group of blocks, to FMTARRAY through
// FWRITEFMTARR and answers true. The note code is "t" (return to supplier),
// "m" (replacement note) or anything else (credit/debit note, as "o").
//
// The stationery of the format being created is read from gen_context.h
// (generated_stationery).
#pragma once

#include "platform/runtime/usual.h"

namespace quim::report::formats {

bool WRITEFIRSTLINE(const rt::Usual& code);
bool WRITECNHEADER(const rt::Usual& code);
bool WRITERECDHEADER(const rt::Usual& code);
bool WRITERECDFOOTER(const rt::Usual& code);
bool WRITEREPLHEADER(const rt::Usual& code);
bool WRITECNFOOTER(const rt::Usual& code);
bool WRITECNFOOTNOTE(const rt::Usual& code);
bool WRITEREPLFOOTER(const rt::Usual& code);
bool WRITECNLINE(const rt::Usual& code);
bool WRITEDETAIL(const rt::Usual& code);

}  // namespace quim::report::formats
