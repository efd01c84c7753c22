// Resequencing of the bar-code numbers of a principal's product batches.
//
// Every batch (BATCH, in product and batch order BH_PB) gets a fresh bar
// code (LOTNO), counting up from the first bar code of the settings
// (FIRSTLOTNO), and the stock lines of the batch (STOCK lines with its
// product code and batch number) carry the same number (STLOTNO). A batch
// and its stock lines change together: when one of them is held by another
// station the batch keeps its number, and so do its lines, but its number
// is used up all the same, so a second run gives every batch the number it
// would have had. Stock lines of a batch that has no batch record keep
// theirs.
#pragma once

#include "maintenance/repairs/repair_run.h"
#include "platform/gui/window.h"

namespace quim::maintenance::repairs {

// The repair itself, without a question: numbers from `first`.
RepairOutcome resequence_barcodes(double first);

// The main window's command: the maintenance password, the company held
// alone, the question "Are You Sure To Resequence Barcode?", the run and
// "Completed". True.
bool RESEQUENCEBARCODE(gui::Window& shell);

}  // namespace quim::maintenance::repairs
