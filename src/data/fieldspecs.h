// The named field specs, so that a field list reads like a table structure:
// `CHARACTER40` is a text of 40 characters, `NUMERIC12_2` a number of width 12
// with 2 decimals, `LOGICALFS` a logical value.
//
//   rt::Array{rt::Symbol("VERNAME"), "VERNAME", rt::make_ref<CHARACTER40>(), "Version Name"}
//
// Every class fixes the hyperlabel, type code, width and decimals of its base
// and perhaps a picture, a range or a display width; none holds data of its
// own. A spec is built fresh wherever it is needed.
//
// Regular classes:
//   CHARACTERn   "C", width n, caption "Character<n>" (CHARACTER15's description is " ")
//   NUMERICn     "N" for n up to 10, "F" for 12 and more; caption "Numeric<n>"
//   NUMERICn_d   "F", width n, d decimals, caption "Numeric<n>_<d>"
// Built from arguments: CHARACTERFS (width), NUMERICFS (width, decimals) and
// CONDITIONFS (type, width, decimals). The six settings-width classes
// (GPCDWIDTHFS, PDCDWIDTHFS, TXCDWIDTHFS, PARTYNAMEWIDTHFS, BNOWIDTHFS, RATEFS)
// read their width from the global constants when they are built, and keep it.
//
// Every class is registered by name (register_field_specs); those without
// arguments can be created by name.
#pragma once

#include <string>

#include "data/fieldspec.h"

namespace quim::data {

// ---------------------------------------------------------------- regular classes

namespace detail {
rt::Ref<HyperLabel> regular_label(const std::string& class_name, const std::string& caption,
                                  std::string description = {});
std::string numeric_name(const char* prefix, int width, int decimals);

template <class T>
rt::ClassInfo spec_class(const std::string& name, const rt::ClassInfo& super) {
  return rt::ClassInfo(name, &super).factory([] { return rt::Ref<rt::Object>(rt::make_ref<T>()); });
}
}  // namespace detail

template <int N>
class CharacterSpec final : public CFIELDSPEC {
 public:
  CharacterSpec()
      : CFIELDSPEC(detail::regular_label(class_text(), "Character" + std::to_string(N), N == 15 ? " " : ""),
                   "C", N, 0) {}
  static std::string class_text() { return "CHARACTER" + std::to_string(N); }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = detail::spec_class<CharacterSpec>(class_text(), CFIELDSPEC::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

template <int N, int D = 0>
class NumericSpec final : public NFIELDSPEC {
 public:
  NumericSpec()
      : NFIELDSPEC(detail::regular_label(class_text(), detail::numeric_name("Numeric", N, D)),
                   D > 0 || N >= 12 ? "F" : "N", N, D) {}
  static std::string class_text() { return detail::numeric_name("NUMERIC", N, D); }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = detail::spec_class<NumericSpec>(class_text(), NFIELDSPEC::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

using CHARACTER1 = CharacterSpec<1>;
using CHARACTER2 = CharacterSpec<2>;
using CHARACTER3 = CharacterSpec<3>;
using CHARACTER4 = CharacterSpec<4>;
using CHARACTER5 = CharacterSpec<5>;
using CHARACTER6 = CharacterSpec<6>;
using CHARACTER7 = CharacterSpec<7>;
using CHARACTER8 = CharacterSpec<8>;
using CHARACTER9 = CharacterSpec<9>;
using CHARACTER10 = CharacterSpec<10>;
using CHARACTER11 = CharacterSpec<11>;
using CHARACTER12 = CharacterSpec<12>;
using CHARACTER13 = CharacterSpec<13>;
using CHARACTER14 = CharacterSpec<14>;
using CHARACTER15 = CharacterSpec<15>;
using CHARACTER16 = CharacterSpec<16>;
using CHARACTER17 = CharacterSpec<17>;
using CHARACTER18 = CharacterSpec<18>;
using CHARACTER19 = CharacterSpec<19>;
using CHARACTER20 = CharacterSpec<20>;
using CHARACTER24 = CharacterSpec<24>;
using CHARACTER25 = CharacterSpec<25>;
using CHARACTER30 = CharacterSpec<30>;
using CHARACTER35 = CharacterSpec<35>;
using CHARACTER40 = CharacterSpec<40>;
using CHARACTER41 = CharacterSpec<41>;
using CHARACTER50 = CharacterSpec<50>;
using CHARACTER55 = CharacterSpec<55>;
using CHARACTER60 = CharacterSpec<60>;
using CHARACTER64 = CharacterSpec<64>;
using CHARACTER70 = CharacterSpec<70>;
using CHARACTER80 = CharacterSpec<80>;
using CHARACTER100 = CharacterSpec<100>;
using CHARACTER120 = CharacterSpec<120>;
using CHARACTER136 = CharacterSpec<136>;
using CHARACTER240 = CharacterSpec<240>;
using CHARACTER250 = CharacterSpec<250>;
using CHARACTER255 = CharacterSpec<255>;
using CHARACTER300 = CharacterSpec<300>;

using NUMERIC1 = NumericSpec<1>;
using NUMERIC2 = NumericSpec<2>;
using NUMERIC3 = NumericSpec<3>;
using NUMERIC4 = NumericSpec<4>;
using NUMERIC5 = NumericSpec<5>;
using NUMERIC6 = NumericSpec<6>;
using NUMERIC7 = NumericSpec<7>;
using NUMERIC8 = NumericSpec<8>;
using NUMERIC9 = NumericSpec<9>;
using NUMERIC10 = NumericSpec<10>;
using NUMERIC12 = NumericSpec<12>;
using NUMERIC13 = NumericSpec<13>;
using NUMERIC14 = NumericSpec<14>;
using NUMERIC15 = NumericSpec<15>;
using NUMERIC20 = NumericSpec<20>;

using NUMERIC4_2 = NumericSpec<4, 2>;
using NUMERIC5_2 = NumericSpec<5, 2>;
using NUMERIC5_3 = NumericSpec<5, 3>;
using NUMERIC6_1 = NumericSpec<6, 1>;
using NUMERIC6_2 = NumericSpec<6, 2>;
using NUMERIC6_3 = NumericSpec<6, 3>;
using NUMERIC7_2 = NumericSpec<7, 2>;
using NUMERIC7_3 = NumericSpec<7, 3>;
using NUMERIC7_4 = NumericSpec<7, 4>;
using NUMERIC8_2 = NumericSpec<8, 2>;
using NUMERIC8_3 = NumericSpec<8, 3>;
using NUMERIC8_4 = NumericSpec<8, 4>;
using NUMERIC8_5 = NumericSpec<8, 5>;
using NUMERIC9_1 = NumericSpec<9, 1>;
using NUMERIC9_2 = NumericSpec<9, 2>;
using NUMERIC9_3 = NumericSpec<9, 3>;
using NUMERIC9_4 = NumericSpec<9, 4>;
using NUMERIC9_5 = NumericSpec<9, 5>;
using NUMERIC10_1 = NumericSpec<10, 1>;
using NUMERIC10_2 = NumericSpec<10, 2>;
using NUMERIC10_3 = NumericSpec<10, 3>;
using NUMERIC10_4 = NumericSpec<10, 4>;
using NUMERIC11_2 = NumericSpec<11, 2>;
using NUMERIC11_3 = NumericSpec<11, 3>;
using NUMERIC11_4 = NumericSpec<11, 4>;
using NUMERIC12_2 = NumericSpec<12, 2>;
using NUMERIC12_3 = NumericSpec<12, 3>;
using NUMERIC12_4 = NumericSpec<12, 4>;
using NUMERIC13_2 = NumericSpec<13, 2>;
using NUMERIC14_2 = NumericSpec<14, 2>;
using NUMERIC15_2 = NumericSpec<15, 2>;

// ---------------------------------------------------------------- the other classes

#define QUIM_FIELD_SPEC_CLASS(NAME, BASE)                                \
  class NAME : public BASE {                                             \
   public:                                                               \
    NAME();                                                              \
    static const rt::ClassInfo& klass();                                 \
    const rt::ClassInfo& class_info() const override { return klass(); } \
  }

// Time of day as four digits HHMM, shown "@R 99:99"; DEFAULTVALUE is now.
QUIM_FIELD_SPEC_CLASS(TIMEFS, CFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(MEMOFS, CFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(LOGICALFS, TBFIELDSPEC);
// Whole numbers and amounts with group separators, blank for zero (ZERO) or not (COMM).
QUIM_FIELD_SPEC_CLASS(NUMERIC9ZERO, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC9COMM, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC12_2ZERO, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC12_2COMM, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC14_2ZERO, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC14_2COMM, NFIELDSPEC);
// Percentages shown with a percent sign.
QUIM_FIELD_SPEC_CLASS(NUMERIC5_2P, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(NUMERIC6_2P, NFIELDSPEC);
// Counts that may not be negative.
QUIM_FIELD_SPEC_CLASS(CRDAYS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(QTY5, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(DAYS5, NFIELDSPEC);
// Widths from the global constants, taken when the field spec is built.
QUIM_FIELD_SPEC_CLASS(GPCDWIDTHFS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(PDCDWIDTHFS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(TXCDWIDTHFS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(PARTYNAMEWIDTHFS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(BNOWIDTHFS, NFIELDSPEC);
QUIM_FIELD_SPEC_CLASS(RATEFS, NFIELDSPEC);

#undef QUIM_FIELD_SPEC_CLASS

// Dates shown DD/MM/YY whatever the run's date format.
class DATEFSYY final : public DATEFS {
 public:
  DATEFSYY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string TRANSFORM(const rt::Usual& value) const override;
};

// Dates in the run's format, ten positions wide.
class DATEFSYYYY final : public DATEFS {
 public:
  DATEFSYYYY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  long LENGTH() const override { return 10; }
};

// Dates shown MM/DD/YYYY whatever the run's date format.
class DATEFSMMDDYYYY final : public DATEFS {
 public:
  DATEFSMMDDYYYY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  long LENGTH() const override { return 10; }
  std::string TRANSFORM(const rt::Usual& value) const override;
};

// A text of a given width.
class CHARACTERFS final : public CFIELDSPEC {
 public:
  explicit CHARACTERFS(long width);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// A number of a given width and decimals: "F" with decimals, "N" without.
class NUMERICFS final : public NFIELDSPEC {
 public:
  explicit NUMERICFS(long width, long decimals = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// A spec from a stored type code, width and decimals (user-defined fields).
// A type "N" with decimals becomes "F"; any other code is kept as given.
class CONDITIONFS final : public TBFIELDSPEC {
 public:
  CONDITIONFS(std::string type, long width, long decimals = 0);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// ---------------------------------------------------------------- widths from the settings

// Reads a field of the global constants object by name (GPCDWIDTH,
// PDCDWIDTH, TXCDWIDTH, PARTYNAMEWIDTH, BHNOWIDTH, STRATEWIDTH and the
// inventory widths). An installed reader answers first; without one the
// program-wide global constants object answers (settings::globalconst).
// When neither answers a positive whole number, the built-in widths serve:
// 5, 7, 5, 30, 10 and 8.
using ConstantReader = std::function<rt::Usual(rt::Symbol field)>;
// Installs a reader (empty: the built-in widths) and returns the previous one.
ConstantReader set_constant_reader(ConstantReader reader);
// Reads through an object's accesses of those names.
ConstantReader constant_reader_of(rt::Ref<rt::Object> constants);
long setting_width(rt::Symbol field);
// The value of a field of the global constants: the installed reader's
// answer, else the program-wide object's, else nil.
rt::Usual global_setting(rt::Symbol field);
// That field as a whole number: 0 unless it holds a number.
long global_setting_long(rt::Symbol field);
// That field as a date: the empty date unless it holds a date.
rt::Date global_setting_date(rt::Symbol field);

// Registers every field-spec class by name. Idempotent.
void register_field_specs();

}  // namespace quim::data
