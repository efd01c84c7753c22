// The VAT input-credit entries of a company, "VATSUM.DBF": credits (on
// capital goods, brought forward, on the opening stock) claimed in equal
// monthly parts over a span of months.
//
//   VS_DT    VSDATE                   by entry date
//   VS_FRDT  VSTYPE+DTOS(VSDATEFROM)  a type's entries by their first month
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

class VATSUM final : public DBFSERVER {
  QUIM_TABLE_CLASS(VATSUM);

  // The adjustable span: VSDATEFROM, "-", VSDATEUPTO in the date format in
  // force.
  std::string VSDATERNG();
  // Carries the entries still being adjusted after the date into another
  // year's table: the target loses its entries dated on or before the date,
  // then receives every entry of this table dated after it or whose span
  // ends after it. This table is not changed. False when a row could not be
  // written (it is named in the error log).
  bool TRANSFERDATATONEWTBL(DBFSERVER& target, rt::Date date);
};

}  // namespace quim::data::accounting
