#include "data/fieldspecs.h"

#include <utility>

#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/strings.h"

namespace quim::data {

using rt::ClassInfo;
using rt::Symbol;
using rt::Usual;

namespace detail {

rt::Ref<HyperLabel> regular_label(const std::string& class_name, const std::string& caption,
                                  std::string description) {
  return make_label(Symbol(class_name), caption, std::move(description));
}

std::string numeric_name(const char* prefix, int width, int decimals) {
  std::string s = prefix + std::to_string(width);
  if (decimals > 0) s += "_" + std::to_string(decimals);
  return s;
}

}  // namespace detail

namespace {

rt::Ref<HyperLabel> label(const char* name, const char* caption) { return make_label(Symbol(name), caption); }

// A range of 0 and up whose failure names the field spec's own label.
void not_negative(FIELDSPEC& spec, const char* message) {
  spec.SETRANGE(Usual(0), Usual(), make_label(spec.NAMESYM(), spec.caption(), message));
}

}  // namespace

#define QUIM_SPEC_KLASS(NAME, BASE)                                            \
  const ClassInfo& NAME::klass() {                                             \
    static const ClassInfo c = detail::spec_class<NAME>(#NAME, BASE::klass()); \
    return c;                                                                  \
  }

TIMEFS::TIMEFS() : CFIELDSPEC(label("TIMEFS", "Time:"), "C", 4, 0) { set_picture("@R 99:99"); }
QUIM_SPEC_KLASS(TIMEFS, CFIELDSPEC)

MEMOFS::MEMOFS() : CFIELDSPEC(label("MEMOFS", "MemoFS"), "M", 10, 0) {}
QUIM_SPEC_KLASS(MEMOFS, CFIELDSPEC)

LOGICALFS::LOGICALFS() : TBFIELDSPEC(label("LOGICALFS", "LogicalFS "), "L", 1, 0) {}
QUIM_SPEC_KLASS(LOGICALFS, TBFIELDSPEC)

NUMERIC9ZERO::NUMERIC9ZERO() : NFIELDSPEC(label("NUMERIC9ZERO", "Value:"), "N", 9, 0) {
  set_picture("@Z 999,999,999");
}
QUIM_SPEC_KLASS(NUMERIC9ZERO, NFIELDSPEC)

NUMERIC9COMM::NUMERIC9COMM() : NFIELDSPEC(label("NUMERIC9COMM", "Value:"), "N", 9, 0) {
  set_picture("999,999,999");
}
QUIM_SPEC_KLASS(NUMERIC9COMM, NFIELDSPEC)

NUMERIC12_2ZERO::NUMERIC12_2ZERO() : NFIELDSPEC(label("NUMERIC12_2ZERO", "Value:"), "F", 12, 2) {
  set_picture("@Z 9,999,999.99");
}
QUIM_SPEC_KLASS(NUMERIC12_2ZERO, NFIELDSPEC)

NUMERIC12_2COMM::NUMERIC12_2COMM() : NFIELDSPEC(label("NUMERIC12_2COMM", "Value:"), "F", 12, 2) {
  set_picture("9,999,999.99");
}
QUIM_SPEC_KLASS(NUMERIC12_2COMM, NFIELDSPEC)

NUMERIC14_2ZERO::NUMERIC14_2ZERO() : NFIELDSPEC(label("NUMERIC14_2ZERO", "Value:"), "F", 14, 2) {
  set_picture("@Z 999,999,999.99");
}
QUIM_SPEC_KLASS(NUMERIC14_2ZERO, NFIELDSPEC)

NUMERIC14_2COMM::NUMERIC14_2COMM() : NFIELDSPEC(label("NUMERIC14_2COMM", "Value:"), "F", 14, 2) {
  set_picture("999,999,999.99");
}
QUIM_SPEC_KLASS(NUMERIC14_2COMM, NFIELDSPEC)

NUMERIC5_2P::NUMERIC5_2P() : NFIELDSPEC(label("NUMERIC5_2P", "Numeric5_2P"), "F", 5, 2) {
  set_picture("99.99%");
}
QUIM_SPEC_KLASS(NUMERIC5_2P, NFIELDSPEC)

NUMERIC6_2P::NUMERIC6_2P() : NFIELDSPEC(label("NUMERIC6_2P", "Numeric6_2P"), "F", 6, 2) {
  set_picture("999.99%");
}
QUIM_SPEC_KLASS(NUMERIC6_2P, NFIELDSPEC)

CRDAYS::CRDAYS() : NFIELDSPEC(label("NUMERIC3", "Numeric3"), "N", 3, 0) {
  not_negative(*this, "Negative Credit Days Not Allowed");
}
QUIM_SPEC_KLASS(CRDAYS, NFIELDSPEC)

QTY5::QTY5() : NFIELDSPEC(label("NUMERIC5", "Numeric5"), "N", 5, 0) {
  not_negative(*this, "Negative Quantity Not Allowed");
}
QUIM_SPEC_KLASS(QTY5, NFIELDSPEC)

DAYS5::DAYS5() : NFIELDSPEC(label("NUMERIC5", "Numeric5"), "N", 5, 0) {
  not_negative(*this, "Negative Days Not Allowed");
}
QUIM_SPEC_KLASS(DAYS5, NFIELDSPEC)

GPCDWIDTHFS::GPCDWIDTHFS()
    : NFIELDSPEC(label("GPCDWIDTHFS", "GpCdWidthFS"), "C", setting_width("GPCDWIDTH"), 0) {}
QUIM_SPEC_KLASS(GPCDWIDTHFS, NFIELDSPEC)

PDCDWIDTHFS::PDCDWIDTHFS()
    : NFIELDSPEC(label("PDCDWIDTHFS", "PDCDWidthFS"), "C", setting_width("PDCDWIDTH"), 0) {}
QUIM_SPEC_KLASS(PDCDWIDTHFS, NFIELDSPEC)

TXCDWIDTHFS::TXCDWIDTHFS()
    : NFIELDSPEC(label("TXCDWIDTHFS", "TxCdWidthFS"), "C", setting_width("TXCDWIDTH"), 0) {}
QUIM_SPEC_KLASS(TXCDWIDTHFS, NFIELDSPEC)

PARTYNAMEWIDTHFS::PARTYNAMEWIDTHFS()
    : NFIELDSPEC(label("PARTYNAMEWIDTHFS", "PARTYNAMEWidthFS"), "C", setting_width("PARTYNAMEWIDTH"), 0) {}
QUIM_SPEC_KLASS(PARTYNAMEWIDTHFS, NFIELDSPEC)

BNOWIDTHFS::BNOWIDTHFS()
    : NFIELDSPEC(label("BNOWIDTHFS", "BNoWidthFS"), "C", setting_width("BHNOWIDTH"), 0) {}
QUIM_SPEC_KLASS(BNOWIDTHFS, NFIELDSPEC)

RATEFS::RATEFS() : NFIELDSPEC(label("RATE", "RATE"), "F", setting_width("STRATEWIDTH"), 2) {}
QUIM_SPEC_KLASS(RATEFS, NFIELDSPEC)

// ---------------------------------------------------------------- dates

namespace {

// The display text of a date under a date format of its own; the run-wide
// format and century switch come back when the call ends, on every path.
std::string date_text_in(const DATEFS& spec, const Usual& value, const char* format, bool century) {
  rt::SettingGuard f(&rt::RunSettings::date_format, std::string(format));
  rt::SettingGuard c(&rt::RunSettings::century, century);
  return spec.DATEFS::TRANSFORM(value);
}

}  // namespace

DATEFSYY::DATEFSYY() : DATEFS(label("DATEFSYY", "DATEFSYY"), "D", 8, 0) {}
QUIM_SPEC_KLASS(DATEFSYY, DATEFS)
std::string DATEFSYY::TRANSFORM(const Usual& value) const {
  return date_text_in(*this, value, "DD/MM/YY", false);
}

DATEFSYYYY::DATEFSYYYY() : DATEFS(label("DATEFSYYYY", "DATEFSYYYY"), "D", 8, 0) {}
QUIM_SPEC_KLASS(DATEFSYYYY, DATEFS)

DATEFSMMDDYYYY::DATEFSMMDDYYYY() : DATEFS(label("DATEFSMMDDYYYY", "DATEFSMMDDYYYY"), "D", 8, 0) {}
QUIM_SPEC_KLASS(DATEFSMMDDYYYY, DATEFS)
std::string DATEFSMMDDYYYY::TRANSFORM(const Usual& value) const {
  return date_text_in(*this, value, "MM/DD/YYYY", true);
}

#undef QUIM_SPEC_KLASS

// ---------------------------------------------------------------- built from arguments

namespace {

rt::Ref<HyperLabel> caption_label(std::string caption) {
  Symbol name(caption);
  return make_label(name, std::move(caption));
}

std::string condition_caption(const std::string& type, long width, long decimals) {
  std::string s = type + "FieldSpec" + std::to_string(width);
  if (decimals > 0) s += "_" + std::to_string(decimals);
  return s;
}

}  // namespace

// The width is written in four positions and trimmed, as the caption has
// always been built.
CHARACTERFS::CHARACTERFS(long width)
    : CFIELDSPEC(caption_label("Character" + util::trim(rt::str_number(static_cast<double>(width), 4, 0))),
                 "C", width, 0) {}
const ClassInfo& CHARACTERFS::klass() {
  static const ClassInfo c = ClassInfo("CHARACTERFS", &CFIELDSPEC::klass());
  return c;
}

NUMERICFS::NUMERICFS(long width, long decimals)
    : NFIELDSPEC(
          caption_label(detail::numeric_name("Numeric", static_cast<int>(width), static_cast<int>(decimals))),
          decimals > 0 ? "F" : "N", width, decimals) {}
const ClassInfo& NUMERICFS::klass() {
  static const ClassInfo c = ClassInfo("NUMERICFS", &NFIELDSPEC::klass());
  return c;
}

CONDITIONFS::CONDITIONFS(std::string type, long width, long decimals)
    : TBFIELDSPEC(caption_label(condition_caption(type, width, decimals)),
                  type == "N" ? (decimals > 0 ? "F" : "N") : type, width, decimals) {}
const ClassInfo& CONDITIONFS::klass() {
  static const ClassInfo c = ClassInfo("CONDITIONFS", &TBFIELDSPEC::klass());
  return c;
}

// ---------------------------------------------------------------- widths from the settings

namespace {

ConstantReader& reader_slot() {
  static ConstantReader r;
  return r;
}

long built_in_width(Symbol field) {
  static const Symbol gpcd("GPCDWIDTH"), pdcd("PDCDWIDTH"), txcd("TXCDWIDTH"), party("PARTYNAMEWIDTH"),
      bhno("BHNOWIDTH"), rate("STRATEWIDTH");
  if (field == gpcd || field == txcd) return 5;
  if (field == pdcd) return 7;
  if (field == party) return 30;
  if (field == bhno) return 10;
  if (field == rate) return 8;
  return 0;
}

}  // namespace

ConstantReader set_constant_reader(ConstantReader reader) {
  return std::exchange(reader_slot(), std::move(reader));
}

ConstantReader constant_reader_of(rt::Ref<rt::Object> constants) {
  return [constants](Symbol field) {
    return constants && constants->has_access(field) ? constants->get(field) : Usual();
  };
}

Usual global_setting(Symbol field) {
  if (reader_slot()) return reader_slot()(field);
  return settings::global_value(field.name());
}

long global_setting_long(Symbol field) {
  const Usual v = global_setting(field);
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

rt::Date global_setting_date(Symbol field) {
  const Usual v = global_setting(field);
  return v.is_date() ? v.as_date() : rt::Date();
}

long setting_width(Symbol field) {
  const Usual v = global_setting(field);
  if (v.is_number() && v.as_double() >= 1 && v.as_double() < 1e6) return static_cast<long>(v.as_long());
  return built_in_width(field);
}

// ---------------------------------------------------------------- registration

namespace {

template <class... T>
void register_all() {
  (rt::register_class(T::klass()), ...);
}

}  // namespace

void register_field_specs() {
  register_all<HyperLabel, FIELDSPEC, DATEFS, TBFIELDSPEC, CFIELDSPEC, NFIELDSPEC>();
  register_all<CHARACTER1, CHARACTER2, CHARACTER3, CHARACTER4, CHARACTER5, CHARACTER6, CHARACTER7, CHARACTER8,
               CHARACTER9, CHARACTER10, CHARACTER11, CHARACTER12, CHARACTER13, CHARACTER14, CHARACTER15,
               CHARACTER16, CHARACTER17, CHARACTER18, CHARACTER19, CHARACTER20, CHARACTER24, CHARACTER25,
               CHARACTER30, CHARACTER35, CHARACTER40, CHARACTER41, CHARACTER50, CHARACTER55, CHARACTER60,
               CHARACTER64, CHARACTER70, CHARACTER80, CHARACTER100, CHARACTER120, CHARACTER136, CHARACTER240, CHARACTER250,
               CHARACTER255, CHARACTER300>();
  register_all<NUMERIC1, NUMERIC2, NUMERIC3, NUMERIC4, NUMERIC5, NUMERIC6, NUMERIC7, NUMERIC8, NUMERIC9,
               NUMERIC10, NUMERIC12, NUMERIC13, NUMERIC14, NUMERIC15, NUMERIC20>();
  register_all<NUMERIC4_2, NUMERIC5_2, NUMERIC5_3, NUMERIC6_1, NUMERIC6_2, NUMERIC6_3, NUMERIC7_2, NUMERIC7_3,
               NUMERIC7_4, NUMERIC8_2, NUMERIC8_3, NUMERIC8_4, NUMERIC8_5, NUMERIC9_1, NUMERIC9_2, NUMERIC9_3,
               NUMERIC9_4, NUMERIC9_5, NUMERIC10_1, NUMERIC10_2, NUMERIC10_3, NUMERIC10_4, NUMERIC11_2,
               NUMERIC11_3, NUMERIC11_4, NUMERIC12_2, NUMERIC12_3, NUMERIC12_4, NUMERIC13_2, NUMERIC14_2,
               NUMERIC15_2>();
  register_all<TIMEFS, MEMOFS, LOGICALFS, NUMERIC9ZERO, NUMERIC9COMM, NUMERIC12_2ZERO, NUMERIC12_2COMM,
               NUMERIC14_2ZERO, NUMERIC14_2COMM, NUMERIC5_2P, NUMERIC6_2P, CRDAYS, QTY5, DAYS5, DATEFSYY,
               DATEFSYYYY, DATEFSMMDDYYYY, CHARACTERFS, NUMERICFS, CONDITIONFS, GPCDWIDTHFS, PDCDWIDTHFS,
               TXCDWIDTHFS, PARTYNAMEWIDTHFS, BNOWIDTHFS, RATEFS>();
}

}  // namespace quim::data
