// The balances of the expiry/breakage batches (EXBATCH) rebuilt from the
// breakage lines of the stock table (series "B") and the expiry ("E") and
// breakage ("B") lines of the customers' notes (goods in) and of the notes
// to suppliers (goods out). A note line's quantity is its boxes and loose
// units in decimal boxes; its free part is that quantity shared out by the
// line's scheme, to one decimal.
#pragma once

#include "data/dbfserver.h"
#include "maintenance/validation/balvalid_run.h"

namespace quim::maintenance::validation {

struct ExpiryBalanceTables {
  data::DBFSERVER& products;    // PRODUCT
  data::DBFSERVER& ex_batches;  // EXBATCH
  data::DBFSERVER& stock;       // STOCK
};

struct ExpiryBalanceResult {
  int batches_written = 0;
};

// The quantity and free part a note line counts: {quantity, free}.
struct NoteCount {
  double quantity = 0, free = 0;
};
NoteCount note_line_count(double cdqty, double units_per_box, double base, double free);

// The note tables (CRDRDTL, CR2DTL) are opened here; a missing one counts
// nothing.
ExpiryBalanceResult validate_expiry_balances(const ExpiryBalanceTables& t, JobContext& ctx);

}  // namespace quim::maintenance::validation
