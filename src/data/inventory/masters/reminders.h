// Reminders (REMIND, one per company folder), message lines per document
// series (MSGINFO) and stored report queries (QUIMREP), both kept per
// principal.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/masters/masterdesc.h"

namespace quim::data::inventory {

class REMIND final : public DBFSERVER {
  QUIM_TABLE_CLASS(REMIND);
  // The row's customer and supplier names from CUSTTBL and SUPTBL (open, in
  // code order, assigned by the user of this object); blank when a table is
  // unassigned or the code is not there.
  std::string RECUSTNAME();
  std::string RESUPNAME();
  // After a rebuild from the layout whose INVNO held 7 characters: the
  // first character of every invoice number is doubled (A001234 becomes
  // AA001234).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  rt::Ref<DBFSERVER> CUSTTBL;
  rt::Ref<DBFSERVER> SUPTBL;
};

class MSGINFO final : public PDBFSERVER {
  QUIM_TABLE_CLASS(MSGINFO);
};

class QUIMREP final : public PDBFSERVER {
  QUIM_TABLE_CLASS(QUIMREP);
};

}  // namespace quim::data::inventory
