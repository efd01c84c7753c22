// The block writers of the default credit/debit-note format (CREATECNFMT):
// each appends one block, or a group of blocks, to FMTARRAY through
// FWRITEFMTARR and answers true. The note code is "t" (return to supplier),
// "m" (replacement note) or anything else (credit/debit note, as "o").
//
// The stationery of the format being created is read from
// FormatBeingCreated: CREATEFMT stands on the format's master row and hands
// its FMTLINEINO to the generators for their run.
#pragma once

#include "platform/runtime/usual.h"

namespace quim::report::formats {

// The stationery of the format being created (FMTLINEINO of its master row:
// 0 plain paper, any other value pre-printed) for the scope; the previous
// one comes back at its end. Without one the generators lay out plain paper.
class FormatBeingCreated {
 public:
  explicit FormatBeingCreated(long stationery);
  ~FormatBeingCreated();
  FormatBeingCreated(const FormatBeingCreated&) = delete;
  FormatBeingCreated& operator=(const FormatBeingCreated&) = delete;

  static long stationery();
  static bool pre_printed() { return stationery() != 0; }

 private:
  long previous_;
};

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
