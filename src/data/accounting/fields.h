// Small readers shared by the accounting table classes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

// The text cut or padded with blanks to the width.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}
inline std::string text_at(DBFSERVER& s, const char* field) { return inventory::text_of(s.FIELDGET(rt::Usual(field))); }
inline double number_at(DBFSERVER& s, const char* field) { return inventory::number_of(s.FIELDGET(rt::Usual(field))); }
inline rt::Date date_at(DBFSERVER& s, const char* field) {
  rt::Usual v = s.FIELDGET(rt::Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}
inline rt::Date date_of(const rt::Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

// Appends a row to `s` and writes it whole through inventory::write_row
// (the new row holds its lock). When the append is refused, `refused` goes
// to the error log and nothing is written; false then as on a failed write.
inline bool append_row(DBFSERVER& s, const std::string& refused, const std::function<void()>& fill,
                       std::string_view what) {
  if (!s.APPEND()) {
    inventory::log_line(refused);
    return false;
  }
  return inventory::write_row(s, fill, what, false);
}

// A server of the table class `name` in the folder of `beside` (kept per
// principal or not, as its class says), opened when its file is there;
// empty, with a line in the error log when the file exists but cannot be
// opened, and nothing shown. A name no class knows opens as a plain table.
rt::Ref<DBFSERVER> open_existing(const DBFSERVER& beside, std::string_view name, const rt::Usual& order = {},
                                 bool read_only = false);

// The order of a server given back at the end of the scope.
class OrderKept {
 public:
  explicit OrderKept(DBFSERVER& s) : s_(s), order_(s.INDEXORD()) {}
  ~OrderKept() {
    try {
      s_.SETORDER(rt::Usual(static_cast<long>(order_)));
    } catch (...) {
    }
  }
  OrderKept(const OrderKept&) = delete;
  OrderKept& operator=(const OrderKept&) = delete;

 private:
  DBFSERVER& s_;
  int order_;
};

}  // namespace quim::data::accounting
