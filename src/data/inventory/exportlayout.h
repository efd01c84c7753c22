// What the export-copy tables' declarations share: field rows, tags, the
// remark caption and the batch order. The columns whose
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
// A new field spec of a type, with its arguments (QTYWIDTHFS's extra width).
template <class Spec, class... Args>
rt::Ref<FIELDSPEC> spec(Args... args) {
  return rt::Ref<FIELDSPEC>(rt::make_ref<Spec>(args...));
}

// A tag {name, true, true, key, ""} (duplicates allowed, no FOR condition),
// with the key's evaluation block as sixth element when asked for.
rt::Usual tag(const char* name, const std::string& key, bool with_block);
// The one-entry index list {{bag, "", {tags}}}.
rt::Array index_list(const char* bag, std::initializer_list<rt::Usual> tags);

// ---- captions that follow the settings ----------------------------------------

// INVREMPROMPT of the system constants: the user's name for the remark
// column of invoice lines ("Batch to Print" padded to 15 while unset).
std::string remark_caption();

// ---- key texts -----------------------------------------------------------------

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
