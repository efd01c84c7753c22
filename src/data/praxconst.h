// Storage of the accounting constants in the parameter table (see
// settings/praxparams.h for the rows and their promises).
//
// `RESPRAXCONST` brings the company's accounting constants into the global
// constants: from the older product's "WINPRAX.DBF" when the folder has it
// and no parameter table yet (the values are stored in the table first, and
// only then is the older file removed; a store that fails keeps it), else
// from the table; then the company-side copies of the seventeen shared
// constants are read. `SAVEPRAXCONST` stores the constants and their
// company-side copies. Loading writes nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"

namespace quim::data {

// What the accounting-constant store takes from the layers above.
struct PraxConstServices {
  // Applies the colour settings after a full load (the shell's colour
  // tables and system colours). Unset: nothing is applied.
  std::function<void()> apply_colours;
};
PraxConstServices& prax_const_services();

// Loads the stored constants into the global constants. A folder without a
// parameter table loads nothing (and creates nothing); every field then has
// its default.
bool GETPRAXPARAM();
// Stores rows (PRAXTABARRAY's; an empty array receives them first) and fills
// element 4 of each with the text stored before, or written. A missing table
// is created. False when the table could not be opened or a row could not be
// written (each such row is written to the error log).
bool UPDATEPRAXPARAMETERS(rt::Array& rows, bool update = true);
bool SAVEPRAXPARAM();
// Fills element 4 of the rows from the table without writing anything (the
// text of element 3 for a row the table lacks): what a page shows.
void READPRAXPARAMETERS(rt::Array& rows);
void RESPRAXCONST(std::string_view older_file = "WINPRAX.DBF");
bool SAVEPRAXCONST(bool save_rows = true);

// The company-side copies of the seventeen shared constants: read into the
// global constants (nothing written), and stored from them.
bool INITVXPRAXVAR();
bool SAVEVXPRAXVAR();

}  // namespace quim::data
