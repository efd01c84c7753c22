// The stock locations (godowns) of a company and the document series known
// at each location: one file each for the whole company. A location's name
// is read by seeking its code under LC_CD; a code the table lacks leaves it
// past its end, where the name reads as blanks.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class LOCATION final : public DBFSERVER {
  QUIM_TABLE_CLASS(LOCATION);
};

class SERIES final : public DBFSERVER {
  QUIM_TABLE_CLASS(SERIES);
};

}  // namespace quim::data::inventory
