// Re-linking of receipt bill lines to the ledger.
//
// A receipt's bill line (RCDTL2) points at the ledger line of the bill it
// settles by series, voucher number and item number (RD2BILLSR, RD2GLVHNO,
// RD2GLISNO = GLVTSERIES, GLVHNO, GLISNO). A bill brought forward (voucher
// number beginning with a blank) whose item number is blank or begins with
// a byte of 128 or above is broken. The repair finds the ledger line the
// row points at, then its sound twin: a line with a sound item number and
// the same series, date, account and reference voucher, the first of the
// same amount; failing that, the one line with those four values when there
// is exactly one (of several, none is chosen). The twin takes the damaged
// line's settled amount (GLLINKED), and the row points at the twin; both
// records change together or neither does. Rows with a blank item number
// still pointing nowhere are then marked (two bytes of 127 in RD2GLISNO),
// each under its lock, so that no later run picks them again; a row kept
// from its twin by another station's lock is left unmarked and named, for
// the next run.
#pragma once

#include "maintenance/repairs/repair_run.h"

namespace quim::maintenance::repairs {

// The repair; shows nothing. `marked` receives the rows marked.
RepairOutcome relink_receipt_bills(int* marked = nullptr);

// The main window's method after the import of pending bills: the repair,
// what it could not change noted in the log.
void UPDATERCDTL2();

}  // namespace quim::maintenance::repairs
