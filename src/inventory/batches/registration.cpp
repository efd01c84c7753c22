#include "inventory/batches/registration.h"

#include "inventory/batches/batchrates.h"
#include "inventory/batches/notesummary.h"
#include "inventory/batches/stockdating.h"

namespace quim::inventory::batches {

void register_batch_handling() {
  register_batch_rate_functions();
  register_stock_dating();
  register_note_summary();
}

}  // namespace quim::inventory::batches
