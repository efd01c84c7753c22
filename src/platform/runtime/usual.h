// The dynamic value of the run time.
//
// `Usual` is what stored text, settings read by name, parameter rows, saved
// parameters, memory variables and late-bound calls work with: nil, long,
// float (with its display width and decimals), byte string, date, logical,
// array, object, code block, symbol and an opaque pointer. Typed C++ code
// elsewhere should stay typed; Usual is for the places that are dynamic.
//
// Promises:
//  - a Usual is 16 bytes; copying a number, date, logical, symbol or nil never
//    allocates; strings, arrays, objects and code blocks are shared by a
//    reference count (the program is single-threaded);
//  - arrays have reference semantics and one-based indexes, as in xBase;
//  - strings are bytes, never transcoded.
// An array that holds itself is kept alive by its own reference: break such a
// cycle (clear the element) when the array is no longer needed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/ref.h"
#include "platform/runtime/symbol.h"

namespace quim::rt {

enum class Type : std::uint8_t {
  Nil,
  Long,
  Float,
  String,
  Date,
  Logic,
  Array,
  Object,
  CodeBlock,
  Symbol,
  Ptr,
};

// The xBase type letter of a value: "U" nil, "N" long and float, "C" string,
// "D" date, "L" logical, "A" array, "O" object, "B" code block, "S" symbol,
// "P" pointer (the letters ValType() returns).
char type_letter(Type t);
// The run time's name of a type, as error messages quote it ("NUMERIC" ...).
const char* type_name(Type t);

class Usual;
class Object;
class CodeBlock;
struct ArrayRep;
struct StringRep;

// A shared, one-based, growable array of values.
class Array {
 public:
  Array();                        // a new empty array
  explicit Array(std::size_t n);  // a new array of n nils
  Array(std::initializer_list<Usual> items);
  static Array from(std::vector<Usual> items);
  Array(const Array&);
  Array(Array&&) noexcept;
  Array& operator=(const Array&);
  Array& operator=(Array&&) noexcept;
  ~Array();

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // One-based access; throws the run time's bound error when i is out of 1..size().
  Usual& operator[](std::size_t i);
  const Usual& operator[](std::size_t i) const;
  Usual& at0(std::size_t i);  // zero-based, unchecked beyond assert
  const Usual& at0(std::size_t i) const;
  void add(Usual v);                    // AADD
  void insert(std::size_t i, Usual v);  // before one-based position i (i == size()+1 appends)
  void erase(std::size_t i);            // one-based
  void resize(std::size_t n);           // ASIZE: new elements are nil
  void clear();
  std::vector<Usual>& items();
  const std::vector<Usual>& items() const;
  // Shallow copy (ACLONE copies nested arrays too: use clone()).
  Array copy() const;
  Array clone() const;
  bool same(const Array& o) const { return rep_.get() == o.rep_.get(); }
  const void* identity() const { return rep_.get(); }

 private:
  friend class Usual;
  explicit Array(Ref<ArrayRep> r);
  Ref<ArrayRep> rep_;
};

class Usual {
 public:
  Usual() noexcept : type_(Type::Nil) { u_.l = 0; }
  Usual(std::nullptr_t) noexcept : Usual() {}
  Usual(bool b) noexcept : type_(Type::Logic) { u_.l = 0; u_.b = b; }
  Usual(int v) noexcept : type_(Type::Long) { u_.l = v; }
  Usual(long v) noexcept : type_(Type::Long) { u_.l = v; }
  Usual(long long v) noexcept : type_(Type::Long) { u_.l = v; }
  // A float shown with the run time's default width and decimals.
  Usual(double v) noexcept : type_(Type::Float), width_(0), dec_(kDefaultDec) { u_.f = v; }
  Usual(const char* s);
  Usual(std::string_view s);
  Usual(const std::string& s) : Usual(std::string_view(s)) {}
  Usual(Date d) noexcept : type_(Type::Date) { u_.l = 0; u_.d = d.julian(); }
  Usual(Symbol s) noexcept : type_(Type::Symbol) { u_.l = 0; u_.sym = s.id(); }
  Usual(Array a) noexcept;
  Usual(Ref<Object> o) noexcept;
  Usual(Ref<CodeBlock> b) noexcept;
  template <class T>
  Usual(Ref<T> o) noexcept : Usual(Ref<Object>(std::move(o))) {}

  // A float with display width and decimals (as a numeric field or Str() shows it).
  static Usual number(double v, int width, int dec);
  static Usual pointer(std::uintptr_t p);

  Usual(const Usual& o) noexcept;
  Usual(Usual&& o) noexcept;
  Usual& operator=(const Usual& o) noexcept;
  Usual& operator=(Usual&& o) noexcept;
  ~Usual();

  Type type() const { return type_; }
  char letter() const { return type_letter(type_); }
  bool is_nil() const { return type_ == Type::Nil; }
  bool is_long() const { return type_ == Type::Long; }
  bool is_float() const { return type_ == Type::Float; }
  bool is_number() const { return type_ == Type::Long || type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_date() const { return type_ == Type::Date; }
  bool is_logic() const { return type_ == Type::Logic; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }
  bool is_block() const { return type_ == Type::CodeBlock; }
  bool is_symbol() const { return type_ == Type::Symbol; }
  bool is_ptr() const { return type_ == Type::Ptr; }

  // Checked reads: each throws the run time's argument error (GENCODE 1 with
  // the required type) when the value is of another kind.
  std::int64_t as_long() const;  // a float is truncated towards zero
  double as_double() const;      // long or float
  std::string_view as_string() const;
  std::string str() const { return std::string(as_string()); }
  Date as_date() const;
  bool as_logic() const;
  Array as_array() const;
  Ref<Object> as_object() const;
  Ref<CodeBlock> as_block() const;
  Symbol as_symbol() const;
  std::uintptr_t as_ptr() const;

  // Display width and decimals of a number (0 width: the run time's default).
  int width() const { return width_; }
  int decimals() const { return type_ == Type::Long ? 0 : dec_; }
  void set_format(int width, int dec) {
    width_ = static_cast<std::uint8_t>(width);
    dec_ = static_cast<std::uint8_t>(dec);
  }

  // xBase EMPTY(): nil, 0, blank or empty text, empty date, false, empty array.
  bool empty() const;

  // A debug / log text of any value ("NIL", "{Array[3]}", numbers as Str()).
  std::string to_text() const;

  // Evaluate a code block value with arguments (throws unless a code block).
  Usual eval(std::span<const Usual> args = {}) const;
  Usual eval(std::initializer_list<Usual> args) const;

  static constexpr int kDefaultDec = 2;

 private:
  void release() noexcept;
  void retain() const noexcept;
  RcBase* heap() const noexcept { return u_.p; }

  Type type_;
  std::uint8_t width_ = 0;
  std::uint8_t dec_ = 0;
  union {
    std::int64_t l;
    double f;
    std::int32_t d;
    bool b;
    std::uint32_t sym;
    RcBase* p;
    std::uintptr_t ptr;
  } u_;
};

static_assert(sizeof(Usual) == 16);

// An empty value of a type letter ("C" -> "", "N" -> 0, "D" -> empty date,
// "L" -> false, "A" -> {}, anything else nil).
Usual empty_of(char letter);

// Identity of two values as the == operator of the language sees it for
// non-strings (numbers by value, arrays and objects by identity); strings by
// bytes. Used by containers and ASCAN-style lookups.
bool same_value(const Usual& a, const Usual& b);

}  // namespace quim::rt

namespace quim::rt {

// STR(n, width, dec): right-aligned fixed decimals, rounded half away from
// zero; a number that does not fit gives width asterisks. A width below 1
// takes the value's own width (10 integer places by default, plus the
// decimals and the point); dec below 0 takes the value's own decimals.
std::string str_number(const Usual& n, int width = -1, int dec = -1);
std::string str_number(double v, int width, int dec);
// Rounds half away from zero to dec places, as xBase ROUND() does, on the decimal of 15 significant
// digits the double stands for (usual.cpp): 1.005 rounds to 1.01, and 19 * 353.90 less 5%, the
// double 6387.8949999999995, to 6387.90. Zero comes back as +0. util/money.h builds on it.
inline double round_half_away(double v, int dec);

namespace detail {
// Every case, through the value's decimal digits where a tie is near.
double round_half_away_any(double v, int dec);
// The common case inline: 0 to 15 places, a value well within a double's
// fraction and not within a few units in the last place of a tie, decided
// by the product with 10^dec. False: round_half_away decides.
inline bool round_fast(double v, int dec, double& out) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (dec < 0 || dec > 15) return false;
  if (v == 0) {
    out = 0.0;
    return true;
  }
  const double a = v < 0 ? -v : v;
  const double p = kPow10[dec];
  const double x = a * p;
  if (!(x < 1125899906842624.0)) return false;  // NaN, infinite or beyond 2^50
  const auto whole = static_cast<std::int64_t>(x);
  const double frac = x - static_cast<double>(whole);
  const double off = frac - 0.5;
  if ((off < 0 ? -off : off) <= x * 1e-14) return false;
  const double r = static_cast<double>(whole + (off > 0 ? 1 : 0)) / p;
  if (r == 0) return false;
  out = v < 0 ? -r : r;
  return true;
}
}  // namespace detail

inline double round_half_away(double v, int dec) {
  double r;
  return detail::round_fast(v, dec, r) ? r : detail::round_half_away_any(v, dec);
}

// The text a value holds; the empty text for a value of any other kind.
inline std::string text_or_empty(const Usual& v) { return v.is_string() ? v.str() : std::string(); }
// True only for the logical value true.
inline bool is_true(const Usual& v) { return v.is_logic() && v.as_logic(); }
// The number a value holds; 0 for a value of any other kind.
inline double number_or_zero(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }
// The date a value holds; the empty date for a value of any other kind.
inline Date date_or_empty(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

}  // namespace quim::rt
