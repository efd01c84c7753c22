#include "platform/runtime/usual.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"

namespace quim::rt {

struct StringRep final : RcBase {
  explicit StringRep(std::string_view v) : s(v) {}
  std::string s;
};

struct ArrayRep final : RcBase {
  std::vector<Usual> items;
};

char type_letter(Type t) {
  switch (t) {
    case Type::Nil: return 'U';
    case Type::Long:
    case Type::Float: return 'N';
    case Type::String: return 'C';
    case Type::Date: return 'D';
    case Type::Logic: return 'L';
    case Type::Array: return 'A';
    case Type::Object: return 'O';
    case Type::CodeBlock: return 'B';
    case Type::Symbol: return 'S';
    case Type::Ptr: return 'P';
  }
  return 'U';
}

const char* type_name(Type t) {
  switch (t) {
    case Type::Nil: return "NIL";
    case Type::Long: return "LONGINT";
    case Type::Float: return "FLOAT";
    case Type::String: return "STRING";
    case Type::Date: return "DATE";
    case Type::Logic: return "LOGIC";
    case Type::Array: return "ARRAY";
    case Type::Object: return "OBJECT";
    case Type::CodeBlock: return "CODEBLOCK";
    case Type::Symbol: return "SYMBOL";
    case Type::Ptr: return "PTR";
  }
  return "NIL";
}

// ---- Array ----------------------------------------------------------------

Array::Array() : rep_(make_ref<ArrayRep>()) {}
Array::Array(std::size_t n) : rep_(make_ref<ArrayRep>()) { rep_->items.resize(n); }
Array::Array(std::initializer_list<Usual> items) : rep_(make_ref<ArrayRep>()) {
  rep_->items.assign(items.begin(), items.end());
}
Array Array::from(std::vector<Usual> items) {
  Array a;
  a.rep_->items = std::move(items);
  return a;
}
Array::Array(Ref<ArrayRep> r) : rep_(std::move(r)) {}
Array::Array(const Array&) = default;
Array::Array(Array&&) noexcept = default;
Array& Array::operator=(const Array&) = default;
Array& Array::operator=(Array&&) noexcept = default;
Array::~Array() = default;
std::size_t Array::size() const { return rep_->items.size(); }
Usual& Array::operator[](std::size_t i) {
  if (i < 1 || i > rep_->items.size()) bound_error("array access", Usual(static_cast<long long>(i)));
  return rep_->items[i - 1];
}
const Usual& Array::operator[](std::size_t i) const {
  if (i < 1 || i > rep_->items.size()) bound_error("array access", Usual(static_cast<long long>(i)));
  return rep_->items[i - 1];
}
Usual& Array::at0(std::size_t i) {
  assert(i < rep_->items.size());
  return rep_->items[i];
}
const Usual& Array::at0(std::size_t i) const {
  assert(i < rep_->items.size());
  return rep_->items[i];
}
void Array::add(Usual v) { rep_->items.push_back(std::move(v)); }
void Array::insert(std::size_t i, Usual v) {
  if (i < 1 || i > rep_->items.size() + 1) bound_error("array insert", Usual(static_cast<long long>(i)));
  rep_->items.insert(rep_->items.begin() + static_cast<std::ptrdiff_t>(i - 1), std::move(v));
}
void Array::erase(std::size_t i) {
  if (i < 1 || i > rep_->items.size()) bound_error("array delete", Usual(static_cast<long long>(i)));
  rep_->items.erase(rep_->items.begin() + static_cast<std::ptrdiff_t>(i - 1));
}
void Array::resize(std::size_t n) { rep_->items.resize(n); }
void Array::clear() { rep_->items.clear(); }
std::vector<Usual>& Array::items() { return rep_->items; }
const std::vector<Usual>& Array::items() const { return rep_->items; }
Array Array::copy() const { return from(rep_->items); }
Array Array::clone() const {
  Array a = copy();
  for (Usual& u : a.items())
    if (u.is_array()) u = u.as_array().clone();
  return a;
}

// ---- Usual ----------------------------------------------------------------

Usual::Usual(const char* s) : Usual(std::string_view(s)) {}

Usual::Usual(std::string_view s) : type_(Type::String) {
  u_.p = new StringRep(s);
  u_.p->add_ref();
}

Usual::Usual(Array a) noexcept : type_(Type::Array) {
  u_.p = a.rep_.detach();
}

Usual::Usual(Ref<Object> o) noexcept {
  if (!o) {
    type_ = Type::Nil;
    u_.l = 0;
    return;
  }
  type_ = Type::Object;
  u_.p = o.detach();
}

Usual::Usual(Ref<CodeBlock> b) noexcept {
  if (!b) {
    type_ = Type::Nil;
    u_.l = 0;
    return;
  }
  type_ = Type::CodeBlock;
  u_.p = b.detach();
}

Usual Usual::number(double v, int width, int dec) {
  Usual u(v);
  u.set_format(width, dec);
  return u;
}

Usual Usual::pointer(std::uintptr_t p) {
  Usual u;
  u.type_ = Type::Ptr;
  u.u_.ptr = p;
  return u;
}

static bool is_heap(Type t) {
  return t == Type::String || t == Type::Array || t == Type::Object || t == Type::CodeBlock;
}

void Usual::retain() const noexcept {
  if (is_heap(type_)) u_.p->add_ref();
}

void Usual::release() noexcept {
  if (is_heap(type_)) u_.p->release();
}

Usual::Usual(const Usual& o) noexcept : type_(o.type_), width_(o.width_), dec_(o.dec_), u_(o.u_) {
  retain();
}

Usual::Usual(Usual&& o) noexcept : type_(o.type_), width_(o.width_), dec_(o.dec_), u_(o.u_) {
  o.type_ = Type::Nil;
  o.u_.l = 0;
}

Usual& Usual::operator=(const Usual& o) noexcept {
  if (this != &o) {
    o.retain();
    release();
    type_ = o.type_;
    width_ = o.width_;
    dec_ = o.dec_;
    u_ = o.u_;
  }
  return *this;
}

Usual& Usual::operator=(Usual&& o) noexcept {
  if (this != &o) {
    release();
    type_ = o.type_;
    width_ = o.width_;
    dec_ = o.dec_;
    u_ = o.u_;
    o.type_ = Type::Nil;
    o.u_.l = 0;
  }
  return *this;
}

Usual::~Usual() { release(); }

namespace {
[[noreturn]] void wrong_type(const Usual& u, Type required) {
  arg_error("conversion", 1, u, required, "Data type error");
}
}  // namespace

std::int64_t Usual::as_long() const {
  if (type_ == Type::Long) return u_.l;
  if (type_ == Type::Float) {
    // Beyond the whole numbers a long holds the value stops at its ends; a
    // value that is no number is 0.
    const double f = u_.f;
    if (std::isnan(f)) return 0;
    if (f >= 9223372036854775808.0) return INT64_MAX;
    if (f < -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(f);
  }
  wrong_type(*this, Type::Long);
}

double Usual::as_double() const {
  if (type_ == Type::Float) return u_.f;
  if (type_ == Type::Long) return static_cast<double>(u_.l);
  wrong_type(*this, Type::Float);
}

std::string_view Usual::as_string() const {
  if (type_ == Type::String) return static_cast<StringRep*>(u_.p)->s;
  wrong_type(*this, Type::String);
}

Date Usual::as_date() const {
  if (type_ == Type::Date) return Date::from_julian(u_.d);
  wrong_type(*this, Type::Date);
}

bool Usual::as_logic() const {
  if (type_ == Type::Logic) return u_.b;
  wrong_type(*this, Type::Logic);
}

Array Usual::as_array() const {
  if (type_ == Type::Array) return Array(Ref<ArrayRep>(static_cast<ArrayRep*>(u_.p)));
  wrong_type(*this, Type::Array);
}

Ref<Object> Usual::as_object() const {
  if (type_ == Type::Object) return Ref<Object>(static_cast<Object*>(u_.p));
  wrong_type(*this, Type::Object);
}

Ref<CodeBlock> Usual::as_block() const {
  if (type_ == Type::CodeBlock) return Ref<CodeBlock>(static_cast<CodeBlock*>(u_.p));
  wrong_type(*this, Type::CodeBlock);
}

Symbol Usual::as_symbol() const {
  if (type_ == Type::Symbol) return Symbol::from_id(u_.sym);
  wrong_type(*this, Type::Symbol);
}

std::uintptr_t Usual::as_ptr() const {
  if (type_ == Type::Ptr) return u_.ptr;
  wrong_type(*this, Type::Ptr);
}

bool Usual::empty() const {
  switch (type_) {
    case Type::Nil: return true;
    case Type::Long: return u_.l == 0;
    case Type::Float: return u_.f == 0.0;
    case Type::String: {
      for (char c : static_cast<StringRep*>(u_.p)->s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
      return true;
    }
    case Type::Date: return u_.d == 0;
    case Type::Logic: return !u_.b;
    case Type::Array: return static_cast<ArrayRep*>(u_.p)->items.empty();
    case Type::Object:
    case Type::CodeBlock: return false;
    case Type::Symbol: return u_.sym == 0;
    case Type::Ptr: return u_.ptr == 0;
  }
  return true;
}

std::string Usual::to_text() const {
  switch (type_) {
    case Type::Nil: return "NIL";
    case Type::Long:
    case Type::Float: {
      std::string s = str_number(*this);
      std::size_t i = s.find_first_not_of(' ');
      return i == std::string::npos ? s : s.substr(i);
    }
    case Type::String: return std::string(as_string());
    case Type::Date: return as_date().dtoc();
    case Type::Logic: return u_.b ? ".T." : ".F.";
    case Type::Array: return "{Array[" + std::to_string(as_array().size()) + "]}";
    case Type::Object: return "{" + static_cast<Object*>(u_.p)->class_name().name() + "}";
    case Type::CodeBlock: return "{|| ... }";
    case Type::Symbol: return "#" + as_symbol().name();
    case Type::Ptr: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(u_.ptr));
      return buf;
    }
  }
  return {};
}

Usual Usual::eval(std::span<const Usual> args) const { return as_block()->eval(args); }

Usual Usual::eval(std::initializer_list<Usual> args) const {
  return as_block()->eval(std::span<const Usual>(args.begin(), args.size()));
}

Usual empty_of(char letter) {
  switch (letter) {
    case 'C':
    case 'M': return Usual("");
    case 'N': return Usual(0);
    case 'D': return Usual(Date());
    case 'L': return Usual(false);
    case 'A': return Usual(Array());
    default: return Usual();
  }
}

bool same_value(const Usual& a, const Usual& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_long() && b.is_long()) return a.as_long() == b.as_long();
    return a.as_double() == b.as_double();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::Nil: return true;
    case Type::String: return a.as_string() == b.as_string();
    case Type::Date: return a.as_date() == b.as_date();
    case Type::Logic: return a.as_logic() == b.as_logic();
    case Type::Array: return a.as_array().same(b.as_array());
    case Type::Object: return a.as_object() == b.as_object();
    case Type::CodeBlock: return a.as_block() == b.as_block();
    case Type::Symbol: return a.as_symbol() == b.as_symbol();
    case Type::Ptr: return a.as_ptr() == b.as_ptr();
    default: return false;
  }
}

// ---- numbers as text ------------------------------------------------------

namespace {

// The digits of |v| as decimal text: its 15 significant digits (the most a
// double holds of any decimal) when they reach one place beyond `dec`, else
// its shortest text, which is all the double can tell there.
struct DecimalDigits {
  std::string digits;  // digit i stands for 10^(exp10 - i)
  int exp10 = 0;
};
DecimalDigits decimal_digits(double a, int dec) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  std::size_t e_at = text.find('e');
  int exp10 = 0;
  std::from_chars(text.data() + e_at + 1 + (text[e_at + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
  if (static_cast<long>(exp10) + dec + 2 > 15) {
    res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    text = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
    e_at = text.find('e');
    std::from_chars(text.data() + e_at + 1 + (text[e_at + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
  }
  DecimalDigits d;
  d.exp10 = exp10;
  for (char c : text.substr(0, e_at))
    if (c != '.') d.digits += c;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds the decimal |v| stands for (decimal_digits) to `dec` places, half
// away from zero, and reads the result back as the nearest double.
double round_decimal_text(double a, int dec) {
  const DecimalDigits d = decimal_digits(a, dec);
  const std::string& digits = d.digits;
  const int exp10 = d.exp10;
  // Digits up to place 10^-dec stay.
  const long keep = static_cast<long>(exp10) + dec + 1;
  if (keep >= static_cast<long>(digits.size())) return a;
  if (keep < 0) return 0.0;
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  int scale = exp10 - static_cast<int>(keep) + 1;  // place of the last kept digit
  if (up) {
    long i = static_cast<long>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<std::size_t>(i)];
  }
  if (kept.empty()) return 0.0;
  kept += 'e' + std::to_string(scale);
  double r = 0;
  std::from_chars(kept.data(), kept.data() + kept.size(), r, std::chars_format::scientific);
  return r;
}

}  // namespace

// The rounding rule of the program. A double stands for the decimal of 15
// significant digits nearest it (the most a double holds of any decimal;
// where the place after dec lies beyond them, its shortest text). A product
// or sum of stored 2- and 3-decimal numbers is that decimal to within a few
// units in its last place: 19 * 353.90 less 5%, 6387.8949999999995 as a
// double, is 6387.895. That decimal is rounded half away from zero.
double detail::round_half_away_any(double v, int dec) {
  if (!std::isfinite(v)) return v;
  if (v == 0) return 0.0;
  const double a = std::fabs(v);
  double r;
  if (dec >= 0 && dec <= 15) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double p = kPow10[dec];
    const double x = a * p;
    // Beyond 2^53 a double has no fraction left to round.
    if (x >= 9007199254740992.0) return v;
    // Away from a tie the product decides as the decimal would; the
    // product's error is a few units in its last place.
    const auto whole = static_cast<std::int64_t>(x);  // x < 2^53
    const double frac = x - static_cast<double>(whole);
    if (x < 1125899906842624.0 && std::fabs(frac - 0.5) > x * 1e-14 + 1e-300) {
      r = static_cast<double>(whole + (frac > 0.5 ? 1 : 0)) / p;
    } else if (x < 1099511627776.0) {
      // Near a tie and below 2^40 the product's floor is exact and the
      // tie decimal (whole + 0.5) / 10^dec has at most 14 significant
      // digits. The value stands for the tie or more exactly when it is at
      // most half a unit of the tie's 15th significant digit below it;
      // the tie double is the correctly rounded quotient below.
      const double tie = static_cast<double>(2 * whole + 1) / (2 * p);
      const double half_unit = 0.5 * std::pow(10.0, std::floor(std::log10(tie)) - 14);
      r = static_cast<double>(whole + (a >= tie - half_unit ? 1 : 0)) / p;
    } else {
      r = round_decimal_text(a, dec);
    }
  } else {
    r = round_decimal_text(a, dec);
  }
  if (r == 0) return 0.0;  // never a negative zero
  return v < 0 ? -r : r;
}

std::string str_number(double v, int width, int dec) {
  if (dec < 0) dec = 0;
  if (dec > 15) dec = 15;
  if (width < 1) width = 10 + (dec > 0 ? dec + 1 : 0);
  double r = round_half_away(v, dec);
  if (r == 0) r = 0;  // no "-0"
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", dec, r);
  if (n < 0 || n > width || !std::isfinite(v)) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width - n), ' ') + buf;
}

std::string str_number(const Usual& n, int width, int dec) {
  if (dec < 0) dec = n.decimals();
  if (width < 1) {
    if (n.width() > 0 && dec == n.decimals()) width = n.width();
    else width = 10 + (dec > 0 ? dec + 1 : 0);
  }
  if (n.is_long()) {
    if (dec == 0) {
      std::string s = std::to_string(n.as_long());
      if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
      return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
    }
  }
  return str_number(n.as_double(), width, dec);
}

}  // namespace quim::rt
