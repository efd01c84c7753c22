// Repair of references to brought-forward ledger lines: a bill link (LINK)
// or a cheque's bill row (PDCDTL) that still names a brought-forward line
// by its old line number (empty, or from code 128) is moved to the
// converted line of the same series, date, account, reference number and
// amount (the first with another amount when none has the same), which takes
// over the old line's linked total.
//
// Promises:
//  - The matching order is this run's own, kept in memory: nothing is added
//    to the ledger's shared index.
//  - Every row written is locked first; a row that cannot be had is left as
//    it was and counted in `locked`.
//  - A reference without a match is left unchanged (except for the pass over
//    empty line numbers), so a second run finds it again.
#pragma once

#include <string>
#include <vector>

namespace quim::accounting::datatransfer {

struct LinkRepair {
  long moved = 0;        // references moved to a converted line
  long numbered = 0;     // empty line numbers given the brought-forward one
  long locked = 0;       // rows left because they could not be locked
  std::string failure;   // a table could not be opened
};

// The bill side of the links.
LinkRepair UPDATELINK();
// The bills of the cheques' rows; `number_empty` runs the empty-line pass.
LinkRepair UPDATEPDC(bool number_empty = true);

}  // namespace quim::accounting::datatransfer
