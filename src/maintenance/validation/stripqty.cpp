#include "maintenance/validation/stripqty.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "settings/globalvalues.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using rt::Usual;

namespace {

// The factor as the picture "9999" shows it: right-aligned in four columns.
std::string four_columns(double factor) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4.0f", factor);
  return buf;
}

// The strip size of the product, or nothing when the master does not hold
// it (the code compared trimmed, exactly).
std::optional<std::pair<double, std::string>> strip_size(std::string_view code) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual("PD_CD");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> product(data::create_table(rt::Symbol("PRODUCT"), data::unopened()), how);
  if (!product) return std::nullopt;
  const std::string wanted = util::trim(code);
  std::string key = wanted;
  if (key.size() < 12) key.append(12 - key.size(), ' ');
  product->SEEK(Usual(key));
  if (product->EOF_()) return std::nullopt;
  const std::string stored = rt::text_or_empty(product->FIELDGET(Usual("PDCODE")));
  if (util::trim(stored) != wanted) return std::nullopt;
  return std::make_pair(rt::number_or_zero(product->FIELDGET(Usual("PDLOWUNIT"))), stored);
}

}  // namespace

std::string bad_factor_text(double factor) {
  return "Convfactor Factor " + four_columns(factor) + "is negative or zero.";
}

std::string bad_product_factor_text(double factor, std::string_view stored_code) {
  return "Convfactor Factor " + four_columns(factor) + "of Product (" + std::string(stored_code) +
         ") is negative or zero.";
}

bool NCONV_STRIP_TABU(std::string_view code, long& strips, long& tablets, std::optional<double> factor) {
  if (tablets == 0) return false;
  double f = 0;
  if (factor) {
    if (*factor <= 0) {
      util::info_box("Error", bad_factor_text(*factor));
      return false;
    }
    f = *factor;
  } else {
    if (util::trim(code).empty()) return false;
    const auto found = strip_size(code);
    if (!found) return false;
    if (found->first <= 0) {
      util::info_box("Error", bad_product_factor_text(found->first, found->second));
      return false;
    }
    f = found->first;
  }
  const double total = static_cast<double>(strips) * f + static_cast<double>(tablets);
  double whole = 0;
  if (money::significant(total)) whole = total < 0 ? -std::trunc(-total / f) : std::trunc(total / f);
  strips = static_cast<long>(whole);
  tablets = static_cast<long>(std::llround(total - whole * f));
  return true;
}

bool FCONV_STRIP_TAB(std::string_view code, std::string_view strips_field, std::string_view tablets_field,
                     std::optional<double> factor, data::DBFSERVER& table) {
  const Usual sf{std::string(strips_field)}, tf{std::string(tablets_field)};
  long strips = static_cast<long>(std::trunc(rt::number_or_zero(table.FIELDGET(sf))));
  long tablets = static_cast<long>(std::trunc(rt::number_or_zero(table.FIELDGET(tf))));
  const bool done = NCONV_STRIP_TABU(code, strips, tablets, factor);
  table.FIELDPUT(sf, Usual(strips));
  table.FIELDPUT(tf, Usual(tablets));
  return done;
}

}  // namespace quim::maintenance::validation
