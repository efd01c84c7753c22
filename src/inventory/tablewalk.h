// What the inventory functions share when they walk tables: the caller's
// order kept, and a table of the current company opened for reading.
#pragma once

#include "data/dbfserver.h"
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

// A table of the current company opened shared and read-only in an order
// (null: its own);
// null when it cannot be opened (a missing file counts as an empty table).
template <class T>
rt::Ref<data::DBFSERVER> open_for_reading(const char* order) {
  data::InitArgs a;
  a.read_only = rt::Usual(true);
  if (order) a.order = rt::Usual(order);
  rt::Ref<data::DBFSERVER> s = data::open_table<T>(a);
  return s->USED() ? s : rt::Ref<data::DBFSERVER>();
}

// A table server argument of the wrong class is a programming fault: the
// run time's argument error.
void require_class(const data::DBFSERVER* s, const char* klass, std::string_view func, int argnum);

}  // namespace quim::inventory
