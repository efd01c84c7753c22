// Standard number functions: number texts (STR, STRZERO, VAL), rounding and
// arithmetic, and MIN / MAX (which also take dates).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/functions_std_internal.h"

namespace quim::rt::stdfn {

namespace {

using Args = std::span<Usual>;

// Widths and decimals that a number text may ask for; beyond them a picture
// or STR call is clearly wrong, and the answer is asterisks.
constexpr std::int64_t kMaxWidth = 255;
constexpr std::int64_t kMaxDec = 15;

int clamp_width(std::int64_t w) { return static_cast<int>(std::clamp<std::int64_t>(w, 0, kMaxWidth)); }

// STR(n, [width], [decimals]): with a width and no decimals, none are shown.
std::string str_of(Args a, std::string_view fn) {
  const Usual& n = arg(a, 0);
  if (!n.is_number()) arg_error(fn, 1, n, Type::Float);
  int width = -1, dec = -1;
  if (given(a, 1)) {
    std::int64_t w = need_int(a, 1, fn);
    if (w >= 1) {
      width = clamp_width(w);
      dec = 0;
    }
  }
  if (given(a, 2)) {
    std::int64_t d = need_int(a, 2, fn);
    dec = static_cast<int>(std::clamp<std::int64_t>(d, 0, kMaxDec));
    if (width >= 1 && dec > 0 && dec + 1 >= width) dec = std::max(0, width - 2);
  }
  return str_number(n, width, dec);
}

Usual fn_str(Args a) { return Usual(str_of(a, "STR")); }

// STRZERO: STR with the leading blanks as zeros and a minus sign in front.
Usual fn_strzero(Args a) {
  std::string s = str_of(a, "STRZERO");
  if (s.find('*') != std::string::npos) return Usual(s);
  bool negative = false;
  for (char& c : s) {
    if (c == ' ')
      c = '0';
    else if (c == '-') {
      negative = true;
      c = '0';
    }
  }
  if (negative) s[0] = '-';
  return Usual(s);
}

// VAL(text): the number at the start of the text (leading blanks, a sign,
// digits, a point and decimals); 0 when there is none. The result keeps the
// text's length as its width and the decimals written.
Usual fn_val(Args a) {
  std::string_view s = need_string(a, 0, "VAL");
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  std::string digits;  // the number as written, without its sign
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digits += s[i];
  int dec = 0;
  bool point = i < s.size() && s[i] == '.';
  if (point) {
    digits += '.';
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++dec) digits += s[i];
  }
  int width = clamp_width(static_cast<std::int64_t>(s.size()));
  std::size_t lead = digits.find_first_not_of('0');
  std::size_t int_digits = point ? digits.find('.') : digits.size();
  if (!point && (lead == std::string::npos || int_digits - lead <= 18)) {
    long long whole = digits.empty() ? 0 : std::stoll(digits);
    Usual r(negative ? -whole : whole);
    r.set_format(width, 0);
    return r;
  }
  double v = digits == "." ? 0.0 : std::strtod(digits.c_str(), nullptr);
  if (negative && v != 0) v = -v;
  return Usual::number(v, width, std::min(dec, static_cast<int>(kMaxDec)));
}

Usual fn_round(Args a) {
  const Usual& n = arg(a, 0);
  if (!n.is_number()) arg_error("ROUND", 1, n, Type::Float);
  std::int64_t d = need_int(a, 1, "ROUND");
  d = std::clamp<std::int64_t>(d, -kMaxDec, kMaxDec);
  if (n.is_long() && d >= 0) return n;
  double r;
  double v = n.as_double();
  if (!std::isfinite(v) ||
      std::fabs(v) * std::pow(10.0, static_cast<double>(std::max<std::int64_t>(d, 0))) >= 4.5e15) {
    r = v;  // no digits left to round at that place
  } else if (d >= 0) {
    r = round_half_away(n.as_double(), static_cast<int>(d));
  } else {
    double p = std::pow(10.0, static_cast<double>(-d));
    r = round_half_away(n.as_double() / p, 0) * p;
  }
  if (r == 0) r = 0;  // no negative zero
  return Usual::number(r, 0, static_cast<int>(std::max<std::int64_t>(d, 0)));
}

Usual fn_int(Args a) {
  const Usual& n = arg(a, 0);
  if (!n.is_number()) arg_error("INT", 1, n, Type::Float);
  if (n.is_long()) return n;
  double t = std::trunc(n.as_double());
  if (t == 0) t = 0;
  return whole_number(t);
}

Usual fn_abs(Args a) {
  const Usual& n = arg(a, 0);
  if (!n.is_number()) arg_error("ABS", 1, n, Type::Float);
  if (n.is_long()) {
    std::int64_t v = n.as_long();
    if (v == INT64_MIN) return Usual::number(-static_cast<double>(v), 0, 0);
    Usual r(static_cast<long long>(v < 0 ? -v : v));
    r.set_format(n.width(), 0);
    return r;
  }
  return Usual::number(std::fabs(n.as_double()), n.width(), n.decimals());
}

// MIN / MAX of two numbers, two dates or two logicals; the chosen argument
// is returned as it is (with its own width and decimals).
Usual min_max(Args a, std::string_view fn, bool want_max) {
  const Usual& x = arg(a, 0);
  const Usual& y = arg(a, 1);
  bool second;
  if (x.is_number() && y.is_number()) {
    if (x.is_long() && y.is_long())
      second = want_max ? y.as_long() > x.as_long() : y.as_long() < x.as_long();
    else
      second = want_max ? y.as_double() > x.as_double() : y.as_double() < x.as_double();
  } else if (x.is_date() && y.is_date()) {
    second = want_max ? y.as_date() > x.as_date() : y.as_date() < x.as_date();
  } else if (x.is_logic() && y.is_logic()) {
    second = want_max ? (y.as_logic() && !x.as_logic()) : (!y.as_logic() && x.as_logic());
  } else {
    bool first_ok = x.is_number() || x.is_date() || x.is_logic();
    if (!first_ok) arg_error(fn, 1, x);
    arg_error(fn, 2, y, x.is_number() ? Type::Float : x.type());
  }
  return second ? y : x;
}

Usual fn_max(Args a) { return min_max(a, "MAX", true); }
Usual fn_min(Args a) { return min_max(a, "MIN", false); }

// MOD(dividend, divisor): the remainder moved into the divisor's sign; the
// dividend itself when the divisor is 0.
Usual fn_mod(Args a) {
  const Usual& x = arg(a, 0);
  const Usual& y = arg(a, 1);
  if (!x.is_number()) arg_error("MOD", 1, x, Type::Float);
  if (!y.is_number()) arg_error("MOD", 2, y, Type::Float);
  if (x.is_long() && y.is_long()) {
    std::int64_t n = x.as_long(), d = y.as_long();
    if (d == 0) return x;
    if (d == -1) return Usual(0);
    std::int64_t r = n % d;
    if (r != 0 && ((r < 0) != (d < 0))) r += d;
    return Usual(static_cast<long long>(r));
  }
  double n = x.as_double(), d = y.as_double();
  if (d == 0) return x;
  double r = std::fmod(n, d);
  if (r != 0 && ((r < 0) != (d < 0))) r += d;
  if (r == 0) r = 0;
  int dec = std::max(x.decimals(), y.decimals());
  return Usual::number(r, 0, dec);
}

Usual fn_sqrt(Args a) {
  double v = need_number(a, 0, "SQRT");
  return Usual(v > 0 ? std::sqrt(v) : 0.0);
}

// LOG of 0 or below has no value: it gives minus infinity, which any number
// text shows as asterisks (as the xBase run time does).
Usual fn_log(Args a) {
  double v = need_number(a, 0, "LOG");
  return Usual(v > 0 ? std::log(v) : -HUGE_VAL);
}

Usual fn_exp(Args a) { return Usual(std::exp(need_number(a, 0, "EXP"))); }

}  // namespace

void register_number_functions() {
  register_function("STR", 1, 3, fn_str);
  register_function("STRZERO", 1, 3, fn_strzero);
  register_function("VAL", 1, 1, fn_val);
  register_function("ROUND", 2, 2, fn_round);
  register_function("INT", 1, 1, fn_int);
  register_function("ABS", 1, 1, fn_abs);
  register_function("MAX", 2, 2, fn_max);
  register_function("MIN", 2, 2, fn_min);
  register_function("MOD", 2, 2, fn_mod);
  register_function("SQRT", 1, 1, fn_sqrt);
  register_function("LOG", 1, 1, fn_log);
  register_function("EXP", 1, 1, fn_exp);
}

}  // namespace quim::rt::stdfn
