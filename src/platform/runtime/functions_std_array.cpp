// Standard array functions. Arrays are shared and one-based; a range is a
// start (1 when left out or below 1) and a count (the rest of the array when
// left out). A code block called on the elements may change the array: every
// step checks the bounds again, so a shrinking array ends the walk instead
// of reading past its end.
#include <algorithm>
#include <vector>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions_std_internal.h"
#include "platform/runtime/settings.h"

namespace quim::rt::stdfn {

namespace {

using Args = std::span<Usual>;

// The most elements one array may be given by ARRAY or ASIZE.
constexpr std::int64_t kMaxElements = 4 * 1024 * 1024;

void check_elements(std::int64_t n, std::string_view fn, const Usual& v, int argnum) {
  if (n < 0 || n > kMaxElements) arg_error(fn, argnum, v, Type::Long, "Bound error");
}

struct Range {
  std::size_t first;  // one-based
  std::size_t last;   // one-based, inclusive; last < first for an empty range
};

Range range(Args a, std::size_t start_arg, std::string_view fn, std::size_t size) {
  std::int64_t start = opt_int(a, start_arg, fn, 1);
  if (start < 1) start = 1;
  std::int64_t count = opt_int(a, start_arg + 1, fn, static_cast<std::int64_t>(size) - start + 1);
  if (count < 0) count = 0;
  std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(size), start + count - 1);
  return {static_cast<std::size_t>(start), static_cast<std::size_t>(std::max<std::int64_t>(last, 0))};
}

Usual fn_aadd(Args a) {
  Array arr = need_array(a, 0, "AADD");
  arr.add(arg(a, 1));
  return arg(a, 1);
}

Usual fn_asize(Args a) {
  Array arr = need_array(a, 0, "ASIZE");
  std::int64_t n = need_int(a, 1, "ASIZE");
  check_elements(n, "ASIZE", arg(a, 1), 2);
  arr.resize(static_cast<std::size_t>(n));
  return arg(a, 0);
}

// ADEL: the element goes, the later ones move up and the last becomes nil.
Usual fn_adel(Args a) {
  Array arr = need_array(a, 0, "ADEL");
  std::int64_t n = need_int(a, 1, "ADEL");
  if (n >= 1 && n <= static_cast<std::int64_t>(arr.size())) {
    arr.erase(static_cast<std::size_t>(n));
    arr.add(Usual());
  }
  return arg(a, 0);
}

// AINS: a nil comes in at the position and the last element drops off.
Usual fn_ains(Args a) {
  Array arr = need_array(a, 0, "AINS");
  std::int64_t n = need_int(a, 1, "AINS");
  if (n >= 1 && n <= static_cast<std::int64_t>(arr.size())) {
    arr.insert(static_cast<std::size_t>(n), Usual());
    arr.erase(arr.size());
  }
  return arg(a, 0);
}

// The = operator of the language on an element and a search value: texts
// follow the exact-comparison setting (whole texts, trailing blanks aside,
// or with it off a prefix match), other kinds compare by value.
bool equals(const Usual& elem, const Usual& v) {
  if (elem.is_string() && v.is_string()) {
    std::string_view x = elem.as_string(), y = v.as_string();
    if (settings().exact) {
      auto trim = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
      };
      return trim(x) == trim(y);
    }
    return x.substr(0, std::min(x.size(), y.size())) == y && x.size() >= y.size();
  }
  if (elem.is_number() != v.is_number() || (!elem.is_number() && elem.type() != v.type())) return false;
  if (elem.is_array() || elem.is_object() || elem.is_block()) return false;
  return same_value(elem, v);
}

Usual fn_ascan(Args a) {
  Array arr = need_array(a, 0, "ASCAN");
  const Usual what = arg(a, 1);
  Range r = range(a, 2, "ASCAN", arr.size());
  for (std::size_t i = r.first; i <= r.last && i <= arr.size(); ++i) {
    Usual elem = arr[i];
    bool hit;
    if (what.is_block()) {
      Usual got = what.eval({elem, Usual(static_cast<long long>(i))});
      hit = got.is_logic() && got.as_logic();
    } else {
      hit = equals(elem, what);
    }
    if (hit) return Usual(static_cast<long long>(i));
  }
  return Usual(0);
}

Usual fn_aeval(Args a) {
  Array arr = need_array(a, 0, "AEVAL");
  const Usual& block = arg(a, 1);
  if (!block.is_block()) arg_error("AEVAL", 2, block, Type::CodeBlock);
  Range r = range(a, 2, "AEVAL", arr.size());
  for (std::size_t i = r.first; i <= r.last && i <= arr.size(); ++i) {
    Usual elem = arr[i];
    block.eval({elem, Usual(static_cast<long long>(i))});
  }
  return arg(a, 0);
}

Usual fn_aclone(Args a) { return Usual(need_array(a, 0, "ACLONE").clone()); }

// ACOPY(source, target, [start], [count], [target position]).
Usual fn_acopy(Args a) {
  Array src = need_array(a, 0, "ACOPY");
  Array dst = need_array(a, 1, "ACOPY");
  Range r = range(a, 2, "ACOPY", src.size());
  std::int64_t to = opt_int(a, 4, "ACOPY", 1);
  if (to < 1) to = 1;
  std::vector<Usual> items;
  for (std::size_t i = r.first; i <= r.last; ++i) items.push_back(src[i]);
  auto t = static_cast<std::size_t>(to);
  for (const Usual& v : items) {
    if (t > dst.size()) break;
    dst[t++] = v;
  }
  return arg(a, 1);
}

Usual fn_afill(Args a) {
  Array arr = need_array(a, 0, "AFILL");
  Range r = range(a, 2, "AFILL", arr.size());
  for (std::size_t i = r.first; i <= r.last && i <= arr.size(); ++i) arr[i] = arg(a, 1);
  return arg(a, 0);
}

Usual fn_atail(Args a) {
  Array arr = need_array(a, 0, "ATAIL");
  return arr.empty() ? Usual() : arr[arr.size()];
}

Usual make_array(Args a, std::size_t dim) {
  std::int64_t n = need_int(a, dim, "ARRAY");
  check_elements(n, "ARRAY", arg(a, dim), static_cast<int>(dim + 1));
  Array arr(static_cast<std::size_t>(n));
  if (dim + 1 < a.size())
    for (std::size_t i = 1; i <= arr.size(); ++i) arr[i] = make_array(a, dim + 1);
  return Usual(arr);
}

Usual fn_array(Args a) {
  std::int64_t total = 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t n = need_int(a, i, "ARRAY");
    check_elements(n, "ARRAY", a[i], static_cast<int>(i + 1));
    total *= std::max<std::int64_t>(n, 1);
    if (total > kMaxElements) arg_error("ARRAY", static_cast<int>(i + 1), a[i], Type::Long, "Bound error");
  }
  return make_array(a, 0);
}

// The default order of ASORT. Values of one kind compare by value (texts by
// bytes, false before true); kinds that differ order as arrays and objects,
// code blocks, texts, logicals, dates, numbers, then nil.
int kind_rank(const Usual& v) {
  switch (v.type()) {
    case Type::Array:
    case Type::Object:
      return 1;
    case Type::CodeBlock:
      return 2;
    case Type::String:
      return 3;
    case Type::Logic:
      return 4;
    case Type::Date:
      return 5;
    case Type::Long:
    case Type::Float:
      return 6;
    case Type::Nil:
      return 7;
    default:
      return 8;
  }
}

bool default_less(const Usual& x, const Usual& y) {
  int rx = kind_rank(x), ry = kind_rank(y);
  if (rx != ry) return rx < ry;
  switch (x.type()) {
    case Type::String:
      return x.as_string() < y.as_string();
    case Type::Logic:
      return !x.as_logic() && y.as_logic();
    case Type::Date:
      return x.as_date() < y.as_date();
    case Type::Long:
    case Type::Float:
      if (x.is_long() && y.is_long()) return x.as_long() < y.as_long();
      return x.as_double() < y.as_double();
    default:
      return false;
  }
}

// A stable merge sort that stays within bounds whatever the comparison
// answers, so an inconsistent user block gives some order, never a crash.
template <class Less>
void merge_sort(std::vector<Usual>& v, Less less) {
  std::vector<Usual> buf(v.size());
  for (std::size_t width = 1; width < v.size(); width *= 2) {
    for (std::size_t lo = 0; lo < v.size(); lo += 2 * width) {
      std::size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) buf[k++] = v[i++];
      while (j < hi) buf[k++] = v[j++];
    }
    v.swap(buf);
  }
}

// ASORT(array, [start], [count], [block]): the block gets two elements and
// answers .T. when the first belongs before the second.
Usual fn_asort(Args a) {
  Array arr = need_array(a, 0, "ASORT");
  Range r = range(a, 1, "ASORT", arr.size());
  const Usual block = arg(a, 3);
  if (!block.is_nil() && !block.is_block()) arg_error("ASORT", 4, block, Type::CodeBlock);
  if (r.last <= r.first) return arg(a, 0);
  std::vector<Usual> part(arr.items().begin() + static_cast<std::ptrdiff_t>(r.first - 1),
                          arr.items().begin() + static_cast<std::ptrdiff_t>(r.last));
  if (block.is_block()) {
    merge_sort(part, [&](const Usual& x, const Usual& y) {
      Usual got = block.eval({x, y});
      return got.is_logic() && got.as_logic();
    });
  } else {
    merge_sort(part, default_less);
  }
  // The block may have resized the array meanwhile: write back what fits.
  for (std::size_t k = 0; k < part.size() && r.first + k <= arr.size(); ++k) arr[r.first + k] = part[k];
  return arg(a, 0);
}

}  // namespace

void register_array_functions() {
  register_function("AADD", 2, 2, fn_aadd);
  register_function("ASIZE", 2, 2, fn_asize);
  register_function("ADEL", 2, 2, fn_adel);
  register_function("AINS", 2, 2, fn_ains);
  register_function("ASCAN", 2, 4, fn_ascan);
  register_function("AEVAL", 2, 4, fn_aeval);
  register_function("ACLONE", 1, 1, fn_aclone);
  register_function("ACOPY", 2, 5, fn_acopy);
  register_function("AFILL", 2, 4, fn_afill);
  register_function("ATAIL", 1, 1, fn_atail);
  register_function("ARRAY", 1, -1, fn_array);
  register_function("ASORT", 1, 4, fn_asort);
}

}  // namespace quim::rt::stdfn
