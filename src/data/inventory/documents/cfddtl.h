// The second product's order lines placed with suppliers through the
// order exchange: "C_FDDTL.DBF" in the company folder (no principal
// prefix). One row per product line of an order entry, with the
// supplier's and the buyer's product codes, the web order number, whether
// the line was ordered and supplied, and the purchase invoice that
// covered it (INVSR, INVSEQSR, INVSEQNO).
#pragma once

#include "data/dbfserver.h"

namespace quim::data::inventory {

class C_FDDTL final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // RATE x QTY1 of the current row, not rounded.
  double FDAMOUNT();
  // The supplier code, read and written as the party of the row.
  rt::Usual PARTYCD();
  rt::Usual PARTYCD(const rt::Usual& code);

  // When the change of structure brings INVSEQSR: the rows with an
  // invoice number take the default sales sub-series (DEFAULTSSR of the
  // system constants). Runs with the file held exclusively; false when it
  // cannot be had or a row is not written (named in the error log).
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // The product server the lines' users may attach; nothing here reads it.
  rt::Usual PD1MSTTBL;
};

}  // namespace quim::data::inventory
