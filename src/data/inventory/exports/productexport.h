// The export copies of the product table (PDEXPORT) and of the stock lines
// (STEXPORT); see exportcopy.h for what an export copy is.
//
// PDEXPORT differs from the live product table in a few columns (narrower
// quantities and free quantities, no UPC columns) and has four tags only;
// STEXPORT has the stock table's 35 columns, and its first two keys put the
// series before the kind letter.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/exports/exportlayout.h"

namespace quim::data::inventory {

class PDEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(PDEXPORT);
};

class STEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(STEXPORT);
};

}  // namespace quim::data::inventory
