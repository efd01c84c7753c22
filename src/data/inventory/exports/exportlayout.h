// What the export-copy tables' declarations share besides the field and
// tag rows of common.h: the remark caption and the batch order. The columns whose
// width follows the settings take the inventory field types (fieldtypes.h),
// made fresh each time a field list is built.
//
// A setting that is missing (no global constants object, as in a tool or a
// test) counts as its value when the object is created: BHNOWIDTH 10,
// STOCKBASIS 1.
#pragma once

#include <initializer_list>
#include <string>

#include "data/fieldspec.h"
#include "data/inventory/common.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory::layout {

// A new field spec of a type, with its arguments (QTYWIDTHFS's extra width).
template <class Spec, class... Args>
rt::Ref<FIELDSPEC> spec(Args... args) {
  return rt::Ref<FIELDSPEC>(rt::make_ref<Spec>(args...));
}

// ---- captions that follow the settings ----------------------------------------

// INVREMPROMPT of the system constants: the user's name for the remark
// column of invoice lines ("Batch to Print" padded to 15 while unset).
std::string remark_caption();

// ---- key texts -----------------------------------------------------------------

// True when STOCKBASIS is 1 (batches in order of expiry), else by stock date.
bool stock_basis_expiry();

}  // namespace quim::data::inventory::layout

