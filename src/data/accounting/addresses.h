// The address, contact and statutory details of ledger accounts,
// "ACADDRES.DBF", one row per account.
//
//   ACADD_SR  ACISNO            an account's row
//   ACADD_NM  UPPER(ACPERSON)   by contact person; the e-mail book's order
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

class ACADDRES final : public DBFSERVER {
  QUIM_TABLE_CLASS(ACADDRES);

  // The e-mail book: every address kept for accounts (by contact person),
  // sales representatives and salespersons, as rows {name, e-mail, code,
  // station} and entries {code, selected, e-mail}. With `show` the user
  // ticks recipients in the data-run pick list: false when the list was
  // left or is empty ("No Item Exist"). The server's order is kept.
  bool LOADEMAILBOOK(rt::Array& rows, rt::Array& selection, bool show = true, std::string_view title = "Email Book");
};

}  // namespace quim::data::accounting
