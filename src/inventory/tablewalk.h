// What the inventory functions share when they walk tables: the caller's
// order kept, and a table of the current company opened for reading.
#pragma once

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// The table's order on entry comes back when the scope ends; the record
// stays where the walk left it.
class OrderKept {
 public:
  explicit OrderKept(data::DBFSERVER& s) : s_(s), order_(s.INDEXORD()) {}
  ~OrderKept() {
    if (s_.USED() && s_.INDEXORD() != order_) s_.SETORDER(rt::Usual(order_));
  }
  OrderKept(const OrderKept&) = delete;
  OrderKept& operator=(const OrderKept&) = delete;

 private:
  data::DBFSERVER& s_;
  int order_;
};

// How the walks open a table of the current company: shared, read-only
// unless asked otherwise, in the order given (null: its first). A company
// that has no such file (a table never written) has an empty table; one
// another station holds alone is not opened.
data::OpenAs for_reading(const char* order, bool read_only = true);

// A table opened by for_reading and handed on open; the caller closes it.
// Null when it was not opened.
template <class T>
rt::Ref<data::DBFSERVER> open_for_reading(const char* order, bool read_only = true) {
  data::OpenedTable<T> t(for_reading(order, read_only));
  return t ? rt::Ref<data::DBFSERVER>(t.release()) : rt::Ref<data::DBFSERVER>();
}

// A table server argument of the wrong class is a programming fault: the
// run time's argument error.
void require_class(const data::DBFSERVER* s, const char* klass, std::string_view func, int argnum);

}  // namespace quim::inventory
