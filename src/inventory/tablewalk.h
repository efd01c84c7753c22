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

// Opens a table server made without opening its file: shared, read-only
// when asked, in the order given (null: its own). Null when the company has
// no such file (a table never written counts as empty) or another station
// holds it alone.
rt::Ref<data::DBFSERVER> open_if_there(rt::Ref<data::DBFSERVER> unopened, const char* order, bool read_only);

// A table of the current company, opened for reading by open_if_there.
template <class T>
rt::Ref<data::DBFSERVER> open_for_reading(const char* order, bool read_only = true) {
  data::InitArgs a;
  a.open_mode = rt::Usual(false);
  return open_if_there(data::open_table<T>(a), order, read_only);
}

// A table server argument of the wrong class is a programming fault: the
// run time's argument error.
void require_class(const data::DBFSERVER* s, const char* klass, std::string_view func, int argnum);

}  // namespace quim::inventory
