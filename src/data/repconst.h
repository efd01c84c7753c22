// Storage of the report constants (settings/repparams.h): the company's
// rows in the parameter table and the user's own copy.
//
// `RESVXREPCONST` loads the company's rows (reading only; a constant the
// company never stored takes its starting value), then the current user's
// copy of the texts and flags of the system constants, and writes that
// copy back. `UPDATEREPPARAMETERS` looks rows up and appends the missing
// ones, storing every row with the write flag; `READREPPARAMETERS` only
// looks them up, for a window that shows them.
#pragma once

#include "platform/runtime/usual.h"

namespace quim::data {

bool RESVXREPCONST();
// An empty array receives all report rows first. False when the table could
// not be opened or a row could not be written (each named in the error log).
bool UPDATEREPPARAMETERS(rt::Array& rows, bool update = false);
void READREPPARAMETERS(rt::Array& rows);
bool SAVEVXREPCONST();

}  // namespace quim::data
