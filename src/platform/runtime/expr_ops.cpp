// The operators of stored text with xBase semantics: arithmetic on numbers
// (whole numbers stay whole while they fit), text concatenation, date
// arithmetic and the comparisons under the EXACT setting.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime/expr_internal.h"
#include "platform/runtime/settings.h"

namespace quim::rt::expr {

const char* op_text(Op op) {
  switch (op) {
    case Op::Add:
      return "+";
    case Op::Sub:
      return "-";
    case Op::Mul:
      return "*";
    case Op::Div:
      return "/";
    case Op::Mod:
      return "%";
    case Op::Eq:
      return "=";
    case Op::ExactEq:
      return "==";
    case Op::Ne:
      return "!=";
    case Op::Lt:
      return "<";
    case Op::Le:
      return "<=";
    case Op::Gt:
      return ">";
    case Op::Ge:
      return ">=";
    case Op::In:
      return "$";
  }
  return "?";
}

void op_error(const char* op, const Usual& a, const Usual* b) {
  ErrorInfo e;
  e.GENCODE = EG_ARG;
  e.DESCRIPTION = "Argument error";
  e.OPERATION = op;
  e.ARG = b ? Usual(Array{a, *b}) : a;
  e.ARGTYPE = a.type();
  e.ARGNUM = 1;
  raise_fatal(std::move(e));
}

namespace {

Usual zero_divide(Op op, const Usual& a, const Usual& b) {
  ErrorInfo e;
  e.GENCODE = EG_ZERODIV;
  e.DESCRIPTION = "Zero divisor";
  e.OPERATION = op_text(op);
  e.ARG = Array{a, b};
  e.CANSUBSTITUTE = true;
  ErrorInfo copy = e;
  Usual answer = raise(std::move(e));
  if (answer.is_number()) return answer;
  throw RuntimeError(std::move(copy));
}

Usual float_result(double v, int dec) { return Usual::number(v, 0, std::clamp(dec, 0, 18)); }

Usual arith(Op op, const Usual& a, const Usual& b) {
  if (a.is_long() && b.is_long()) {
    std::int64_t x = a.as_long(), y = b.as_long(), r = 0;
    switch (op) {
      case Op::Add:
        if (!__builtin_add_overflow(x, y, &r)) return Usual(static_cast<long long>(r));
        return float_result(double(x) + double(y), 0);
      case Op::Sub:
        if (!__builtin_sub_overflow(x, y, &r)) return Usual(static_cast<long long>(r));
        return float_result(double(x) - double(y), 0);
      case Op::Mul:
        if (!__builtin_mul_overflow(x, y, &r)) return Usual(static_cast<long long>(r));
        return float_result(double(x) * double(y), 0);
      case Op::Div:
        if (y == 0) return zero_divide(op, a, b);
        if (!(x == INT64_MIN && y == -1) && x % y == 0) return Usual(static_cast<long long>(x / y));
        return float_result(double(x) / double(y), Usual::kDefaultDec);
      case Op::Mod:
        if (y == 0) return zero_divide(op, a, b);
        if (y == -1) return Usual(0);
        return Usual(static_cast<long long>(x % y));
      default:
        break;
    }
  }
  double x = a.as_double(), y = b.as_double();
  int da = a.decimals(), db = b.decimals();
  switch (op) {
    case Op::Add:
      return float_result(x + y, std::max(da, db));
    case Op::Sub:
      return float_result(x - y, std::max(da, db));
    case Op::Mul:
      return float_result(x * y, da + db);
    case Op::Div:
      if (y == 0) return zero_divide(op, a, b);
      return float_result(x / y, std::max({Usual::kDefaultDec, da, db}));
    case Op::Mod:
      if (y == 0) return zero_divide(op, a, b);
      return float_result(std::fmod(x, y), std::max(da, db));
    default:
      break;
  }
  op_error(op_text(op), a, &b);
}

// Bytes compared unsigned; the shorter text is padded with blanks.
int compare_padded(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  if (n) {
    int c = std::memcmp(a.data(), b.data(), n);
    if (c) return c < 0 ? -1 : 1;
  }
  for (std::size_t i = n; i < a.size(); ++i)
    if (a[i] != ' ') return static_cast<unsigned char>(a[i]) < ' ' ? -1 : 1;
  for (std::size_t i = n; i < b.size(); ++i)
    if (b[i] != ' ') return static_cast<unsigned char>(b[i]) < ' ' ? 1 : -1;
  return 0;
}

// Ordering of texts: with EXACT off only the right operand's length of the
// left one counts; with EXACT on trailing blanks do not count.
int compare_text(std::string_view a, std::string_view b) {
  if (settings().exact) return compare_padded(a, b);
  if (a.size() > b.size()) a = a.substr(0, b.size());
  std::size_t n = std::min(a.size(), b.size());
  if (n) {
    int c = std::memcmp(a.data(), b.data(), n);
    if (c) return c < 0 ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : 0;
}

bool text_equal(std::string_view a, std::string_view b) {
  if (settings().exact) return compare_padded(a, b) == 0;
  if (b.size() > a.size()) return false;
  return b.empty() || std::memcmp(a.data(), b.data(), b.size()) == 0;
}

int compare_numbers(const Usual& a, const Usual& b) {
  if (a.is_long() && b.is_long()) {
    auto x = a.as_long(), y = b.as_long();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  double x = a.as_double(), y = b.as_double();
  return x < y ? -1 : x > y ? 1 : 0;
}

bool is_equality(Op op) { return op == Op::Eq || op == Op::ExactEq || op == Op::Ne; }

Usual from_order(Op op, int c) {
  switch (op) {
    case Op::Eq:
    case Op::ExactEq:
      return Usual(c == 0);
    case Op::Ne:
      return Usual(c != 0);
    case Op::Lt:
      return Usual(c < 0);
    case Op::Le:
      return Usual(c <= 0);
    case Op::Gt:
      return Usual(c > 0);
    case Op::Ge:
      return Usual(c >= 0);
    default:
      return Usual(false);
  }
}

Usual compare(Op op, const Usual& a, const Usual& b) {
  Type ta = a.type(), tb = b.type();
  if (a.is_string() && b.is_string()) {
    std::string_view x = a.as_string(), y = b.as_string();
    if (op == Op::ExactEq) return Usual(x == y);
    if (op == Op::Eq) return Usual(text_equal(x, y));
    if (op == Op::Ne) return Usual(!text_equal(x, y));
    return from_order(op, compare_text(x, y));
  }
  if (a.is_number() && b.is_number()) return from_order(op, compare_numbers(a, b));
  if (ta == Type::Date && tb == Type::Date) {
    auto x = a.as_date().julian(), y = b.as_date().julian();
    return from_order(op, x < y ? -1 : x > y ? 1 : 0);
  }
  if (ta == Type::Logic && tb == Type::Logic) return from_order(op, int(a.as_logic()) - int(b.as_logic()));
  if (is_equality(op)) {
    bool eq;
    if (ta == Type::Nil || tb == Type::Nil)
      eq = ta == tb;
    else if (ta == tb)
      eq = same_value(a, b);
    else
      op_error(op_text(op), a, &b);
    return Usual(op == Op::Ne ? !eq : eq);
  }
  op_error(op_text(op), a, &b);
}

}  // namespace

Usual negate(const Usual& a) {
  if (a.is_long()) {
    std::int64_t x = a.as_long();
    if (x == INT64_MIN) return float_result(-double(x), 0);
    return Usual(static_cast<long long>(-x));
  }
  if (a.is_float()) {
    Usual r = Usual::number(-a.as_double(), a.width(), a.decimals());
    return r;
  }
  op_error("-", a);
}

Usual binary(Op op, const Usual& a, const Usual& b) {
  switch (op) {
    case Op::Add:
      if (a.is_number() && b.is_number()) return arith(op, a, b);
      if (a.is_string() && b.is_string()) {
        std::string_view x = a.as_string(), y = b.as_string();
        std::string r;
        r.reserve(x.size() + y.size());
        r.append(x).append(y);
        return Usual(r);
      }
      if (a.is_date() && b.is_number()) return Usual(a.as_date() + b.as_long());
      if (a.is_number() && b.is_date()) return Usual(b.as_date() + a.as_long());
      op_error("+", a, &b);
    case Op::Sub:
      if (a.is_number() && b.is_number()) return arith(op, a, b);
      if (a.is_string() && b.is_string()) {
        // The left text's trailing blanks move to the end of the result.
        std::string_view x = a.as_string(), y = b.as_string();
        std::size_t keep = x.find_last_not_of(' ');
        keep = keep == std::string_view::npos ? 0 : keep + 1;
        std::string r;
        r.reserve(x.size() + y.size());
        r.append(x.substr(0, keep)).append(y).append(x.size() - keep, ' ');
        return Usual(r);
      }
      if (a.is_date() && b.is_number()) return Usual(a.as_date() - b.as_long());
      if (a.is_date() && b.is_date()) return Usual(static_cast<long long>(a.as_date() - b.as_date()));
      op_error("-", a, &b);
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
      if (a.is_number() && b.is_number()) return arith(op, a, b);
      op_error(op_text(op), a, &b);
    case Op::In:
      if (a.is_string() && b.is_string()) {
        std::string_view x = a.as_string(), y = b.as_string();
        return Usual(!x.empty() && y.find(x) != std::string_view::npos);
      }
      op_error("$", a, &b);
    default:
      return compare(op, a, b);
  }
}

}  // namespace quim::rt::expr
