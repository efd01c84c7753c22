// The supplier-invoice lines received through the order exchange and
// confirmed by the user: "INV_DTL.DBF" in the company folder (no
// principal prefix). One row per invoice line: the document and challan,
// the supplier's and the buyer's codes of the product, quantities, rates,
// discounts and schemes, the line's taxes, and whether it was verified.
#pragma once

#include "data/dbfserver.h"

namespace quim::data::inventory {

class INV_DTL final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

}  // namespace quim::data::inventory
