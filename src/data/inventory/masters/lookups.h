// Look-up tables that a table server reads for its computed fields (the
// station of a customer, the product of a supplier's product link).
#pragma once

#include <functional>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {

// Does the table's open index hold a tag of that name (case-blind)? Asking
// first spares the user the box SETORDER shows for a missing tag.
bool has_tag(DBFSERVER& s, std::string_view tag);

// The look-up table of an owner: the server the owner's user attached, or,
// when none is attached, one the owner opens itself on first use and
// closes with itself. An attached server is never closed here. When the
// table cannot be opened the answer is empty, and no second attempt is made
// until the owner closes.
class LookupTable {
 public:
  using Opener = std::function<rt::Ref<DBFSERVER>()>;
  explicit LookupTable(Opener open) : open_(std::move(open)) {}
  ~LookupTable() { close(); }
  LookupTable(const LookupTable&) = delete;
  LookupTable& operator=(const LookupTable&) = delete;

  // The table, opened on first use; null when there is none.
  DBFSERVER* get();
  // The user's server (nil or a non-table detaches it).
  void attach(const rt::Usual& value);
  // The attached or opened server, as the instance variable shows it.
  rt::Usual value() const;
  // Closes a server opened here; forgets an attached one.
  void close();

 private:
  Opener open_;
  rt::Ref<DBFSERVER> server_;
  bool own_ = false;
  bool tried_ = false;
};

}  // namespace quim::data::inventory
