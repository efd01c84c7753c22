#include "invreport/invcolumns.h"

#include <cmath>

#include "data/inventory/common.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::invreport {

using rt::Usual;

namespace {

std::string trim(std::string_view s) { return util::trim(s); }

std::string pad_left(std::string s, long width) {
  if (static_cast<long>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width - static_cast<long>(s.size())), ' ');
  return s;
}

std::string nines(long n) { return std::string(static_cast<std::size_t>(std::max(0L, n)), '9'); }

long whole(const Usual& u) { return u.is_number() ? static_cast<long>(u.as_double()) : 0; }

bool company_in_boxes() { return settings::has_sysconst() && settings::sysconst().SALESINBOX; }

// The value with the decimals it came with.
Usual with_decimals_of(double v, const Usual& like) {
  return like.is_number() && like.decimals() > 0 ? Usual::number(v, 0, like.decimals()) : Usual(v);
}

}  // namespace

// --- the text of a quantity ----------------------------------------------------------

std::string format_quantity(const Usual& value, const QuantityFormat& f, bool* overflow) {
  const double v = value.is_number() ? value.as_double() : 0.0;
  const long n = std::max(1L, f.box_size);
  if (f.in_boxes && n > 1 && v != 0) {
    // A negative quantity prints as the magnitude's boxes and loose units
    // behind one minus sign: -25 in boxes of 10 is "-2-5".
    const double magnitude = std::fabs(v);
    const double boxes = std::trunc(magnitude / static_cast<double>(n));
    const double loose = magnitude - boxes * static_cast<double>(n);
    std::string text = trim(rt::transform(Usual(boxes), f.box_picture));
    if (text.find('*') != std::string::npos && overflow) *overflow = true;
    if (loose > 0) text += "-" + trim(rt::transform(with_decimals_of(loose, value), f.loose_picture));
    if (v < 0) text.insert(0, "-");
    return pad_left(text, f.width);
  }
  if (f.zero_as_dash && v == 0) return pad_left("--", f.width);
  const double fraction = v - std::trunc(v);
  std::string ftext;
  if (fraction != 0) ftext = trim(rt::str_number(fraction, 0, value.is_number() && value.decimals() > 0 ? value.decimals() : 2));
  std::string picture;
  if (ftext.empty()) {
    picture = nines(f.width);
  } else {
    picture = nines(f.width - (static_cast<long>(ftext.size()) - 1));
    picture += "." + nines(static_cast<long>(ftext.size()) - 2);
  }
  return rt::transform(value, picture);
}

// --- the packing column ----------------------------------------------------------------

const rt::ClassInfo& TBREPORTPACKCOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTPACKCOL", &report::TBREPORTCOL::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBREPORTPACKCOL>()); });
  return c;
}

const Usual& TBREPORTPACKCOL::VALUE(const Usual& value) {
  if (value.is_array()) {
    const rt::Array a = value.as_array();
    CASELOT = a.size() >= 4 ? whole(a[4]) : 0;
    BOXSIZE = a.size() >= 3 ? whole(a[3]) : 0;
    STRIPSIZE = a.size() >= 2 ? whole(a[2]) : 0;
    return report::TBREPORTCOL::VALUE(a.empty() ? Usual() : a[1]);
  }
  if (!value.is_nil()) CASELOT = BOXSIZE = STRIPSIZE = 1;
  return report::TBREPORTCOL::VALUE(value);
}

std::string TBREPORTPACKCOL::TRANSFORM(const Usual& value) {
  std::string text = value.is_string() ? value.str() : report::TBREPORTCOL::TRANSFORM(value);
  if (company_in_boxes() && STRIPSIZE > 1) text = trim(rt::transform(Usual(STRIPSIZE), "999")) + " " + text;
  if (REPORTINBOX && BOXSIZE > 1) text = trim(rt::transform(Usual(BOXSIZE), "9999")) + "x" + text;
  return text;
}

// --- the quantity column ---------------------------------------------------------------

const rt::ClassInfo& TBREPORTQTYCOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTQTYCOL", &report::TBREPORTCOL::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBREPORTQTYCOL>()); });
  return c;
}

std::string TBREPORTQTYCOL::TRANSFORM(const Usual& value) {
  QuantityFormat f;
  f.in_boxes = REPORTINBOX;
  // Without a packing column the quantities print in units.
  f.box_size = PACKINGCOL ? PACKINGCOL->BOXSIZE : 1;
  f.zero_as_dash = ZEROASDESH;
  f.width = OFIELDSPEC->LENGTH();
  f.box_picture = BOXQTYPICT;
  f.loose_picture = LOOSEQTYPICT;
  bool overflow = false;
  std::string text = format_quantity(value, f, &overflow);
  if (overflow) {
    ++overflows;
    data::inventory::log_line("Report column " + std::string(SYMNAME.name()) + ": the quantity " +
                              rt::str_number(value, 0, -1) + " has more boxes than its column shows");
  }
  return text;
}

// --- the rate column ------------------------------------------------------------------

const rt::ClassInfo& TBREPORTRATECOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTRATECOL", &report::TBREPORTCOL::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBREPORTRATECOL>()); });
  return c;
}

const Usual& TBREPORTRATECOL::VALUE(const Usual& value) {
  if (value.is_array()) {
    const rt::Array a = value.as_array();
    BOXSIZE = a.size() >= 2 ? whole(a[2]) : 0;
    return report::TBREPORTCOL::VALUE(a.empty() ? Usual() : a[1]);
  }
  return report::TBREPORTCOL::VALUE(value);
}

std::string TBREPORTRATECOL::TRANSFORM(const Usual& value) {
  if (!value.is_number()) return report::TBREPORTCOL::TRANSFORM(value);
  double v = value.as_double();
  if (REPORTINBOX && PACKINGCOL && PACKINGCOL->BOXSIZE > 1) v *= static_cast<double>(PACKINGCOL->BOXSIZE);
  v /= static_cast<double>(std::max(1L, BOXSIZE));
  return report::TBREPORTCOL::TRANSFORM(with_decimals_of(v, value));
}

void register_column_classes() {
  static const bool done = [] {
    rt::register_class(TBREPORTPACKCOL::klass());
    rt::register_class(TBREPORTQTYCOL::klass());
    rt::register_class(TBREPORTRATECOL::klass());
    return true;
  }();
  (void)done;
}

}  // namespace quim::invreport
