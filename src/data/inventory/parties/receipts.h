// The collection receipts and bank letters of a company (no principal
// prefix): "RCHDR.DBF", one row per receipt entry; "RCDTL1.DBF", one row
// per receipt of an entry (series, number, category, party, amounts,
// cheque); "RCDTL2.DBF", one row per bill a receipt settles (the bill and
// the ledger line it was posted on); "BANKLET.DBF", one row per bank
// letter.
//
// A receipt's category "O" names a ledger account as its party, any other
// a customer; only categories "B" and "S" have bill lines.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class RCHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(RCHDR);
};

class RCDTL1 final : public DBFSERVER {
  QUIM_TABLE_CLASS(RCDTL1);

  double AMTCREDIT();    // received less interest plus rebate
  double CRAMTTOAC();    // the same amount
  std::string RCPTNO();  // series, "-", number as six digits
};

class RCDTL2 final : public DBFSERVER {
  QUIM_TABLE_CLASS(RCDTL2);

  // Bill series, "-", bill number as six digits; the voucher number in its
  // place when the bill number is 0.
  std::string BILLNO();

  // After a change of structure from a two-character bill series: a series
  // listed in TRANSERIES doubles its second letter (TR: TRR), else one
  // listed in TRANRETSR takes "A" (RT: RTA). Held exclusively; false when
  // the file cannot be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class BANKLET final : public DBFSERVER {
  QUIM_TABLE_CLASS(BANKLET);
};

// The three-character bill series of a two-character one: `series` (trimmed)
// followed by "\" in `sales_series` gives the second letter doubled, else
// in `return_series` gives "A" added; anything else is unchanged (empty).
std::string widened_bill_series(std::string_view series, std::string_view sales_series,
                                std::string_view return_series);

}  // namespace quim::data::inventory
