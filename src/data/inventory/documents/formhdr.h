// The statutory declaration forms received and issued (FORMHDR, one row per
// form) and the invoices each form covers (FORMDTL). One file each for the
// company.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrecords.h"

namespace quim::data::inventory {

class FORMHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(FORMHDR);

  // The form's party (40): the customer of that code in CUSTTBL, else the
  // supplier in SUPPLIERTBL, whatever the transaction type; blanks when
  // neither lent table has it.
  std::string FHPARTYNAME() const;

  LentTable CUSTTBL;
  LentTable SUPPLIERTBL;
};

class FORMDTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(FORMDTL);
};

}  // namespace quim::data::inventory
