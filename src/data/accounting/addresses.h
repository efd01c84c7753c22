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
  // station} and entries {code, selected, e-mail}, filled in place. The
  // server's order is kept.
  void fill_email_book(rt::Array& rows, rt::Array& selection);
  // The user ticks recipients of the filled book in the data-run pick list
  // (the entries' second element): false when the list was left. Without
  // a pick list installed nothing is ticked and the answer is true.
  bool pick_from_email_book(const rt::Array& rows, rt::Array& selection, std::string_view title = "Email Book");
};

}  // namespace quim::data::accounting
