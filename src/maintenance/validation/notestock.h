// The stock lines of every credit/debit note written again from its item
// lines: first the customers' notes (CRDRHDR / CRDRDTL), then the notes
// to suppliers with the returns (CR2HDR / CR2DTL). A note's old lines are
// reused in order, missing ones appended and surplus ones deleted.
//
// A note is changed whole or not at all: its header and every stock line
// it has are locked first; a note of which any record is held by another
// station keeps its lines and is journaled as skipped. A note whose series
// moves no stock is passed over.
#pragma once

#include "maintenance/validation/balvalid_run.h"

namespace quim::maintenance::validation {

struct NoteStockResult {
  int notes_rebuilt = 0;
  int notes_skipped = 0;
};

NoteStockResult repost_note_stock(JobContext& ctx);

}  // namespace quim::maintenance::validation
