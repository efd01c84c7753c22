// User-defined report layouts: a header row per layout (REPOHDR) and a row
// per column (REPODTL), one pair per company folder. The header's index is
// "REPOHDR.CDX", named after its table like every other index.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class REPOHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(REPOHDR);
};

class REPODTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(REPODTL);
};

}  // namespace quim::data::inventory
