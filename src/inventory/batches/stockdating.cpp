#include "inventory/batches/stockdating.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "data/inventory/common.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/mrpvalues.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using data::DBFSERVER;
using data::inventory::day;
using data::inventory::KeepOrder;
using data::inventory::num;
using data::inventory::txt;
using rt::Array;
using rt::Usual;

namespace {

double div0(double a, double b) { return b == 0 ? 0 : a / b; }
using money::round2;
double at_least_one(double box) { return box < 1 ? 1 : box; }

bool cnf_agent() { return settings::has_vxconst() && settings::vxconst().CNFFLAG; }
bool positive_only() { return !settings::has_sysconst() || settings::sysconst().STOCKCTRL == "1"; }
bool remains(double q) { return positive_only() ? q > 0 : q != 0; }

// A receipt noted for the walk.
struct Receipt {
  std::string kind;
  rt::Date date;
  std::int64_t recno = 0;
};

// The purchase-line amounts of PCALCAMT (positions as it numbers them).
struct LineAmounts {
  double net = 0, gross = 0, trade_disc = 0, excise = 0, tpr = 0, header_disc = 0, tax = 0, sc = 0, adsc = 0;
  double value() const { return round2(net - header_disc + tpr + tax + sc + adsc); }
};

// One purchase line worked out by the purchase-line calculation, reached
// by its name (it belongs to the purchase side of the books).
struct LineTerms {
  std::string tax_code;
  double quantity = 0, free = 0, rate = 0, excise = 0, discount = 0;
  std::string discount_type = "%";
  double scheme_disc = 0;
  std::string scheme_type = "%";
  double lot_disc = 0, share = 0, tpr = 0, header_disc_per = 0;
  std::string product, batch_no;
  rt::Ref<data::inventory::PMINFO> method;
};

LineAmounts purchase_line(DBFSERVER* taxtype, DBFSERVER& batch, const LineTerms& t) {
  LineAmounts out;
  const rt::FunctionInfo* calc = rt::find_function(rt::Symbol("PCALCAMT"), rt::Trust::Program);
  if (!calc || !taxtype || !taxtype->USED()) {
    // Without the calculation (or a tax-type table) the line is valued at
    // its rate on its share, without tax.
    out.net = round2(t.quantity * t.rate * (t.share == 0 ? 1 : t.share));
    return out;
  }
  std::vector<Usual> a(34);
  a[0] = Usual(rt::Ref<rt::Object>(taxtype));
  a[1] = Usual(rt::Ref<rt::Object>(&batch));
  a[2] = Usual(t.tax_code);
  a[3] = Usual(t.quantity);
  a[4] = Usual(t.free);
  a[5] = Usual(t.rate);
  a[6] = Usual(t.excise);
  a[7] = Usual(t.discount);
  a[8] = Usual(t.discount_type);
  a[9] = Usual(t.scheme_disc);
  a[10] = Usual(t.scheme_type);
  a[11] = Usual(t.lot_disc);
  a[16] = Usual(t.share);
  a[18] = Usual(t.tpr);
  a[20] = Usual(t.header_disc_per);
  a[28] = Usual(t.product);
  a[29] = Usual(t.batch_no);
  if (t.method) a[32] = Usual(rt::Ref<rt::Object>(t.method.get()));
  a[33] = Usual(1.0);
  const Usual net = calc->fn(std::span<Usual>(a));
  auto n = [&](std::size_t i) { return a[i].is_number() ? a[i].as_double() : 0.0; };
  out.net = net.is_number() ? net.as_double() : 0;
  out.gross = n(12);
  out.trade_disc = n(13);
  out.excise = n(15);
  out.tpr = n(19);
  out.header_disc = n(21);
  out.tax = n(22);
  out.sc = n(23);
  out.adsc = n(24);
  return out;
}

rt::Ref<data::inventory::PMINFO> method_named(DBFSERVER* methods, const std::string& name) {
  auto* pm = dynamic_cast<data::inventory::PURMAS*>(methods);
  if (pm && pm->USED()) return pm->GETPMINFO(name);
  return rt::make_ref<data::inventory::PMINFO>();
}

// The header of a "P" or "I" receipt: its purchase method and discount.
struct HeaderTerms {
  std::string method_name;
  double discount = 0;
};
HeaderTerms header_of(DBFSERVER* headers, DBFSERVER& stock) {
  HeaderTerms h;
  if (!headers || !headers->USED()) return h;
  const std::string key = txt(stock, "STSERIES") +
                          util::pad_left(std::to_string(static_cast<long>(num(stock, "STSEQNO"))), 6, '0');
  if (!headers->SEEK(Usual(key))) return h;
  if (headers->FIELDPOS(Usual("PIPMNAME"))) h.method_name = txt(*headers, "PIPMNAME");
  if (headers->FIELDPOS(Usual("PIDISCOUNT"))) h.discount = num(*headers, "PIDISCOUNT");
  return h;
}

Array detail(std::initializer_list<Usual> values) {
  Array a;
  for (const Usual& v : values) a.add(v);
  return a;
}

// Tax, surcharge and additional surcharge of a rate valuation at the
// batch's purchase tax type (on the MRP taxable value for a type taxed on
// MRP).
double rate_tax(DBFSERVER* taxtype, data::inventory::BATCH& batch, double value, double quantity,
                double unit_price) {
  if (!taxtype || !taxtype->USED()) return 0;
  const std::string code = txt(batch, "BHPTXSEQNO");
  if (!taxtype->SEEK(Usual(code))) return 0;
  double taxable = value;
  if (data::inventory::logic_of(taxtype->FIELDGET(Usual("TXMRPFLAG")))) {
    double free_value = 0;
    taxable = GETMRPTAXABLE(*taxtype, &batch, quantity, 0, unit_price, code, txt(batch, "BHPDCODE"),
                            txt(batch, "BHNO"), rt::Date(), std::nullopt, std::nullopt, &free_value);
  }
  double tax = 0, sc = 0, adsc = 0;
  data::inventory::TAXTYPE::GETTAXSCAMOUNTNEW(taxable, tax, sc, adsc, num(*taxtype, "TXRSTRATE"),
                                              num(*taxtype, "TXSCHRG"), num(*taxtype, "TXADSCHRG"),
                                              txt(*taxtype, "TXSCON"), txt(*taxtype, "TXADSCON"), 2, 2);
  return tax + sc + adsc;
}

}  // namespace

Array GETSTOCKDT(data::inventory::BATCH& batch, const StockDatingTables& t, const StockDatingRequest& r) {
  Array rows;
  const std::string code = txt(batch, "BHPDCODE"), number = txt(batch, "BHNO");
  const double box = at_least_one(num(batch, "BHBOXSIZE"));
  const rt::Date stock_date = day(batch, "BHSTOCKDT");
  const double product_disc = t.product && t.product->USED() ? num(*t.product, "PDPDISC") : 0;
  const std::string group_method = t.group && t.group->USED() && t.group->FIELDPOS(Usual("GPPMNAME"))
                                       ? txt(*t.group, "GPPMNAME")
                                       : std::string();
  const std::string scheme_text = txt(batch, "BHPART");
  const Usual sale_tax(txt(batch, "BHSTXSEQNO"));
  auto detail_or_nil = [&](const Array& d) { return r.details ? Usual(d) : Usual(); };

  if (r.mode != "C") {
    const double q = r.quantity - r.free_excluded;
    double value = 0, unit = 0, taxes = 0;
    if (r.mode == "P") {
      unit = num(batch, "BHPPRICE") / box;
      value = round2(q * (unit - unit * product_disc / 100));
      taxes = rate_tax(t.taxtype, batch, value, q, unit);
      value = round2(value + taxes);
    } else {
      const double price = batch.GETBHPRICE(r.mode, t.product, false);
      unit = price;
      if (r.mode == "N" || r.mode == "W") {
        value = round2(r.quantity * price);
        if (r.mode == "W" && t.taxtype && t.taxtype->USED() &&
            t.taxtype->SEEK(Usual(txt(batch, "BHPTXSEQNO"))) &&
            data::inventory::logic_of(t.taxtype->FIELDGET(Usual("TXMRPFLAG")))) {
          taxes = rate_tax(t.taxtype, batch, value, r.quantity, price);
          value = round2(value + taxes);
        }
      } else {
        value = round2(q * price);
      }
    }
    const Array d = detail(
        {Usual(""), Usual(r.free_excluded), Usual(round2(unit)), Usual(product_disc), Usual(0.0),
         Usual(round2(num(batch, "BHEXDUTY") / box)), Usual(round2(num(batch, "BHTPR") / box)),
         Usual(txt(batch, "BHPTXSEQNO")), Usual(0.0), Usual(0.0), Usual(0.0), Usual(0.0), Usual(0.0),
         Usual(taxes), Usual(q), Usual(r.free_excluded), Usual(scheme_text), Usual(r.location), sale_tax});
    rows.add(Usual(Array{Usual("C"), Usual(0.0), Usual(stock_date), Usual(r.quantity), Usual(value),
                         detail_or_nil(d), Usual(0.0), Usual("A")}));
    return rows;
  }

  if (!t.stock || !t.stock->USED()) return rows;
  DBFSERVER& stock = *t.stock;
  KeepOrder keep(stock);
  stock.SETORDER(Usual("ST_PB"));

  // The receipts of the scanned kinds up to the as-on date. Within a kind
  // the rows sort by series before date, so a later row of one series may
  // stand before an earlier row of the next: it is passed over, never
  // taken as the end of the kind.
  std::vector<Receipt> receipts;
  for (char c : r.letters) {
    const std::string kind(1, c);
    stock.SEEK(Usual(code + number + kind), Usual(true));
    for (; !stock.EOF_() && txt(stock, "STPDCODE") == code && txt(stock, "STBHNO") == number &&
           txt(stock, "STSR") == kind;
         stock.SKIP()) {
      const rt::Date when = day(stock, "STDATE");
      if (!r.as_on.empty() && when > r.as_on) continue;
      receipts.push_back({kind, when, stock.RECNO()});
    }
  }
  std::stable_sort(receipts.begin(), receipts.end(),
                   [](const Receipt& a, const Receipt& b) { return a.date > b.date; });

  double remaining = r.quantity;
  std::int64_t last_header = 0;
  for (const Receipt& rc : receipts) {
    if (!remains(remaining)) break;
    stock.GOTO(rc.recno);
    const double row_box = at_least_one(num(stock, "STBOXSIZE"));
    const double qty_in = num(stock, "STQTYIN"), free = num(stock, "STFREEQTY");
    const double total = qty_in + std::trunc(free);
    const double taken = std::min(remaining, total);
    remaining -= taken;
    const double share = div0(taken, total);
    double value = 0, excise = 0;
    LineAmounts amounts;
    std::string method_name = group_method;
    double header_disc = 0;
    const double unit_rate = num(stock, "STRATE") / row_box;
    const bool with_header = rc.kind == "P" || (rc.kind == "I" && t.transfer_headers);
    double unit_excise = num(stock, "STEXTDON") / row_box;
    if (with_header) {
      last_header = rc.recno;
      const HeaderTerms h = header_of(rc.kind == "P" ? t.purchase_headers : t.transfer_headers, stock);
      method_name = h.method_name;
      header_disc = h.discount;
      const auto method = method_named(t.purchase_methods, h.method_name);
      if (method->MTDFLAG == "A") unit_excise = num(stock, "STEXTDON");
      if (cnf_agent()) {
        value = round2(taken * num(stock, "STRATE"));
        excise = round2(taken * num(stock, "STEXTDON"));
      } else {
        LineTerms lt;
        lt.tax_code = txt(stock, "STTXSEQNO");
        lt.quantity = qty_in;
        lt.free = free;
        lt.rate = unit_rate;
        lt.excise = unit_excise;
        lt.discount = num(stock, "STDISCOUNT");
        lt.discount_type = data::inventory::GETDISCTYPE(stock);
        lt.scheme_disc = data::inventory::GETSCHDISC(stock);
        lt.scheme_type = data::inventory::GETSDISCTYPE(stock);
        lt.lot_disc = data::inventory::GETLOTDISC(stock);
        lt.share = share;
        lt.tpr = num(stock, "STDISCTPR") / row_box;
        lt.header_disc_per = header_disc;
        lt.product = txt(stock, "STPDCODE");
        lt.batch_no = txt(stock, "STBHNO");
        lt.method = method;
        if (t.taxtype && t.taxtype->USED()) t.taxtype->SEEK(Usual(lt.tax_code));
        amounts = purchase_line(t.taxtype, batch, lt);
        value = amounts.value();
        excise = amounts.excise;
      }
    } else {
      value =
          round2(data::inventory::charged_quantity(qty_in, free) * num(stock, "STRATE") * share / row_box);
    }
    const bool valued_by_calc = with_header && !cnf_agent();
    const Array d = detail(
        {Usual(with_header ? method_name : std::string()), Usual(div0(free * taken, total)), Usual(unit_rate),
         Usual(header_disc), Usual(num(stock, "STDISCOUNT")), Usual(unit_excise),
         Usual(num(stock, "STDISCTPR")), Usual(txt(stock, "STTXSEQNO")),
         Usual(valued_by_calc ? amounts.gross : 0.0), Usual(valued_by_calc ? amounts.header_disc : 0.0),
         Usual(valued_by_calc ? amounts.trade_disc : 0.0), Usual(valued_by_calc ? amounts.excise : excise),
         Usual(valued_by_calc ? amounts.tpr : 0.0), Usual(amounts.tax + amounts.sc + amounts.adsc),
         Usual(data::inventory::charged_quantity(qty_in, free)), Usual(free),
         Usual(data::inventory::GETSCHEMESTRING(qty_in, free, num(stock, "STSDISCOUN"),
                                                txt(stock, "STSDISCTYP"))),
         Usual(r.location), sale_tax});
    rows.add(Usual(Array{Usual(rc.kind), Usual(num(stock, "STSEQNO")), Usual(rc.date), Usual(taken),
                         Usual(value), detail_or_nil(d), Usual(excise), Usual(txt(stock, "STSERIES"))}));
  }

  if (remains(remaining)) {
    double value = 0, excise = 0;
    LineAmounts amounts;
    const double base_open = num(batch, "BHOPQTY");
    double base = base_open, base_free = std::max(0.0, num(batch, "BHOPFRQTY"));
    if (base == 0 && base_free == 0) base = remaining;
    const double share = div0(remaining, base);
    std::string method_name = group_method;
    double disc_per = product_disc;
    double unit_rate = round2(num(batch, "BHPPRICE") / box),
           unit_excise = round2(num(batch, "BHEXDUTY") / box);
    double unit_tpr = round2(num(batch, "BHTPR") / box);
    std::string tax_code = txt(batch, "BHPTXSEQNO");
    std::string scheme = scheme_text;
    if (cnf_agent()) {
      value = round2(remaining * num(batch, "BHPPRICE") / box);
      excise = round2(remaining * num(batch, "BHEXDUTY") / box);
    } else {
      LineTerms lt;
      lt.quantity = base;
      lt.free = base_free;
      lt.share = share;
      if (last_header != 0) {
        stock.GOTO(last_header);
        const std::string kind = txt(stock, "STSR");
        const HeaderTerms h = header_of(kind == "P" ? t.purchase_headers : t.transfer_headers, stock);
        method_name = h.method_name;
        disc_per = h.discount;
        lt.method = method_named(t.purchase_methods, h.method_name);
        const double stored_box = num(stock, "STBOXSIZE");
        lt.tax_code = txt(stock, "STTXSEQNO");
        lt.rate = div0(num(stock, "STRATE"), stored_box);
        lt.excise =
            lt.method->MTDFLAG == "A" ? num(stock, "STEXTDON") : div0(num(stock, "STEXTDON"), stored_box);
        lt.tpr = div0(num(stock, "STDISCTPR"), stored_box);
        lt.product = txt(stock, "STPDCODE");
        lt.batch_no = txt(stock, "STBHNO");
        unit_rate = lt.rate;
        unit_excise = lt.excise;
        unit_tpr = lt.tpr;
        if (num(stock, "STFREEQTY") >= money::kTolerance)
          scheme = data::inventory::GETSCHEMESTRING(num(stock, "STQTYIN"), num(stock, "STFREEQTY"),
                                                    num(stock, "STSDISCOUN"), txt(stock, "STSDISCTYP"));
        if (t.taxtype && t.taxtype->USED()) t.taxtype->SEEK(Usual(tax_code));
      } else {
        lt.method = method_named(t.purchase_methods, group_method);
        lt.tax_code = tax_code;
        lt.rate = num(batch, "BHPPRICE") / box;
        lt.excise = num(batch, "BHEXDUTY") / (lt.method->MTDFLAG == "A" ? 1 : box);
        lt.tpr = num(batch, "BHTPR") / box;
        lt.product = code;
        lt.batch_no = number;
        if (t.taxtype && t.taxtype->USED()) t.taxtype->SEEK(Usual(tax_code));
      }
      lt.header_disc_per = disc_per;
      amounts = purchase_line(t.taxtype, batch, lt);
      value = amounts.value();
      excise = amounts.excise;
    }
    const bool valued_by_calc = !cnf_agent();
    const Array d = detail(
        {Usual(method_name), Usual(div0(base_free * remaining, base)), Usual(unit_rate), Usual(disc_per),
         Usual(0.0), Usual(unit_excise), Usual(unit_tpr), Usual(tax_code),
         Usual(valued_by_calc ? amounts.gross : 0.0), Usual(valued_by_calc ? amounts.header_disc : 0.0),
         Usual(valued_by_calc ? amounts.trade_disc : 0.0), Usual(valued_by_calc ? amounts.excise : excise),
         Usual(valued_by_calc ? amounts.tpr : 0.0), Usual(amounts.tax + amounts.sc + amounts.adsc),
         Usual(base - base_free), Usual(base_free), Usual(scheme), Usual(r.location), sale_tax});
    rows.add(Usual(Array{Usual("O"), Usual(0.0), Usual(stock_date), Usual(remaining), Usual(value),
                         detail_or_nil(d), Usual(excise), Usual("A")}));
  }
  return rows;
}

void register_stock_dating() {
  data::inventory::BATCH::klass().add_method("GETSTOCKDT", [](rt::Object& o, std::span<const Usual> a) {
    auto table = [&](std::size_t i) { return i < a.size() ? data::inventory::server_in(a[i]) : nullptr; };
    auto value = [&](std::size_t i) -> const Usual& {
      static const Usual nil;
      return i < a.size() ? a[i] : nil;
    };
    StockDatingTables t{table(0), table(1), table(2), table(3), table(4), table(5), table(6)};
    StockDatingRequest r;
    r.quantity = value(7).is_number() ? value(7).as_double() : 0;
    if (value(8).is_date()) r.as_on = value(8).as_date();
    r.details = value(9).is_logic() && value(9).as_logic();
    if (value(10).is_string() && !util::trim(value(10).str()).empty()) r.mode = util::trim(value(10).str());
    r.free_excluded = value(11).is_number() ? value(11).as_double() : 0;
    if (value(12).is_string() && !value(12).str().empty()) r.letters = value(12).str();
    if (value(13).is_string()) r.location = value(13).str();
    return Usual(GETSTOCKDT(static_cast<data::inventory::BATCH&>(o), t, r));
  });
}

}  // namespace quim::inventory::batches
