#include "data/fieldspec.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "data/notices.h"
#include "platform/runtime/transform.h"

namespace quim::data {

using rt::ClassInfo;
using rt::Object;
using rt::Symbol;
using rt::Usual;

// ---------------------------------------------------------------- labels

HyperLabel::HyperLabel(Symbol name, std::string caption, std::string description, std::string help_context)
    : name_(name),
      caption_(std::move(caption)),
      description_(std::move(description)),
      help_context_(std::move(help_context)) {}

const ClassInfo& HyperLabel::klass() {
  static const ClassInfo c =
      ClassInfo("HYPERLABEL")
          .access("NAMESYM", [](Object& o) { return Usual(static_cast<HyperLabel&>(o).name()); })
          .access("CAPTION", [](Object& o) { return Usual(static_cast<HyperLabel&>(o).caption()); })
          .access("DESCRIPTION", [](Object& o) { return Usual(static_cast<HyperLabel&>(o).description()); })
          .access("HELPCONTEXT", [](Object& o) { return Usual(static_cast<HyperLabel&>(o).help_context()); });
  return c;
}

rt::Ref<HyperLabel> make_label(Symbol name, std::string caption, std::string description,
                               std::string help_context) {
  return rt::make_ref<HyperLabel>(name, std::move(caption), std::move(description), std::move(help_context));
}

// ---------------------------------------------------------------- FIELDSPEC

namespace {

FIELDSPEC& spec(Object& o) { return static_cast<FIELDSPEC&>(o); }
const Usual& first(std::span<const Usual> args) {
  static const Usual nil;
  return args.empty() ? nil : args[0];
}

bool is_numeric_type(std::string_view type) { return type == "N" || type == "F"; }

// -1, 0, 1 for values of one kind; nullopt-like 2 when they cannot be compared.
int compare(const Usual& a, const Usual& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_long() && b.is_long()) return a.as_long() < b.as_long() ? -1 : a.as_long() > b.as_long();
    double x = a.as_double(), y = b.as_double();
    return x < y ? -1 : x > y;
  }
  if (a.is_date() && b.is_date()) return a.as_date() < b.as_date() ? -1 : a.as_date() > b.as_date();
  if (a.is_string() && b.is_string()) {
    int c = a.as_string().compare(b.as_string());
    return c < 0 ? -1 : c > 0;
  }
  return 2;
}

}  // namespace

FIELDSPEC::FIELDSPEC(rt::Ref<HyperLabel> label, std::string type, long width, long decimals)
    : label_(std::move(label)), type_(std::move(type)), width_(width), decimals_(decimals) {}

const ClassInfo& FIELDSPEC::klass() {
  static const ClassInfo c =
      ClassInfo("FIELDSPEC")
          .access("HYPERLABEL", [](Object& o) { return Usual(spec(o).hyperlabel()); })
          .access("NAMESYM", [](Object& o) { return Usual(spec(o).NAMESYM()); })
          .access("VALTYPE", [](Object& o) { return Usual(spec(o).VALTYPE()); })
          .access("LENGTH", [](Object& o) { return Usual(spec(o).LENGTH()); })
          .access("DECIMALS", [](Object& o) { return Usual(spec(o).DECIMALS()); })
          .access("PICTURE", [](Object& o) { return Usual(spec(o).PICTURE()); })
          .access("MINIMUM", [](Object& o) { return spec(o).MINIMUM(); })
          .access("MAXIMUM", [](Object& o) { return spec(o).MAXIMUM(); })
          .access("STATUS", [](Object& o) { return spec(o).STATUS(); })
          .method("TRANSFORM",
                  [](Object& o, std::span<const Usual> a) { return Usual(spec(o).TRANSFORM(first(a))); })
          .method(
              "PERFORMVALIDATIONS",
              [](Object& o, std::span<const Usual> a) { return Usual(spec(o).PERFORMVALIDATIONS(first(a))); })
          .method("CLEARSTATUS",
                  [](Object& o, std::span<const Usual>) { return Usual(spec(o).CLEARSTATUS()); });
  return c;
}

Symbol FIELDSPEC::NAMESYM() const { return label_ ? label_->name() : Symbol(); }
std::string FIELDSPEC::caption() const { return label_ ? label_->caption() : std::string(); }

void FIELDSPEC::SETRANGE(Usual minimum, Usual maximum, rt::Ref<HyperLabel> label) {
  minimum_ = std::move(minimum);
  maximum_ = std::move(maximum);
  range_label_ = label ? std::move(label) : make_label(NAMESYM(), caption(), "Value out of range");
}

bool FIELDSPEC::fits_number(double value) const {
  if (!std::isfinite(value) || width_ < 1 || decimals_ < 0) return false;
  // A column holds at most 15 decimals as the run time writes numbers.
  if (decimals_ > 15) return false;
  return rt::str_number(value, static_cast<int>(width_), static_cast<int>(decimals_)).find('*') ==
         std::string::npos;
}

bool FIELDSPEC::PERFORMVALIDATIONS(const Usual& value) {
  status_ = Usual();
  if (is_numeric_type(type_)) {
    if (!value.is_number()) {
      status_ = Usual(make_label(NAMESYM(), caption(), "A number is required"));
      return false;
    }
    bool fits = value.is_long() && decimals_ == 0 && width_ >= 1
                    ? rt::str_number(value, static_cast<int>(width_), 0).find('*') == std::string::npos
                    : fits_number(value.as_double());
    if (!fits) {
      status_ = Usual(make_label(NAMESYM(), caption(), "Value too large for the field"));
      return false;
    }
  }
  if (!minimum_.is_nil() || !maximum_.is_nil()) {
    int lo = minimum_.is_nil() ? 1 : compare(value, minimum_);
    int hi = maximum_.is_nil() ? -1 : compare(value, maximum_);
    if (lo == 2 || hi == 2 || lo < 0 || hi > 0) {
      status_ = Usual(range_label_);
      return false;
    }
  }
  return true;
}

bool FIELDSPEC::CLEARSTATUS() {
  status_ = Usual();
  return true;
}

std::string FIELDSPEC::TRANSFORM(const Usual& value) const {
  if (!picture_.empty()) return rt::transform(value, picture_);
  switch (value.type()) {
    case rt::Type::Nil:
      return {};
    case rt::Type::Long:
    case rt::Type::Float:
      return rt::str_number(value, width_ > 0 ? static_cast<int>(width_) : -1, static_cast<int>(decimals_));
    case rt::Type::String:
      return value.str();
    case rt::Type::Date:
      return value.as_date().dtoc();
    case rt::Type::Logic:
      return value.as_logic() ? "T" : "F";
    default:
      return value.to_text();
  }
}

// ---------------------------------------------------------------- DATEFS

DATEFS::DATEFS(rt::Ref<HyperLabel> label, std::string type, long width, long decimals)
    : FIELDSPEC(std::move(label), std::move(type), width, decimals) {}

const ClassInfo& DATEFS::klass() {
  static const ClassInfo c = ClassInfo("DATEFS", &FIELDSPEC::klass()).factory([] {
    return rt::Ref<Object>(rt::make_ref<DATEFS>());
  });
  return c;
}

std::string DATEFS::TRANSFORM(const Usual& value) const {
  if (value.is_date() && PICTURE().empty()) return value.as_date().dtoc();
  return FIELDSPEC::TRANSFORM(value);
}

// ---------------------------------------------------------------- TBFIELDSPEC

namespace {

SpecClock& clock_slot() {
  static SpecClock c;
  return c;
}

LocalTime system_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalTime{rt::Date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), tm.tm_hour, tm.tm_min,
                   tm.tm_sec};
}

std::string two_digits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The value of a known type code; false when the code is unknown.
bool value_of_type(std::string_view type, bool empty_date, Usual& out) {
  if (type == "C" || type == "M")
    out = Usual("");
  else if (type == "N")
    out = Usual(0);
  else if (type == "F")
    out = Usual(0.0);
  else if (type == "L")
    out = Usual(false);
  else if (type == "O")
    out = Usual();  // the null object
  else if (type == "D")
    out = Usual(empty_date ? rt::Date() : spec_now().date);
  else
    return false;
  return true;
}

}  // namespace

SpecClock set_spec_clock(SpecClock clock) { return std::exchange(clock_slot(), std::move(clock)); }

LocalTime spec_now() { return clock_slot() ? clock_slot()() : system_now(); }

const ClassInfo& TBFIELDSPEC::klass() {
  static const ClassInfo c =
      ClassInfo("TBFIELDSPEC", &FIELDSPEC::klass())
          .access("DEFAULTVALUE", [](Object& o) { return static_cast<TBFIELDSPEC&>(o).DEFAULTVALUE(); })
          .access("EMPTYVALUE", [](Object& o) { return static_cast<TBFIELDSPEC&>(o).EMPTYVALUE(); });
  return c;
}

Usual TBFIELDSPEC::DEFAULTVALUE() const {
  if (class_name() == Symbol("TIMEFS")) {
    LocalTime now = spec_now();
    return Usual(two_digits(now.hour) + two_digits(now.minute));
  }
  Usual v;
  if (value_of_type(VALTYPE(), false, v)) return v;
  notice_error("CTYPE of " + VALTYPE() + " not found");
  return Usual();
}

Usual TBFIELDSPEC::EMPTYVALUE() const {
  Usual v;
  if (value_of_type(VALTYPE(), true, v)) return v;
  notice_error("cTYPE of " + VALTYPE() + " not found");
  return Usual();
}

const ClassInfo& CFIELDSPEC::klass() {
  static const ClassInfo c = ClassInfo("CFIELDSPEC", &TBFIELDSPEC::klass());
  return c;
}

const ClassInfo& NFIELDSPEC::klass() {
  static const ClassInfo c = ClassInfo("NFIELDSPEC", &TBFIELDSPEC::klass());
  return c;
}

}  // namespace quim::data
