// Field-force masters: the stockist's salespersons (SPMAS) and their daily
// results (HLSPMAS), one per company folder; the principal's
// representatives (MSR), managers (DM), shares of customers' sales (MS) and
// product targets (MP), kept per principal.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class SPMAS final : public DBFSERVER {
  QUIM_TABLE_CLASS(SPMAS);
};

class HLSPMAS final : public DBFSERVER {
  QUIM_TABLE_CLASS(HLSPMAS);
};

class MSR final : public PDBFSERVER {
  QUIM_TABLE_CLASS(MSR);
};

class DM final : public PDBFSERVER {
  QUIM_TABLE_CLASS(DM);
};

class MS final : public PDBFSERVER {
  QUIM_TABLE_CLASS(MS);
  // The row's customer name from CUSTTBL and representative name from
  // MSRTBL (open, in code order, assigned by the user of this object);
  // blank when a table is unassigned or the code is not there.
  std::string MSCUNAME();
  std::string MSMRNAME();

  rt::Ref<DBFSERVER> CUSTTBL;
  rt::Ref<DBFSERVER> MSRTBL;
};

class MP final : public PDBFSERVER {
  QUIM_TABLE_CLASS(MP);
};

}  // namespace quim::data::inventory
