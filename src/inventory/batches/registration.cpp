#include "inventory/batches/registration.h"

#include "inventory/batches/autobatch.h"
#include "inventory/batches/batchlookup.h"
#include "inventory/batches/batchmargin.h"
#include "inventory/batches/batchrates.h"
#include "inventory/batches/newbatch.h"
#include "inventory/batches/notesummary.h"
#include "inventory/batches/stockdating.h"

namespace quim::inventory::batches {

void register_batch_handling() {
  register_batch_rate_functions();
  register_stock_dating();
  register_note_summary();
  register_batch_lookup_classes();
  register_new_batch_window();
  register_batch_margin_window();
  register_auto_batch_window();
}

}  // namespace quim::inventory::batches
