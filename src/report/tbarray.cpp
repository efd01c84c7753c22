#include "report/tbarray.h"

#include <algorithm>

namespace quim::report {

using rt::Usual;

TBARRAY::TBARRAY() = default;

const rt::ClassInfo& TBARRAY::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TBARRAY& { return static_cast<TBARRAY&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBARRAY")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBARRAY>()); })
          .method("ADD", [self](rt::Object& o, Args a) { return Usual(self(o).ADD(rt::arg(a, 0))); })
          .method("CLEAR", [self](rt::Object& o, Args) { return Usual(self(o).CLEAR()); })
          .method("DEL", [self](rt::Object& o, Args a) { return Usual(self(o).DEL(rt::arg(a, 0))); })
          .method("GET", [self](rt::Object& o, Args a) {
            const Usual p = rt::arg(a, 0);
            return p.is_number() ? self(o).GET(static_cast<long>(p.as_long())) : Usual();
          })
          .method("PUT", [self](rt::Object& o, Args a) {
            const Usual p = rt::arg(a, 0);
            return Usual(p.is_number() && self(o).PUT(static_cast<long>(p.as_long()), rt::arg(a, 1)));
          })
          .method("SCAN", [self](rt::Object& o, Args a) { return Usual(self(o).SCAN(rt::arg(a, 0))); })
          .method("SORT", [self](rt::Object& o, Args a) {
            return Usual(self(o).SORT(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2)));
          })
          .access("COUNT", [self](rt::Object& o) { return Usual(self(o).COUNT()); })
          .access("TOTALITEMS", [self](rt::Object& o) { return Usual(self(o).TOTALITEMS()); })
          .access("LASTITEM", [self](rt::Object& o) { return self(o).LASTITEM(); })
          .access("LIST", [self](rt::Object& o) { return Usual(self(o).LIST()); });
  return c;
}

bool TBARRAY::ADD(const Usual& value) {
  items_.add(value);
  return true;
}

bool TBARRAY::CLEAR() {
  items_ = rt::Array();
  return true;
}

long TBARRAY::position_of(const Usual& what) const {
  const auto& v = items_.items();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (what.is_block() ? what.eval({v[i]}).as_logic() : rt::same_value(v[i], what)) return static_cast<long>(i + 1);
  }
  return 0;
}

bool TBARRAY::DEL(const Usual& what) {
  const long p = what.is_number() ? static_cast<long>(what.as_long()) : position_of(what);
  if (p < 1 || p > COUNT()) return false;
  items_.erase(static_cast<std::size_t>(p));
  return true;
}

Usual TBARRAY::GET(long position) const {
  if (position < 1 || position > COUNT()) return {};
  return items_[static_cast<std::size_t>(position)];
}

bool TBARRAY::PUT(long position, const Usual& value) {
  if (position < 1 || position > COUNT()) return false;
  items_[static_cast<std::size_t>(position)] = value;
  return true;
}

long TBARRAY::SCAN(const Usual& what) const { return position_of(what); }

Usual TBARRAY::LASTITEM() const { return COUNT() ? items_[items_.size()] : Usual(); }

rt::Array TBARRAY::SORT(const Usual& start, const Usual& count, const Usual& order) {
  auto& v = items_.items();
  const long n = COUNT();
  long from = start.is_number() ? std::max<long>(1, static_cast<long>(start.as_long())) : 1;
  if (from > n) return items_;
  long len = count.is_number() ? static_cast<long>(count.as_long()) : n - from + 1;
  len = std::clamp<long>(len, 0, n - from + 1);
  auto first = v.begin() + (from - 1);
  auto last = first + len;
  if (order.is_block()) {
    std::stable_sort(first, last, [&](const Usual& a, const Usual& b) { return order.eval({a, b}).as_logic(); });
  } else {
    std::stable_sort(first, last, [](const Usual& a, const Usual& b) {
      if (a.is_number() && b.is_number()) return a.as_double() < b.as_double();
      if (a.is_date() && b.is_date()) return a.as_date() < b.as_date();
      if (a.is_string() && b.is_string()) return a.as_string() < b.as_string();
      return false;
    });
  }
  return items_;
}

void TBARRAY::DESTRUCT() { items_ = rt::Array(); }

}  // namespace quim::report
