// What the export-copy tables' declarations share: field rows, tags, the
// field specs whose width follows the global constants, and the key width
// of batch numbers.
//
// The settings are read each time a spec is made, so a field list built
// after a settings change carries the new widths. A setting that is missing
// (no global constants object, as in a tool or a test) counts as its value
// when the object is created: STQTYWIDTH 5, PDBOXWIDTH 3, STRATEWIDTH 8,
// PR3DECIMAL 2, DISCWIDTH 0, DISCTYPE "%", EDTDISCTYPE false, INVREMWIDTH 0,
// CARGOWIDTH 0, BHNOWIDTH 10, STOCKBASIS 1.
#pragma once

#include <initializer_list>
#include <string>

#include "data/fieldspec.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory::layout {

// A field row {symbol, column, spec, caption}; the column is the symbol's
// name unless given.
rt::Usual field(const char* name, rt::Ref<FIELDSPEC> spec, const std::string& caption);
rt::Usual field(const char* symbol, const std::string& column, rt::Ref<FIELDSPEC> spec, const std::string& caption);
template <class Spec>
rt::Usual field(const char* name, const std::string& caption) {
  return field(name, rt::Ref<FIELDSPEC>(rt::make_ref<Spec>()), caption);
}
template <class Spec>
rt::Ref<FIELDSPEC> spec() {
  return rt::Ref<FIELDSPEC>(rt::make_ref<Spec>());
}

// A tag {name, true, true, key, ""} (duplicates allowed, no FOR condition),
// with the key's evaluation block as sixth element when asked for.
rt::Usual tag(const char* name, const std::string& key, bool with_block);
// The one-entry index list {{bag, "", {tags}}}.
rt::Array index_list(const char* bag, std::initializer_list<rt::Usual> tags);

// ---- field specs whose width follows the settings -------------------------------

// N, 5 + extra when STQTYWIDTH is 5, else 7 + extra; 0 decimals.
rt::Ref<FIELDSPEC> qty_width(int extra = 0);
// N, PDBOXWIDTH (a whole number from 1 to 10; else 3), 0 decimals.
rt::Ref<FIELDSPEC> box_size();
// F, STRATEWIDTH and 2 decimals when PR3DECIMAL is 2, else one wider and 3.
rt::Ref<FIELDSPEC> rate_3dec();
// F, STRATEWIDTH + 2, 4 decimals.
rt::Ref<FIELDSPEC> rate_4dec();
// F, 2 x DISCWIDTH + 2 decimals, width 2 x DISCWIDTH + 6, one more when
// DISCTYPE occurs in "RW" or EDTDISCTYPE is true. DISCWIDTH counts from 0
// to 4 (else 0) so that the field stays one the driver can make.
rt::Ref<FIELDSPEC> st_discount();
// F, 6, 2.
rt::Ref<FIELDSPEC> st_disc_tpr();
// C, the larger of INVREMWIDTH and 10 (at most 254).
rt::Ref<FIELDSPEC> st_part();
// C, the larger of CARGOWIDTH and 10 (at most 254).
rt::Ref<FIELDSPEC> st_cargo();
// True when PR3DECIMAL asks for three decimals (any value but 2).
bool three_decimal_rates();
// INVREMPROMPT of the system constants: the user's name for the remark
// column of invoice lines ("Batch to Print" padded to 15 while unset).
std::string remark_caption();

// ---- key texts -----------------------------------------------------------------

// BHNOWIDTH as it goes into key text: the width the batch-number field
// spec uses, accepted only as a whole number from 1 to 30; anything else
// gives the built-in 10, so nothing but digits is ever written into a key.
int batch_key_width();
// True when STOCKBASIS is 1 (batches in order of expiry), else by stock date.
bool stock_basis_expiry();

}  // namespace quim::data::inventory::layout

// What every export-copy class declares.
#define QUIM_EXPORT_COPY(NAME)                                          \
 public:                                                                \
  static const rt::ClassInfo& klass();                                  \
  const rt::ClassInfo& class_info() const override { return klass(); } \
  rt::Array FIELDDESC() const override;                                 \
  rt::Array INDEXLIST() const override
