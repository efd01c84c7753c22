// The quantity, packing and rate columns of the inventory reports.
//
// A report that shows quantities in boxes and loose units adds a packing
// column first; each row assigns the packing column's value ({packing text,
// strip size, box size, case lot}) before the quantities and rates of that
// row, which read its box size:
//
//   pack = ADDPACKCOLUMN(...);  qty = ADDQTYCOLUMN(...);  rate = ADDRATECOLUMN(...);
//   pack->VALUE(Array{"10 TAB", 10, 20, 200});  qty->VALUE(45);  rate->VALUE(12.5);
//
// In box mode 45 units in boxes of 20 print "2-5", a rate per unit prints
// per box; with a box size of 1 (or no packing column) both print plainly.
#pragma once

#include <string>

#include "report/column.h"

namespace quim::invreport {

// The packing text of the row's product, and its strip size, box size and
// case lot for the quantity and rate columns of the same row.
class TBREPORTPACKCOL final : public report::TBREPORTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // {text, strip, box, case lot} sets the sizes; any other value sets them
  // to 1; nil leaves them.
  const rt::Usual& VALUE(const rt::Usual& value) override;
  using report::TBREPORTCOL::VALUE;
  // The packing with the strip size in front while the company works in
  // boxes, and the box size ("20x") in front in box mode.
  std::string TRANSFORM(const rt::Usual& value) override;

  long CASELOT = 0;
  long BOXSIZE = 0;
  long STRIPSIZE = 0;
  bool REPORTINBOX = false;
};

// A quantity in loose units, printed as boxes "-" loose units in box mode.
class TBREPORTQTYCOL final : public report::TBREPORTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string TRANSFORM(const rt::Usual& value) override;

  bool ZEROASDESH = false;
  bool REPORTINBOX = false;
  TBREPORTPACKCOL* PACKINGCOL = nullptr;  // the report owns its columns
  std::string BOXQTYPICT;
  std::string LOOSEQTYPICT;
  // Box counts that did not fit the box picture since the column was made.
  long overflows = 0;
};

// A rate, printed per box in box mode; a rate given as {rate, units}
// refers to that many units and prints per unit (or per box).
class TBREPORTRATECOL final : public report::TBREPORTCOL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  const rt::Usual& VALUE(const rt::Usual& value) override;
  using report::TBREPORTCOL::VALUE;
  std::string TRANSFORM(const rt::Usual& value) override;

  long BOXSIZE = 0;
  bool REPORTINBOX = false;
  TBREPORTPACKCOL* PACKINGCOL = nullptr;
};

// The text of a quantity column's value (the rule of TBREPORTQTYCOL, for
// callers without a column): `width` the field's length.
struct QuantityFormat {
  bool in_boxes = false;
  long box_size = 1;
  bool zero_as_dash = false;
  long width = 10;
  std::string box_picture;    // "99999" in box mode
  std::string loose_picture;  // the loose part's picture
};
// `overflow` is set when the box count did not fit its picture.
std::string format_quantity(const rt::Usual& value, const QuantityFormat& f, bool* overflow = nullptr);

// Makes the three column classes creatable by name (ADDCOLUMN makes them).
void register_column_classes();

}  // namespace quim::invreport
