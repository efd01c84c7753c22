// The change log of product and batch stock and price data, LOG, kept per
// principal and without an index: who changed what, when, and the old and
// new values side by side.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class LOG final : public PDBFSERVER {
  QUIM_TABLE_CLASS(LOG);
};

}  // namespace quim::data::inventory
