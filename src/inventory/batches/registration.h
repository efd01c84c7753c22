// Batch, stock and credit/debit-note handling: the stock kind letters, the
// rates and dating of batches, and the dialogs of line entry.
#pragma once

namespace quim::inventory::batches {

// Registers the functions callable by name and the windows of this folder.
void register_batch_handling();

}  // namespace quim::inventory::batches
