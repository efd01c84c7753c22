#include "util/arrays.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/os/files.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim::util {

using rt::Array;
using rt::Usual;

namespace {

bool selected(const Usual& row) {
  if (!row.is_array()) return false;
  Array r = row.as_array();
  return r.size() >= 2 && r[2].is_logic() && r[2].as_logic();
}

Usual second_of(const Usual& row) {
  if (!row.is_array()) return Usual();
  Array r = row.as_array();
  return r.size() >= 2 ? r[2] : Usual();
}

// The "=" of the language on two values, as an array scan uses it: texts
// under the EXACT setting (on: equal but for trailing blanks; off: the first
// begins with the second), numbers by value, others by identity.
bool equal_values(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) {
    std::string_view x = a.as_string(), y = b.as_string();
    if (rt::settings().exact) {
      auto rtrim = [](std::string_view s) {
        std::size_t e = s.find_last_not_of(' ');
        return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
      };
      return rtrim(x) == rtrim(y);
    }
    return x.substr(0, y.size()) == y;
  }
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  return rt::same_value(a, b);
}

// The "+" of the language: numbers, texts, a date and a number of days.
Usual plus(const Usual& a, const Usual& b) {
  if (a.is_long() && b.is_long()) {
    std::int64_t r;
    if (!__builtin_add_overflow(a.as_long(), b.as_long(), &r)) return Usual(static_cast<long long>(r));
  }
  if (a.is_number() && b.is_number()) {
    Usual r = Usual::number(a.as_double() + b.as_double(), 0, std::max(a.decimals(), b.decimals()));
    return r;
  }
  if (a.is_string() && b.is_string()) return Usual(std::string(a.as_string()) + std::string(b.as_string()));
  if (a.is_date() && b.is_number()) return Usual(a.as_date() + static_cast<std::int64_t>(b.as_double()));
  if (a.is_number() && b.is_date()) return Usual(b.as_date() + static_cast<std::int64_t>(a.as_double()));
  rt::ErrorInfo e = rt::fault(rt::EG_ARG, "Argument error", "+");
  e.FUNCSYM = rt::Symbol("ARRAYADD");
  e.ARG = b;
  e.ARGNUM = 2;
  e.ARGTYPE = b.type();
  e.ARGTYPEREQ = a.type();
  rt::raise_fatal(std::move(e));
}

// CTOB of the expression layer, found by name so that this library does not
// depend on the compiler's implementation.
Usual compile_block(const Usual& text) {
  const rt::FunctionInfo* ctob = rt::find_function(rt::Symbol("CTOB"), rt::Trust::User);
  if (!ctob) {
    rt::ErrorInfo e = rt::fault(rt::EG_NOFUNC, "Undefined function", "CTOB");
    e.FUNCSYM = rt::Symbol("CTOB");
    rt::raise_fatal(std::move(e));
  }
  Usual arg = text;
  return ctob->fn(std::span<Usual>(&arg, 1));
}

// ---- saved-array form -------------------------------------------------------

std::string right(std::int64_t n, std::size_t width) {
  std::string s = std::to_string(n);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string number_text(const Usual& n) {
  if (n.is_long()) return std::to_string(n.as_long());
  double v = n.as_double();
  if (v == 0) v = 0;  // no "-0": negative zero reads back as zero
  char buf[400];
  auto r = std::isfinite(v) ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                            : std::to_chars(buf, buf + sizeof buf, v);
  if (r.ec != std::errc() || r.ptr - buf > 99) r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  return std::string(buf, r.ptr);
}

std::string date_text(rt::Date d) {
  rt::SettingGuard century(&rt::RunSettings::century, false);
  std::string s = d.dtoc();
  if (s.size() != 8) s = d.dtoc("DD/MM/YY");
  return s;
}

class ArrayWriter {
 public:
  std::string out;
  std::string problem;  // why the array cannot be saved

  void write(const Array& a) {
    if (a.size() > 9999) {
      problem = "MORE THAN 9999 ELEMENTS";
      return;
    }
    active_.push_back(a.identity());
    out += 'A';
    out += right(static_cast<std::int64_t>(a.size()), 4);
    for (std::size_t i = 1; i <= a.size() && problem.empty(); ++i) element(a[i]);
    active_.pop_back();
  }

 private:
  std::vector<const void*> active_;

  void element(const Usual& v) {
    switch (v.type()) {
      case rt::Type::Array: {
        Array inner = v.as_array();
        bool cycle = false;
        for (const void* p : active_) cycle = cycle || p == inner.identity();
        if (cycle) out += 'U';  // the form cannot say "the array itself"
        else write(inner);
        break;
      }
      case rt::Type::String: {
        std::string_view s = v.as_string();
        if (s.size() > 99999) {
          problem = "TEXT LONGER THAN 99999 CHARACTERS";
          return;
        }
        out += 'C';
        out += right(static_cast<std::int64_t>(s.size()), 5);
        out += s;
        break;
      }
      case rt::Type::Date:
        out += 'D';
        out += date_text(v.as_date());
        break;
      case rt::Type::Logic:
        out += 'L';
        out += v.as_logic() ? 'T' : 'F';
        break;
      case rt::Type::Long:
      case rt::Type::Float: {
        std::string t = number_text(v);
        out += 'N';
        out += right(static_cast<std::int64_t>(t.size()), 2);
        out += t;
        break;
      }
      case rt::Type::CodeBlock:
        error_box("CANNOT SAVE A CODE BLOCK");
        out += 'B';
        break;
      default:
        out += 'U';
        break;
    }
  }
};

// VAL() of a text: leading blanks, then the longest number at the start; 0 when none.
Usual number_value(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  std::int64_t l = 0;
  auto li = std::from_chars(t.data(), t.data() + t.size(), l);
  if (li.ec == std::errc() && li.ptr == t.data() + t.size()) return Usual(static_cast<long long>(l));
  double d = 0;
  auto di = std::from_chars(t.data(), t.data() + t.size(), d);
  if (di.ec != std::errc()) return Usual(0);
  std::string_view num(t.data(), static_cast<std::size_t>(di.ptr - t.data()));
  int dec = 0;
  if (auto dot = num.find('.'); dot != std::string_view::npos) {
    std::size_t e = num.find_first_of("eE", dot);
    dec = static_cast<int>((e == std::string_view::npos ? num.size() : e) - dot - 1);
  }
  return Usual::number(d, 0, std::min(dec, 15));
}

// A count or length field read as a whole number: 0 when it holds none or a
// negative one; one too large for any file (an exponent) stays too large.
std::size_t field_count(std::string_view field) {
  Usual n = number_value(field);
  double d = n.is_number() ? n.as_double() : 0;
  if (!(d > 0)) return 0;
  if (d >= 1e15) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(d);
}

class ArrayReader {
 public:
  explicit ArrayReader(std::string_view s) : s_(s) {}

  // Reads the count and the elements of an array whose "A" was consumed.
  Array read(int depth) {
    auto count = take(4);
    if (!count) return Array();
    // A damaged count cannot ask for more elements than there are bytes.
    std::size_t len = std::min(field_count(*count), s_.size() - pos_);
    Array a(len);
    for (std::size_t i = 1; i <= len && !damaged_; ++i) a[i] = element(depth);
    return a;
  }

 private:
  static constexpr int kMaxDepth = 200;
  std::string_view s_;
  std::size_t pos_ = 0;
  bool damaged_ = false;

  std::optional<std::string_view> take(std::size_t n) {
    if (damaged_ || s_.size() - pos_ < n) {
      damaged_ = true;
      return std::nullopt;
    }
    std::string_view r = s_.substr(pos_, n);
    pos_ += n;
    return r;
  }

  Usual element(int depth) {
    auto letter = take(1);
    if (!letter) return Usual();
    switch ((*letter)[0]) {
      case 'A':
        if (depth >= kMaxDepth) {
          damaged_ = true;
          return Usual();
        }
        return Usual(read(depth + 1));
      case 'C': {
        auto len = take(5);
        if (!len) return Usual();
        auto bytes = take(field_count(*len));
        return bytes ? Usual(*bytes) : Usual();
      }
      case 'D': {
        auto t = take(8);
        if (!t) return Usual();
        rt::SettingGuard century(&rt::RunSettings::century, false);
        return Usual(rt::Date::ctod(*t));
      }
      case 'L': {
        auto t = take(1);
        return t ? Usual((*t)[0] == 'T') : Usual();
      }
      case 'N': {
        auto len = take(2);
        if (!len) return Usual();
        auto t = take(field_count(*len));
        return t ? number_value(*t) : Usual();
      }
      default:
        return Usual();  // "B" and letters without data
    }
  }
};

}  // namespace

Array ARRAYCREATE2D(std::size_t rows, std::size_t columns) {
  Array a;
  for (std::size_t i = 0; i < rows; ++i) a.add(Usual(Array(columns)));
  return a;
}

Array AEVALRANGE(const Array& a, const Usual& block, std::optional<std::int64_t> start,
                 std::optional<std::int64_t> count) {
  if (count && *count == 0) return a;
  std::int64_t first = std::max<std::int64_t>(start.value_or(1), 1);
  std::int64_t n = count.value_or(std::numeric_limits<std::int64_t>::max());
  Array arr = a;
  for (std::int64_t i = first; n > 0 && i <= static_cast<std::int64_t>(arr.size()); ++i, --n) {
    Usual elem = arr[static_cast<std::size_t>(i)];
    block.eval({elem, Usual(static_cast<long long>(i))});
  }
  return a;
}

std::int64_t AEVAL2D(const Array& a, const Usual& row_block, const Usual& cell_block, bool compile,
                     std::span<const Usual> extras) {
  std::vector<Usual> args(1 + 9);
  for (std::size_t k = 0; k < 9 && k < extras.size(); ++k) args[1 + k] = extras[k];
  Array arr = a;
  std::size_t rows = arr.size();
  for (std::size_t i = 1; i <= rows && i <= arr.size(); ++i) {
    Usual row = arr[i];
    Usual rb = compile ? compile_block(row_block) : row_block;
    args[0] = row;
    rb.eval(std::span<const Usual>(args));
    if (!cell_block.empty() && row.is_array()) {
      Array cells = row.as_array();
      std::size_t n = cells.size();
      for (std::size_t j = 1; j <= n && j <= cells.size(); ++j) {
        Usual cb = compile ? compile_block(cell_block) : cell_block;
        args[0] = cells[j];
        cb.eval(std::span<const Usual>(args));
      }
    }
  }
  return static_cast<std::int64_t>(rows);
}

bool COMPARRAYS(const Array& a, const Array& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 1; i <= a.size(); ++i)
    if (!equal_values(second_of(a[i]), second_of(b[i]))) return false;
  return true;
}

bool saved_array_bytes(const Array& a, std::string& out) {
  ArrayWriter w;
  w.write(a);
  if (!w.problem.empty()) {
    error_box("CANNOT SAVE THE ARRAY: " + w.problem);
    return false;
  }
  out = std::move(w.out);
  return true;
}

bool SAVEARRAY(const Array& a, std::string_view file) {
  std::string bytes;
  if (!saved_array_bytes(a, bytes)) return false;
  std::string target = data_path(file);
  return os::write_file_atomic(target, bytes) == 0;
}

Array restore_array_bytes(std::string_view bytes) {
  if (bytes.empty()) return Array();
  ArrayReader r(bytes.substr(1));
  return r.read(0);
}

Array RESTARRAY(std::string_view file) {
  auto real = os::find_path_ci(data_path(file));
  if (!real) return Array();
  auto bytes = os::read_file(*real);
  if (!bytes) return Array();
  return restore_array_bytes(*bytes);
}

// ARRAYADD by position: 1 key array, 2 key, 3/4 first totals and amount,
// 5/6, 7/8, 9/10, 11/12 second to fifth totals and amounts, 13 "always a new
// row", 14/15 and 16/17 sixth and seventh totals and amounts, 18 "accumulate
// the fourth to seventh too". Nothing happens for an empty first amount. A
// found key accumulates (first and second totals always, third when both are
// numbers, fourth to seventh likewise but only with flag 18) unless flag 13 is
// set with 7 or more arguments; otherwise a row is appended to every array given.
bool ARRAYADD(std::span<const Usual> args) {
  auto at = [&](std::size_t pos) -> const Usual& {
    static const Usual nil;
    return pos >= 1 && pos <= args.size() ? args[pos - 1] : nil;
  };
  if (at(4).empty()) return true;
  Array keys = at(1).as_array();
  const Usual& key = at(2);
  std::size_t found = 0;
  for (std::size_t i = 1; i <= keys.size() && !found; ++i)
    if (equal_values(keys[i], key)) found = i;

  struct Pair {
    std::size_t array, amount;
  };
  static constexpr Pair pairs[] = {{3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {14, 15}, {16, 17}};
  bool always_new = args.size() >= 7 && at(13).is_logic() && at(13).as_logic();

  if (found && !always_new) {
    auto add_to = [&](const Pair& p, bool numbers_only) {
      if (!at(p.array).is_array()) return;
      Array totals = at(p.array).as_array();
      Usual& slot = totals[found];
      if (numbers_only && !(slot.is_number() && at(p.amount).is_number())) return;
      slot = plus(slot, at(p.amount));
    };
    add_to(pairs[0], false);
    add_to(pairs[1], false);
    add_to(pairs[2], true);
    if (at(18).is_logic() && at(18).as_logic())
      for (std::size_t k = 3; k < 7; ++k) add_to(pairs[k], true);
    return true;
  }
  keys.add(key);
  for (const Pair& p : pairs)
    if (at(p.array).is_array()) at(p.array).as_array().add(at(p.amount));
  return true;
}

Array AADDAT(const Array& a, const Usual& value, std::optional<std::int64_t> position) {
  Array arr = a;
  arr.add(value);
  if (position && *position >= 1 && static_cast<std::uint64_t>(*position) <= arr.size()) {
    std::size_t p = static_cast<std::size_t>(*position);
    for (std::size_t i = arr.size(); i > p; --i) arr[i] = arr[i - 1];
    arr[p] = value;
  }
  return a;
}

Array REMOVE_UNSELECTED(Usual& pick_list) {
  Array copy = pick_list.is_array() ? pick_list.as_array().copy() : Array();
  Array result;
  pick_list = Usual(result);
  for (std::size_t i = 1; i <= copy.size(); ++i)
    if (selected(copy[i])) result.add(copy[i]);
  if (result.empty()) info_box("Message", "No item Selected.");
  return result;
}

std::int64_t COUNT_SELECTED(const Array& pick_list, std::int64_t& first) {
  first = 0;
  std::int64_t n = 0;
  for (std::size_t i = 1; i <= pick_list.size(); ++i) {
    if (!selected(pick_list[i])) continue;
    if (++n == 1) first = static_cast<std::int64_t>(i);
  }
  return n;
}

// ---- stored-text entry points -----------------------------------------------

namespace {

std::optional<std::int64_t> opt_int(std::span<Usual> a, std::size_t i, const char* fn) {
  const Usual& v = rt::arg(a, i);
  if (v.is_nil()) return std::nullopt;
  if (!v.is_number()) rt::arg_error(fn, static_cast<int>(i) + 1, v, rt::Type::Long);
  return v.as_long();
}

Array array_arg(std::span<Usual> a, std::size_t i, const char* fn) {
  const Usual& v = rt::arg(a, i);
  if (!v.is_array()) rt::arg_error(fn, static_cast<int>(i) + 1, v, rt::Type::Array);
  return v.as_array();
}

Usual fn_create2d(std::span<Usual> a) {
  std::int64_t r = std::max<std::int64_t>(opt_int(a, 0, "ARRAYCREATE2D").value_or(0), 0);
  std::int64_t c = std::max<std::int64_t>(opt_int(a, 1, "ARRAYCREATE2D").value_or(0), 0);
  if (r > 65535 || c > 65535) rt::arg_error("ARRAYCREATE2D", r > 65535 ? 1 : 2, r > 65535 ? a[0] : a[1]);
  return ARRAYCREATE2D(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
}

Usual fn_aevalrange(std::span<Usual> a) {
  return AEVALRANGE(array_arg(a, 0, "AEVALRANGE"), rt::arg(a, 1), opt_int(a, 2, "AEVALRANGE"),
                    opt_int(a, 3, "AEVALRANGE"));
}

Usual fn_aeval2d(std::span<Usual> a) {
  const Usual& flag = rt::arg(a, 3);
  std::span<const Usual> extras = a.size() > 4 ? std::span<const Usual>(a.data() + 4, a.size() - 4) : std::span<const Usual>();
  return static_cast<long long>(AEVAL2D(array_arg(a, 0, "AEVAL2D"), rt::arg(a, 1), rt::arg(a, 2),
                                        flag.is_logic() && flag.as_logic(), extras));
}

Usual fn_comparrays(std::span<Usual> a) {
  return COMPARRAYS(array_arg(a, 0, "COMPARRAYS"), array_arg(a, 1, "COMPARRAYS"));
}

// Open-file handles do not exist for stored text here: without a file name
// nothing is written, and nothing read.
Usual fn_savearray(std::span<Usual> a) {
  Array arr = array_arg(a, 0, "SAVEARRAY");
  const Usual& file = rt::arg(a, 1);
  if (file.is_string()) SAVEARRAY(arr, file.as_string());
  return Usual();
}

Usual fn_restarray(std::span<Usual> a) {
  const Usual& file = rt::arg(a, 0);
  return file.is_string() ? RESTARRAY(file.as_string()) : Array();
}

Usual fn_arrayadd(std::span<Usual> a) { return ARRAYADD(std::span<const Usual>(a.data(), a.size())); }

}  // namespace

void register_arrays_functions() {
  using rt::Trust;
  rt::register_function("ARRAYCREATE2D", 2, 2, fn_create2d);
  rt::register_function("AEVALRANGE", 2, 4, fn_aevalrange);
  rt::register_function("AEVAL2D", 2, 13, fn_aeval2d);
  rt::register_function("COMPARRAYS", 2, 2, fn_comparrays);
  rt::register_function("SAVEARRAY", 1, 3, fn_savearray, Trust::Program);
  rt::register_function("RESTARRAY", 0, 2, fn_restarray);
  rt::register_function("ARRAYADD", 4, 18, fn_arrayadd);
}

}  // namespace quim::util
