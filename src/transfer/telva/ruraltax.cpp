// The line taxes of the rural export, as the program's tax calculations
// work them out.
#include <algorithm>
#include <memory>

#include "accounting/purchaseline.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/cdamount.h"
#include "inventory/taxengine.h"
#include "transfer/telva/ruralexport.h"
#include "util/strings.h"

namespace quim::transfer {

namespace inv = data::inventory;

namespace {

// The calculators of one run, made when their side's first line comes.
struct Calculators {
  rt::Ref<inventory::SITAXSYSTEM> sales;
  rt::Ref<inventory::PITAXSYSTEM> purchases;
};

double sales_tax(Calculators& c, const RuralTaxQuery& q) {
  auto* stock = dynamic_cast<inv::STOCK*>(q.line);
  if (!stock) return 0;
  if (!c.sales) c.sales = rt::make_ref<inventory::SITAXSYSTEM>(*q.tax_types);
  // A calculator cleared for the line: what it adds is the line's own tax.
  c.sales->INITWITHZERO();
  inventory::SalesLineTotals totals;
  c.sales->SCALCITVALUE(q.tax_types, q.batches, inv::txt(*stock, "STTXSEQNO"),
                        inventory::SalesLine::from_array(stock->SICALCARRAY(1)), 0, totals);
  return totals.tax;
}

double purchase_tax(Calculators& c, const RuralTaxQuery& q) {
  data::DBFSERVER& s = *q.line;
  if (!c.purchases) c.purchases = rt::make_ref<inventory::PITAXSYSTEM>(*q.tax_types);
  c.purchases->INITWITHZERO();
  const double box = std::max(inv::num(s, "STBOXSIZE"), 1.0);
  const bool whole_line = q.method && util::trim(q.method->MTDFLAG) == "A";
  accounting::PurchaseLine l;
  l.tax_code = inv::txt(s, "STTXSEQNO");
  l.quantity = inv::num(s, "STQTYIN");
  l.free = inv::num(s, "STFREEQTY");
  l.rate = inv::num(s, "STRATE") / box;
  l.excise = inv::num(s, "STEXTDON") / (whole_line ? 1.0 : box);
  l.trade_disc = inv::num(s, "STDISCOUNT");
  l.trade_type = inv::GETDISCTYPE(s);
  l.scheme_disc = inv::GETSCHDISC(s);
  l.scheme_type = inv::GETSDISCTYPE(s);
  l.lot_disc = inv::GETLOTDISC(s);
  l.tpr = inv::num(s, "STDISCTPR") / box;
  l.product = inv::txt(s, "STPDCODE");
  l.batch_no = inv::txt(s, "STBHNO");
  inventory::PurchaseLineAmounts amounts;
  c.purchases->PCALCAMTTX(l.tax_code, amounts, [&](inventory::PurchaseLineAmounts& a) {
    return accounting::PCALCAMT(*q.tax_types, q.batches, l, q.method, a);
  });
  return amounts.tax;
}

double note_tax(const RuralTaxQuery& q) {
  inv::NoteLineCursor cursor(*q.line);
  const util::NoteLine n = cursor.current();
  inventory::NoteAmountServices services;
  const int option = services.GETCDOPT(n.CDSERIES);
  const inventory::CdLine line = inventory::CdLine::from_note(n, option, inv::DECCDQTY(n.CDQTY, n.CDLOWUNIT));
  return inventory::CALCCDAMT(*q.tax_types, q.batches, line, nullptr).TOTALTAX();
}

}  // namespace

RuralTaxOfLine tax_engine_line_tax(data::DBFSERVER&) {
  auto calculators = std::make_shared<Calculators>();
  return [calculators](const RuralTaxQuery& q) -> double {
    if (!q.line || !q.tax_types) return 0;
    switch (q.kind) {
      case RuralTaxQuery::Kind::Sale: return sales_tax(*calculators, q);
      case RuralTaxQuery::Kind::Purchase: return purchase_tax(*calculators, q);
      default: return note_tax(q);
    }
  };
}

}  // namespace quim::transfer
