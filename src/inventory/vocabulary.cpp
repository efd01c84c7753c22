#include "inventory/vocabulary.h"

#include <array>
#include <optional>

#include "data/inventory/stock/stockrules.h"
#include "inventory/batches/registration.h"
#include "inventory/linevalues.h"
#include "inventory/quantities.h"
#include "inventory/rates.h"
#include "inventory/reporthelpers.h"
#include "inventory/tablechecks.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using rt::Array;
using rt::Usual;
using Args = std::span<Usual>;

namespace {

// ---- arguments: a NIL or absent argument takes the function's default ----

double number(Args a, std::size_t i, double fallback = 0) {
  const Usual& v = rt::arg(a, i);
  return v.is_number() ? v.as_double() : fallback;
}
std::optional<double> given_number(Args a, std::size_t i) {
  const Usual& v = rt::arg(a, i);
  return v.is_number() ? std::optional<double>(v.as_double()) : std::nullopt;
}
std::string text(Args a, std::size_t i, const char* fallback = "") {
  const Usual& v = rt::arg(a, i);
  return v.is_string() ? v.str() : std::string(fallback);
}
bool flag(Args a, std::size_t i, bool fallback = false) {
  const Usual& v = rt::arg(a, i);
  return v.is_logic() ? v.as_logic() : fallback;
}
rt::Date date(Args a, std::size_t i) {
  const Usual& v = rt::arg(a, i);
  return v.is_date() ? v.as_date() : rt::Date();
}
Array array(Args a, std::size_t i) {
  const Usual& v = rt::arg(a, i);
  return v.is_array() ? v.as_array() : Array{};
}
// A by-reference result: written back only when the caller passed a place.
void give(Args a, std::size_t i, Usual v) {
  if (i < a.size()) a[i] = std::move(v);
}
// A table server the function needs: a run-time error naming the function
// and the argument when it is not one.
DBFSERVER& table(Args a, std::size_t i, const char* function) {
  DBFSERVER* s = data::inventory::server_in(rt::arg(a, i));
  if (!s) rt::arg_error(function, static_cast<int>(i + 1), rt::arg(a, i), rt::Type::Object);
  return *s;
}
DBFSERVER* optional_table(Args a, std::size_t i) { return data::inventory::server_in(rt::arg(a, i)); }
rt::Object& object(Args a, std::size_t i, const char* function) {
  const Usual& v = rt::arg(a, i);
  if (!v.is_object()) rt::arg_error(function, static_cast<int>(i + 1), v, rt::Type::Object);
  return *v.as_object();
}

// ---- quantities ----

Usual fn_getlooseqty(Args a) { return Usual(GETLOOSEQTY(number(a, 0), number(a, 1), text(a, 2, "S"))); }
Usual fn_getboxqty(Args a) { return Usual(GETBOXQTY(number(a, 0), number(a, 1), text(a, 2, "S"))); }
Usual fn_getboxlooseqty(Args a) {
  return Usual(GETBOXLOOSEQTY(number(a, 0), number(a, 1), static_cast<int>(number(a, 2, 0)),
                              static_cast<int>(number(a, 3, 13))));
}
Usual fn_getboxlooseflag(Args a) { return Usual(GETBOXLOOSEFLAG(given_number(a, 0), text(a, 1, "S"))); }
Usual fn_boxloosearr(Args) { return Usual(BOXLOOSEARR()); }
Usual fn_getpsfactor(Args a) {
  const double factor = GETPSFACTOR(text(a, 0), text(a, 1), number(a, 2), number(a, 3));
  // From loose to box units the factor is the fourth argument as passed.
  if (data::inventory::in_box_units() && text(a, 0) == "L" && text(a, 1) == "B") return rt::arg(a, 3);
  return Usual(factor);
}
Usual fn_prncdqty(Args a) { return Usual(PRNCDQTY(number(a, 0), number(a, 1))); }
Usual fn_getprnqtyfmt(Args a) {
  const PrintedQuantity p = GETPRNQTYFMT(number(a, 0), number(a, 1), number(a, 2), number(a, 3, 1),
                                         static_cast<int>(number(a, 4, 10)));
  give(a, 5, Usual(p.whole));
  give(a, 6, Usual(p.quantity));
  give(a, 7, Usual(p.free));
  give(a, 8, Usual(p.mode));
  return Usual(p.whole);
}

// ---- discounts and line values ----

Usual fn_discountedamt(Args a) {
  double discount = 0, scheme = 0;
  const double net = DISCOUNTEDAMT(number(a, 0), number(a, 1), number(a, 2), number(a, 3), text(a, 4, "%"),
                                   &discount, number(a, 6), text(a, 7, "%"), &scheme);
  give(a, 5, Usual(discount));
  give(a, 8, Usual(scheme));
  return Usual(net);
}
Usual fn_netdiscrate(Args a) { return Usual(NETDISCRATE(number(a, 0), number(a, 1), number(a, 2))); }
Usual fn_calcpddisc(Args a) { return Usual(CALCPDDISC(table(a, 0, "CALCPDDISC"))); }
Usual fn_calcstdiscount(Args a) {
  DiscountBasisLine line;
  line.discount = number(a, 0);
  line.discount_type = text(a, 1, "%");
  line.rate = number(a, 2);
  line.box_size = number(a, 3);
  line.trade_price = number(a, 4);
  line.quantity_factor = number(a, 5);
  line.rate_kind = text(a, 6, "C");
  line.tax_code = text(a, 9);
  return Usual(CALCSTDISCOUNT(line, optional_table(a, 7), optional_table(a, 8)));
}

Usual fn_salesamt(Args a) {
  SalesAmountOptions o;
  o.packing_slip = flag(a, 0);
  o.cash_discount = number(a, 1);
  o.with_free = flag(a, 10);
  o.less_excise = flag(a, 11);
  o.less_discount = flag(a, 12);
  o.add_tax = flag(a, 13);
  o.add_abatement = flag(a, 14);
  o.rate_kind = text(a, 15, "C");
  SalesAmountParts parts;
  const double value =
      SALESAMT(o, table(a, 2, "SALESAMT"), table(a, 3, "SALESAMT"), table(a, 4, "SALESAMT"), &parts);
  give(a, 5, Usual(parts.quantity));
  give(a, 6, Usual(parts.rate));
  give(a, 7, Usual(parts.discount));
  give(a, 8, Usual(parts.abatement));
  give(a, 9, Usual(parts.tax));
  return Usual(value);
}
Usual fn_getslcsval(Args a) {
  const SaleAndCost r = GETSLCSVAL(table(a, 0, "GETSLCSVAL"), table(a, 1, "GETSLCSVAL"),
                                   table(a, 2, "GETSLCSVAL"), number(a, 5));
  give(a, 3, Usual(r.sale));
  give(a, 4, Usual(r.cost));
  return Usual(true);
}

// ---- rates ----

Usual fn_getbhnetpurchrt(Args a) {
  double box = 1;
  const double rate = GETBHNETPURCHRT(table(a, 0, "GETBHNETPURCHRT"), table(a, 1, "GETBHNETPURCHRT"),
                                      number(a, 2), text(a, 3), flag(a, 4, true), &box);
  give(a, 5, Usual(box));
  return Usual(rate);
}
Usual fn_getpdpurchrate(Args a) {
  const ProductPurchaseRate r =
      GETPDPURCHRATE(table(a, 0, "GETPDPURCHRATE"), table(a, 1, "GETPDPURCHRATE"),
                     table(a, 2, "GETPDPURCHRATE"), text(a, 3), flag(a, 6), flag(a, 8));
  give(a, 4, Usual(r.rate));
  give(a, 5, Usual(r.valuation));
  give(a, 7, Usual(r.box_size));
  return Usual(true);
}
Usual fn_getcdprice(Args a) {
  const NoteLineValue r = GETCDPRICE(table(a, 0, "GETCDPRICE"), table(a, 1, "GETCDPRICE"), text(a, 2, "C"),
                                     flag(a, 3), optional_table(a, 6));
  give(a, 4, Usual(r.value));
  give(a, 5, Usual(r.box_size));
  return Usual(r.rate);
}

// ---- report helpers ----

Usual fn_printbottom(Args a) {
  const ExpiredReturned x{number(a, 4), number(a, 5), number(a, 6), number(a, 7)};
  return Usual(
      PRINTBOTTOM(object(a, 0, "PRINTBOTTOM"), object(a, 1, "PRINTBOTTOM"), array(a, 2), array(a, 3), x));
}
Usual fn_printdesc(Args a) { return Usual(PRINTDESC(object(a, 0, "PRINTDESC"), text(a, 1), flag(a, 2))); }
Usual fn_printpfdtl(Args a) {
  ProfitLine p;
  p.series = rt::arg(a, 1);
  p.entry_no = rt::arg(a, 2);
  p.date = date(a, 3);
  p.customer = text(a, 4);
  p.salesman = text(a, 5);
  p.bill = number(a, 6);
  p.sale = number(a, 7);
  p.cost = number(a, 8);
  p.total = flag(a, 9);
  return Usual(PRINTPFDTL(object(a, 0, "PRINTPFDTL"), p));
}
Usual fn_epadl(Args a) { return Usual(EPADL(rt::arg(a, 0), static_cast<int>(number(a, 1)), rt::arg(a, 2))); }
Usual fn_zeroval(Args a) { return Usual(ZEROVAL(text(a, 0))); }
Usual fn_chkmonth(Args a) {
  const Usual& start = rt::arg(a, 1);
  return Usual(static_cast<long long>(
      CHKMONTH(date(a, 0), start.is_date() ? std::optional<rt::Date>(start.as_date()) : std::nullopt)));
}
Usual fn_ratioscan(Args a) { return RATIOSCAN(array(a, 0), rt::arg(a, 1)); }
Usual fn_getpddesc(Args a) {
  const std::string description = GETPDDESC(table(a, 0, "GETPDDESC"), text(a, 1));
  give(a, 2, Usual(description));
  return Usual(true);
}
Usual fn_getfqty(Args a) { return Usual(GETFQTY(table(a, 0, "GETFQTY"), text(a, 1), date(a, 2))); }
Usual fn_expiryprint(Args a) { return Usual(EXPIRYPRINT(date(a, 0), static_cast<int>(number(a, 1, 1)))); }

Usual fn_vxsysexternals(Args) { return Usual(); }

constexpr std::array kInventoryFunctions{
    StoredFunction{"GETLOOSEQTY", 3, fn_getlooseqty},
    StoredFunction{"GETBOXQTY", 3, fn_getboxqty},
    StoredFunction{"GETBOXLOOSEQTY", 4, fn_getboxlooseqty},
    StoredFunction{"GETBOXLOOSEFLAG", 2, fn_getboxlooseflag},
    StoredFunction{"BOXLOOSEARR", 0, fn_boxloosearr},
    StoredFunction{"GETPSFACTOR", 5, fn_getpsfactor},
    StoredFunction{"PRNCDQTY", 2, fn_prncdqty},
    StoredFunction{"GETPRNQTYFMT", 9, fn_getprnqtyfmt},
    StoredFunction{"DISCOUNTEDAMT", 9, fn_discountedamt},
    StoredFunction{"NETDISCRATE", 3, fn_netdiscrate},
    StoredFunction{"CALCPDDISC", 1, fn_calcpddisc},
    StoredFunction{"CALCSTDISCOUNT", 10, fn_calcstdiscount},
    StoredFunction{"SALESAMT", 16, fn_salesamt},
    StoredFunction{"GETSLCSVAL", 6, fn_getslcsval},
    StoredFunction{"GETBHNETPURCHRT", 6, fn_getbhnetpurchrt},
    StoredFunction{"GETPDPURCHRATE", 9, fn_getpdpurchrate},
    StoredFunction{"GETCDPRICE", 7, fn_getcdprice},
    StoredFunction{"PRINTBOTTOM", 8, fn_printbottom},
    StoredFunction{"PRINTDESC", 3, fn_printdesc},
    StoredFunction{"PRINTPFDTL", 10, fn_printpfdtl},
    StoredFunction{"EPADL", 3, fn_epadl},
    StoredFunction{"ZEROVAL", 1, fn_zeroval},
    StoredFunction{"CHKMONTH", 2, fn_chkmonth},
    StoredFunction{"RATIOSCAN", 2, fn_ratioscan},
    StoredFunction{"GETPDDESC", 3, fn_getpddesc},
    StoredFunction{"GETFQTY", 4, fn_getfqty},
    StoredFunction{"EXPIRYPRINT", 2, fn_expiryprint},
    StoredFunction{"_VXSYSEXTERNALS", 0, fn_vxsysexternals},
};

}  // namespace

void register_stored_functions(std::span<const StoredFunction> functions) {
  for (const StoredFunction& f : functions)
    rt::register_function(f.name, 0, f.parameters, f.fn, rt::Trust::User);
}

void register_inventory_functions() {
  register_stored_functions(kInventoryFunctions);
  register_table_check_methods();
  batches::register_batch_handling();
}

}  // namespace quim::inventory
