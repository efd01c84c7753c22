#include "inventory/batches/registration.h"

#include "inventory/batches/autobatch.h"
#include "inventory/batches/batchlookup.h"
#include "inventory/batches/batchmargin.h"
#include "inventory/batches/batchrates.h"
#include "inventory/batches/freescheme.h"
#include "inventory/batches/lotrate.h"
#include "inventory/batches/newbatch.h"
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
  register_batch_lookup_classes();
  register_new_batch_window();
  register_batch_margin_window();
  register_auto_batch_window();
}

}  // namespace quim::inventory::batches
