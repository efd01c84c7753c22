// The full value of a sales line through the sales tax engine, and the sale
// and cost values of a stock line.
#include <algorithm>
#include <cmath>

#include "data/inventory/stock/batch.h"
#include "inventory/linevalues.h"
#include "inventory/taxengine.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::num;
using data::inventory::txt;

namespace {

bool field_true(DBFSERVER& s, const char* field) {
  const rt::Usual v = s.FIELDGET(rt::Usual(field));
  return v.is_logic() && v.as_logic();
}

// A field of a stock ("ST") or packing-slip ("PK") line.
struct LineFields {
  const char* prefix;
  std::string name(const char* stem) const { return std::string(prefix) + stem; }
};

}  // namespace

double SALESAMT(const SalesAmountOptions& o, DBFSERVER& line, DBFSERVER& batch, DBFSERVER& taxtype,
                SalesAmountParts* parts) {
  SalesAmountParts r;
  const LineFields f{o.packing_slip ? "PK" : "ST"};
  auto n = [&](const char* stem) { return num(line, f.name(stem).c_str()); };
  // The plain quantity: the engine takes the fraction of a free quantity off
  // it itself.
  const double quantity = n(o.packing_slip ? "QTY" : "QTYIN");
  const double free = n("FREEQTY");
  const double charged = data::inventory::charged_quantity(quantity, free);
  const double replacement = n("REPLQTY");
  const double line_rate = n("RATE");
  const double box = std::max(n("BOXSIZE"), 1.0);
  const double discount = n("DISCOUNT");
  const std::string discount_type = data::inventory::GETDISCTYPE(line);
  const std::string product = txt(line, f.name("PDCODE").c_str());
  const std::string batch_no = txt(line, f.name("BHNO").c_str());
  const std::string tax_code = txt(line, f.name("TXSEQNO").c_str());

  batch.SEEK(rt::Usual(batch_key(product, batch_no)));
  double pricing = line_rate;
  if (o.rate_kind != "C") {
    auto* b = dynamic_cast<data::inventory::BATCH*>(&batch);
    pricing = b ? b->GETBHPRICE(o.rate_kind) : 0.0;
  }
  if (o.less_excise && settings::has_vxconst() && settings::vxconst().CNFFLAG)
    pricing -= num(batch, "BHEXDUTY");

  double gross = money::round(charged * pricing / box, 2);

  SalesLine sl;
  sl.qty = quantity;
  sl.free = free;
  sl.rate = line_rate / box;
  sl.disc = discount;
  sl.disc_type = discount_type;
  sl.sch = data::inventory::GETSCHDISC(line);
  sl.sch_type = data::inventory::GETSDISCTYPE(line);
  sl.product = product;
  sl.batch = batch_no;
  sl.date = data::inventory::day(line, f.name("DATE").c_str());
  sl.lot = data::inventory::GETLOTDISC(line);
  sl.sign = 1;
  sl.mrp = n("MRP") / box;
  SalesLineTotals totals;
  SITAXSYSTEM taxes(taxtype, nullptr, tax_code);
  taxes.SCALCITVALUE(&taxtype, &batch, tax_code, sl, o.cash_discount, totals);

  if (o.add_abatement) gross += totals.promo;
  r.discount = totals.gross - totals.net;
  r.tax = totals.tax + totals.sc + totals.adsc;
  r.abatement = totals.abt;
  r.quantity = charged + (o.with_free ? free + replacement : 0.0);
  double d = 0;
  if (o.less_discount)
    d = rate_wise(discount_type) ? (pricing < 0 ? -discount : discount) : pricing * discount / 100;
  r.rate = (pricing - d) / box;
  const double value = gross - (o.less_discount ? r.discount : 0.0) + (o.add_abatement ? r.abatement : 0.0) +
                       (o.add_tax ? r.tax : 0.0);
  if (parts) *parts = r;
  return money::round(value, 2);
}

SaleAndCost GETSLCSVAL(DBFSERVER& stock, DBFSERVER& batch, DBFSERVER& taxtype, double cash_discount) {
  SaleAndCost r;
  batch.SEEK(rt::Usual(batch_key(txt(stock, "STPDCODE"), txt(stock, "STBHNO"))));
  taxtype.SEEK(rt::Usual(txt(stock, "STTXSEQNO")));
  const double box = std::max(num(batch, "BHBOXSIZE"), 1.0);
  r.cost = (num(stock, "STQTYIN") + std::trunc(num(stock, "STFREEQTY"))) * num(batch, "BHNPRICE") / box;
  const std::string tax_account = txt(taxtype, "TXTAXAC");
  const bool tax_in_sale = (util::trim(tax_account).empty() || tax_account == txt(taxtype, "TXPOSTAC")) &&
                           !field_true(taxtype, "TXVATFLAG");
  SalesAmountOptions o;
  o.cash_discount = cash_discount;
  o.less_discount = true;
  o.add_tax = tax_in_sale;
  o.add_abatement = true;
  r.sale = SALESAMT(o, stock, batch, taxtype);
  return r;
}

}  // namespace quim::inventory
