// The purchase challans of one principal company: "CHLNHDR.DBF", one row
// per challan (the supplier's challan number and date), and "CHLNDTL.DBF",
// one row per item line, with the purchase bill that took it over
// (LDPSERIES, LDPSEQNO) and the order it was adjusted against (LDOSERIES,
// LDOSSR, LDPOSEQNO, LDOISEQNO). Quantities are loose units with a box
// size per line.
#pragma once

#include <string>

#include "data/dbfserver.h"

namespace quim::data::inventory {

class CHLNHDR final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // After every change of structure: empty series and locations take the
  // defaults. Held exclusively; false when the file cannot be had or a row
  // is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class CHLNDTL final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // After a change of structure: when LDPSERIES is new, every line takes
  // the default series, the purchase series "P" when it has a bill number,
  // the default order sub-series when it has an order number but none, and
  // the default location when it has none; when LDLOCCODE is new, every
  // line's M.R.P. is taken from its batch (per box of the line's box size;
  // 0 for a batch not found). Held exclusively; false when the file cannot
  // be had or a row is not written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  std::string LDBOXLOOSEFLAG();  // "*" for a box size above 1, else " "
  std::string LDBOXLOOSECQTY();  // LDQTY as boxes and loose units, width 13
  std::string LDBOXLOOSEFQTY();  // LDFREEQTY likewise, 2 decimals
};

// The M.R.P. of a line of box size `line_box` from its batch's M.R.P. and
// box size and its product's box size: per unit when the line is kept per
// unit and the batch per box, per box when the line is kept per box and
// the batch per unit, else the batch's.
double line_mrp(double line_box, double batch_box, double batch_mrp, double product_box);

}  // namespace quim::data::inventory
