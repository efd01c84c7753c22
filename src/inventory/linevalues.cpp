#include "inventory/linevalues.h"

#include <algorithm>
#include <cmath>

#include "data/inventory/stock/batch.h"
#include "settings/constants.h"
#include "util/money.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::num;
using data::inventory::rate_wise;
using data::inventory::txt;

namespace {

bool field_true(DBFSERVER& s, const char* field) {
  const rt::Usual v = s.FIELDGET(rt::Usual(field));
  return v.is_logic() && v.as_logic();
}

}  // namespace

std::string batch_key(std::string_view product, std::string_view batch) {
  std::string code(product);
  code.resize(12, ' ');
  return code + data::inventory::batch_no_key(batch);
}

double NETDISCRATE(double first, double second, double third) {
  double r = first + (100 - first) * second / 100;
  r = r + (100 - r) * third / 100;
  return r;
}

double CALCPDDISC(DBFSERVER& stock) {
  const double discount = num(stock, "STDISCOUNT");
  if (rate_wise(data::inventory::GETDISCTYPE(stock))) return discount;
  return num(stock, "STRATE") * discount / 100;
}

double CALCSTDISCOUNT(const DiscountBasisLine& line, DBFSERVER* batch, DBFSERVER* taxtype) {
  const double box = std::max(line.box_size, 1.0);
  if (rate_wise(line.discount_type)) return line.discount / box;
  const std::string basis = settings::has_sysconst() ? settings::sysconst().DISCBASIS : std::string();
  if (line.discount <= 0 && basis != "T") return line.discount;
  const double batch_box = batch ? std::max(num(*batch, "BHBOXSIZE"), 1.0) : 1.0;
  // A batch figure per box of the batch, for the line's box.
  auto per_line_box = [&](const char* field) {
    return batch ? num(*batch, field) / batch_box * line.box_size : 0.0;
  };
  double base = line.rate;
  if (basis == "T") {
    double trade = line.trade_price;
    auto* b = dynamic_cast<data::inventory::BATCH*>(batch);
    const double batch_price = b ? b->GETBHPRICE(line.rate_kind) : 0.0;
    // A batch without a price of that kind leaves the trade price as it is.
    if (batch_price != line.rate && batch_price != 0) trade = trade * line.rate / batch_price;
    base = trade;
  } else if (basis == "P") {
    if (taxtype && taxtype->SEEK(rt::Usual(line.tax_code)) && field_true(*taxtype, "TXLESSMRP"))
      base = line.rate - per_line_box("BHMRP") * num(*taxtype, "TXLESSBY") / 100;
  } else if (basis == "M") {
    base = per_line_box("BHMRP");
  }
  if (settings::has_sysconst() && settings::sysconst().DISCLESSEX) base -= per_line_box("BHEXDUTY");
  const int width = settings::has_sysconst() ? settings::sysconst().DISCWIDTH : 0;
  return money::round(base * line.discount * line.quantity_factor / std::max(line.rate, 0.01),
                             width * 2 + 2);
}

}  // namespace quim::inventory
