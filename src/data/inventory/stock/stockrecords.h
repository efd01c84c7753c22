// The order, adjustment, valuation, location, note, statement, history,
// declaration-form and location-transfer tables (orderforms.h, adjhdr.h,
// svhdr.h, location.h, note.h, ssaledtl.h, sthist.h, smthdr.h, formhdr.h,
// stkloc.h), and what they share: the table another server lends them for
// a look-up, and the row walks of their migrations.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {

// A table server the user of an owner lends it for the look-ups of its
// computed fields. The owner never opens or closes it; while none is lent
// (or the lent one is closed) the look-ups answer blanks.
class LentTable {
 public:
  DBFSERVER* get() const { return server_ && server_->USED() ? server_.get() : nullptr; }
  void attach(const rt::Usual& value);
  rt::Usual value() const;

  // Seeks `key` in the lent table's current order and answers its field
  // there, blank-padded or cut to `width`; blanks when nothing is lent.
  // A key that is not found leaves the table past its end: blanks too.
  std::string seek_text(const rt::Usual& key, const char* field, std::size_t width) const;

 private:
  rt::Ref<DBFSERVER> server_;
};

// Walks a table held alone in record order and writes `fill` into each row
// that `when` accepts (every row when `when` is empty), each row whole or
// not at all. False when a row is not written (each in the error log, named
// by `what`); the walk goes on to the end.
bool fill_rows(DBFSERVER& s, std::string_view what, const std::function<bool()>& when,
               const std::function<void()>& fill);

// The error-log line of a migration that cannot have its file alone; false.
bool not_held(const DBFSERVER& s, std::string_view what);

// Text settings of the system constants with their initial values when no
// system constants are installed.
std::string default_series();    // DEFAULTSSR
std::string default_location();  // DEFLOCATION

// Registers the classes of the headers above. Idempotent.
void register_stock_record_tables();

}  // namespace quim::data::inventory
