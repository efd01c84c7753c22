// What the inventory table classes share: field and tag rows, tables opened
// beside another (same folder, same principal prefix), the private
// temporary order of a migration, and the box-and-loose quantity text.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

// What every table class declares: its class, its fields and its tags.
// Leaves the class body in its public part.
#define QUIM_TABLE_CLASS(NAME)                                          \
 public:                                                                \
  static const rt::ClassInfo& klass();                                  \
  const rt::ClassInfo& class_info() const override { return klass(); } \
  rt::Array FIELDDESC() const override;                                 \
  rt::Array INDEXLIST() const override

namespace quim::data::inventory {

// A FIELDDESC row {symbol, name, spec, caption}; the symbol is the name.
rt::Usual field_row(const char* name, rt::Ref<FIELDSPEC> spec, std::string_view caption);
// A FIELDDESC row whose symbol differs from the stored name.
rt::Usual field_row(const char* symbol, std::string_view name, rt::Ref<FIELDSPEC> spec, std::string_view caption);
// A FIELDDESC row with a new spec of the type.
template <class Spec>
rt::Usual field_row(const char* name, std::string_view caption) {
  return field_row(name, rt::Ref<FIELDSPEC>(rt::make_ref<Spec>()), caption);
}
// An INDEXLIST tag row {name, true, true, key, FOR, block of the key}:
// duplicates allowed.
rt::Usual tag_row(const char* name, std::string_view key, std::string_view for_text = "");
// A tag row of five elements: no block.
rt::Usual plain_tag_row(const char* name, std::string_view key);
// The INDEXLIST of one index file: {{file, "", {tags}}}.
rt::Array index_file(const char* file, std::initializer_list<rt::Usual> tags);

// A table of the owner's folder and principal prefix, opened through the
// framework: by its table class when one of that name is registered, else
// by its file name with its own compound index. Empty, and nothing
// created, when the file is missing or cannot be opened (another station
// holds it exclusively, a damaged header).
rt::Ref<DBFSERVER> open_beside(const DBFSERVER& owner, std::string_view name, bool shared = true);

// The file of a table beside the owner, found case-blind; empty when there
// is none.
std::string file_beside(const DBFSERVER& owner, std::string_view name);

// An order built for one run in an index file of its own, beside the table
// under a name no other run uses; the order and its file go when the guard
// goes, on every way out. The table's own index is never touched.
class TemporaryOrder {
 public:
  TemporaryOrder(DBFSERVER& server, const char* tag, const char* key);
  ~TemporaryOrder();
  TemporaryOrder(const TemporaryOrder&) = delete;
  TemporaryOrder& operator=(const TemporaryOrder&) = delete;
  // True when the order was built and is selected.
  bool ok() const { return ok_; }
  const std::string& file() const { return file_; }

 private:
  DBFSERVER& server_;
  std::string tag_;
  std::string file_;
  bool ok_ = false;
};

// Box sizes, sales and purchases in boxes (SALESINBOX or PURCHINBOX of the
// system constants).
bool in_box_units();

// The quantity as text of `width` positions (an even width grows by one):
// the plain quantity while neither box setting is on, else whole boxes,
// "+" and the loose units (a box size of 1 or less: 0 boxes and the whole
// quantity loose). `decimals` are those of the loose part.
std::string GETBOXLOOSEQTY(double quantity, double box_size, int decimals = 0, int width = 13);

// The text of a Usual as stored text; empty for anything but a string.
std::string text_of(const rt::Usual& v);
double number_of(const rt::Usual& v);
bool logic_of(const rt::Usual& v);

// Does an old structure (rows {name, type, width, decimals}) have a field of
// that name (compared trimmed and upper case)?
bool has_old_field(const rt::Usual& old_structure, std::string_view name);

// Writes one row: takes the current record's lock (unless `lock` is
// false: a row just appended holds it), lets `fill` put the values and
// commits. The row is written whole or not at all: when the lock is
// refused, a value is refused or the commit fails, its buffer is thrown
// away, a line naming `what`, the table and the record goes to the error
// log, and the answer is false.
bool write_row(DBFSERVER& s, const std::function<void()>& fill, std::string_view what, bool lock = true);

// Appends a line to the program's error log (the framework's error_log).
void log_line(std::string_view text);

}  // namespace quim::data::inventory
