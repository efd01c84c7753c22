// Two tables of the company folder (no principal prefix):
//  - EXPMSG describes batches for a near-expiry message: the product's
//    code, name and packing, the batch, its box size, current quantity,
//    MRP and expiry date; batch, box, quantity and MRP widths follow the
//    settings;
//  - DOCEXPO holds exported document values, one value per row, by
//    document (series letter, number, item), transaction type, column and
//    field.
#pragma once

#include "data/dbfserver.h"

namespace quim::data::inventory {

class EXPMSG final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  // EX_PD: the product code, then the batch number right-aligned within
  // the batch width (BHNOWIDTH, checked as a whole number before it is
  // written into the key; an unusable setting gives the initial 10).
  rt::Array INDEXLIST() const override;
};

class DOCEXPO final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Rows of three: the fields carry no caption of their own.
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

}  // namespace quim::data::inventory
