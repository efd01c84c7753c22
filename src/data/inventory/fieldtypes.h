// The field types of quantities, box sizes, rates, discounts and line
// remarks in the inventory tables.
//
// The stockist chooses in the settings how many digits a quantity, a rate or
// a discount gets and how wide the remark and extra columns are. Most types
// here read those settings when an instance is built and keep what they
// read; a table builds a fresh field list each time it is created, checked
// or opened, so a changed setting reaches each table at its next check.
//
//   type          type  width                                   decimals
//   BOXSIZEFS     N     PDBOXWIDTH                              0
//   QTYWIDTHFS(n) N     5 + n when STQTYWIDTH is 5, else 7 + n  0
//   RATEFS4DEC    F     STRATEWIDTH + 2                         4
//   STCARGOFS     C     max(CARGOWIDTH, 10), at most 254
//   STDISCOUNTFS  F     2 DISCWIDTH + 6, + 7 for "R"/"W" types  2 DISCWIDTH + 2
//   STDISCTPRFS   F     6                                       2
//   STPARTFS      C     max(INVREMWIDTH, 10), at most 254; caption INVREMPROMPT
//   RATEFS9       F     max(9, STRATEWIDTH)                     2
//   RATEFS3DEC    F     STRATEWIDTH, or + 1 with 3 rate decimals 2 or 3 (PR3DECIMAL)
//   MDLESSFS      F     3 + DISCWIDTH of the system constants   that DISCWIDTH
//   QTYFS(w,d)    N/F   w (7)                                   d (0)
//   FRQTYFS(w,d)  N/F   w (8)                                   d (2)
//   EFREEQTYFS    F     8                                       2
//   ELOOSEQTYFS   N     STQTYWIDTH of the system constants      0
//   EBOXQTYFS     N     that STQTYWIDTH - 1                     0
//
// Settings are those of the global constants (data::global_setting) except
// where the system constants are named. A setting that is missing or not a
// whole number in its range counts as its initial value (STQTYWIDTH 5,
// PDBOXWIDTH 3, STRATEWIDTH 8, DISCWIDTH 0, CARGOWIDTH and INVREMWIDTH 0,
// PR3DECIMAL 2); any STQTYWIDTH but 5 is the wider quantity and any
// PR3DECIMAL but 2 the three-decimal rate; the rate width is read as RATEFS
// reads it; and no type is ever narrower than one position, so a bad
// setting can never make a table file that cannot hold a value. An empty
// DISCTYPE is not a rate-wise discount type.
#pragma once

#include "data/fieldspec.h"

namespace quim::data::inventory {

#define QUIM_INVENTORY_FIELD_TYPE(NAME, BASE)                            \
  class NAME final : public BASE {                                       \
   public:                                                               \
    NAME();                                                              \
    static const rt::ClassInfo& klass();                                 \
    const rt::ClassInfo& class_info() const override { return klass(); } \
  }

QUIM_INVENTORY_FIELD_TYPE(BOXSIZEFS, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(RATEFS4DEC, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(STCARGOFS, CFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(STDISCOUNTFS, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(STDISCTPRFS, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(STPARTFS, CFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(RATEFS9, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(RATEFS3DEC, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(MDLESSFS, NFIELDSPEC);
// NUMERIC8_2 under another name.
QUIM_INVENTORY_FIELD_TYPE(EFREEQTYFS, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(ELOOSEQTYFS, NFIELDSPEC);
QUIM_INVENTORY_FIELD_TYPE(EBOXQTYFS, NFIELDSPEC);

#undef QUIM_INVENTORY_FIELD_TYPE

// A quantity column: 5 or 7 positions by STQTYWIDTH, plus an extra width.
class QTYWIDTHFS final : public NFIELDSPEC {
 public:
  explicit QTYWIDTHFS(long extra = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// Report quantity columns of a given width and decimals ("F" with
// decimals, "N" without).
class QTYFS final : public NFIELDSPEC {
 public:
  explicit QTYFS(long width = 7, long decimals = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class FRQTYFS final : public NFIELDSPEC {
 public:
  explicit FRQTYFS(long width = 8, long decimals = 2);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// True when PR3DECIMAL asks for three rate decimals (any value but 2).
bool three_decimal_rates();

// True when the global DISCTYPE is a rate-wise type ("R", "W") or the type
// may be chosen per line (EDTDISCTYPE).
bool rate_wise_discount();

// Registers every type for creation by name (QTYWIDTHFS, QTYFS and FRQTYFS
// with their default arguments). Idempotent.
void register_inventory_field_types();

}  // namespace quim::data::inventory
