// Private to the standard functions: argument checks shared by their groups.
// Every check raises the argument error naming the function, never crashes.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/usual.h"

namespace quim::rt::stdfn {

// Register each group (one per source file).
void register_string_functions();
void register_number_functions();
void register_date_functions();
void register_array_functions();

// The longest text a function builds (SPACE, REPLICATE, PADL ...): beyond it
// the run time's string overflow error is raised instead of exhausting memory.
inline constexpr std::int64_t kMaxString = 16 * 1024 * 1024;

inline bool given(std::span<Usual> a, std::size_t i) { return i < a.size() && !a[i].is_nil(); }

inline std::string_view need_string(std::span<Usual> a, std::size_t i, std::string_view fn) {
  const Usual& v = arg(a, i);
  if (!v.is_string()) arg_error(fn, static_cast<int>(i + 1), v, Type::String);
  return v.as_string();
}

inline double need_number(std::span<Usual> a, std::size_t i, std::string_view fn) {
  const Usual& v = arg(a, i);
  if (!v.is_number()) arg_error(fn, static_cast<int>(i + 1), v, Type::Float);
  return v.as_double();
}

// A whole number argument (a fraction is truncated, as xBase does), clamped
// to a range that no position or count can exceed.
inline std::int64_t need_int(std::span<Usual> a, std::size_t i, std::string_view fn) {
  const Usual& v = arg(a, i);
  if (v.is_long()) return v.as_long();
  if (!v.is_float()) arg_error(fn, static_cast<int>(i + 1), v, Type::Long);
  double d = v.as_double();
  if (std::isnan(d)) return 0;
  constexpr double lim = 9.0e15;
  if (d > lim) return static_cast<std::int64_t>(lim);
  if (d < -lim) return -static_cast<std::int64_t>(lim);
  return static_cast<std::int64_t>(d);
}

inline std::int64_t opt_int(std::span<Usual> a, std::size_t i, std::string_view fn, std::int64_t def) {
  return given(a, i) ? need_int(a, i, fn) : def;
}

inline Date need_date(std::span<Usual> a, std::size_t i, std::string_view fn) {
  const Usual& v = arg(a, i);
  if (!v.is_date()) arg_error(fn, static_cast<int>(i + 1), v, Type::Date);
  return v.as_date();
}

inline Array need_array(std::span<Usual> a, std::size_t i, std::string_view fn) {
  const Usual& v = arg(a, i);
  if (!v.is_array()) arg_error(fn, static_cast<int>(i + 1), v, Type::Array);
  return v.as_array();
}

// Raises the string overflow error for a text longer than kMaxString.
[[noreturn]] inline void string_overflow(std::string_view fn, const Usual& v) {
  ErrorInfo e;
  e.GENCODE = EG_STROVERFLOW;
  e.DESCRIPTION = "String overflow";
  e.OPERATION = std::string(fn);
  e.FUNCSYM = Symbol(fn);
  e.ARG = v;
  e.ARGTYPE = v.type();
  raise_fatal(std::move(e));
}

inline void check_length(std::int64_t n, std::string_view fn, const Usual& v) {
  if (n > kMaxString) string_overflow(fn, v);
}

// A long when the value is whole and fits, else a float with no decimals.
inline Usual whole_number(double v, int width = 0) {
  if (std::isfinite(v) && std::fabs(v) < 9.0e18) {
    Usual u(static_cast<long long>(v));
    if (width > 0) u.set_format(width, 0);
    return u;
  }
  return Usual::number(v, width, 0);
}

// The text of a value as PADL, PADR and PADC pad it: a number as STR() shows
// it without the leading blanks, a date as DTOC(), a text as it is; any other
// kind gives an empty text.
std::string pad_text(const Usual& v);

}  // namespace quim::rt::stdfn
