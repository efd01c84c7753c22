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
};

}  // namespace quim::data::accounting
