#include "data/fieldvalue.h"

#include <cmath>
#include <utility>

#include "util/strings.h"

namespace quim::data {

using rt::Usual;

namespace {

FitResult write(Usual v) { return FitResult{true, std::move(v), {}}; }
FitResult refuse(Usual back, std::string why) { return FitResult{false, std::move(back), std::move(why)}; }

std::string kind_text(const FIELDSPEC& spec) {
  const std::string& t = spec.VALTYPE();
  if (t == "N" || t == "F") return "a number";
  if (t == "C" || t == "M") return "a text";
  if (t == "D") return "a date";
  if (t == "L") return "a logical value";
  return "a value";
}

FitResult wrong_kind(const FIELDSPEC& spec, const Usual& value) {
  return refuse(value, "The field takes " + kind_text(spec) + ", not " + rt::type_name(value.type()));
}

// The failure a field spec recorded, then forgotten so that it does not stay on
// the field spec.
std::string take_status(FIELDSPEC& spec) {
  std::string why = "Invalid value";
  if (spec.STATUS().is_object()) {
    if (auto label = rt::ref_cast<HyperLabel>(spec.STATUS().as_object()); label) {
      if (!label->description().empty()) why = label->description();
    }
  }
  spec.CLEARSTATUS();
  return why;
}

// ROUND(value, decimals), keeping a whole number whole.
Usual rounded(const FIELDSPEC& spec, const Usual& value) {
  int dec = static_cast<int>(spec.DECIMALS());
  if (value.is_long() && dec >= 0) return value;
  double r = rt::round_half_away(value.as_double(), dec < 0 ? 0 : dec);
  if (r == 0) r = 0;  // no negative zero
  if (dec <= 0 && std::fabs(r) < 9.0e18) return Usual(static_cast<long long>(r));
  return Usual::number(r, static_cast<int>(spec.width()), dec);
}

}  // namespace

FitResult fit_value(FIELDSPEC& spec, const Usual& value) {
  const std::string& type = spec.VALTYPE();
  if (type == "N") {
    if (!value.is_number()) return wrong_kind(spec, value);
    if (!std::isfinite(value.as_double())) return refuse(value, "The number is not finite");
    Usual r = rounded(spec, value);
    if (spec.PERFORMVALIDATIONS(r)) {
      spec.CLEARSTATUS();
      return write(std::move(r));
    }
    std::string why = take_status(spec);
    return refuse(std::move(r), std::move(why));
  }
  if (type == "F") {
    if (!value.is_number()) return wrong_kind(spec, value);
    if (!spec.fits_number(value.as_double())) return refuse(value, "Value too large for the field");
    return write(value);
  }
  if (type == "C") {
    if (!value.is_string()) return wrong_kind(spec, value);
    std::string text = value.str();
    std::size_t width = spec.width() > 0 ? static_cast<std::size_t>(spec.width()) : 0;
    const bool cut = util::rtrim(text).size() > width;
    text.resize(width, ' ');
    FitResult r = write(Usual(text));
    r.cut = cut;
    return r;
  }
  if (type == "M") return value.is_string() ? write(value) : wrong_kind(spec, value);
  if (type == "D") return value.is_date() ? write(value) : wrong_kind(spec, value);
  if (type == "L") return value.is_logic() ? write(value) : wrong_kind(spec, value);
  return refuse(value, "Unknown field type " + type);
}

std::string invalid_value_text(std::string_view field_name) {
  return "Invalid Value in " + util::trim(field_name) + " Field";
}

}  // namespace quim::data
