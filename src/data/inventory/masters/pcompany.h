// The principal list "PCOMPANY.DBF" of a company folder: one row per
// principal company (maker) whose goods the stockist distributes. The
// one-character code PCCODE of the current principal is the file-name
// prefix of every table kept per principal; a code "1" (or a blank one)
// gives no prefix.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class PCOMPANY final : public DBFSERVER {
  QUIM_TABLE_CLASS(PCOMPANY);
};

}  // namespace quim::data::inventory
