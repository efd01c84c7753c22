#include "inventory/batches/registration.h"

#include "inventory/batches/batchrates.h"
#include "inventory/batches/freescheme.h"
#include "inventory/batches/lotrate.h"
#include "inventory/batches/notesummary.h"
#include "inventory/batches/stockdating.h"
#include "inventory/batches/stockqrydetail.h"
#include "inventory/batches/stocktransfer.h"

namespace quim::inventory::batches {

void register_batch_handling() {
  register_batch_rate_functions();
  register_stock_dating();
  register_note_summary();
  register_free_scheme_window();
  register_lot_rate_window();
  register_stock_transfer_window();
  register_stock_query_detail();
}

}  // namespace quim::inventory::batches
