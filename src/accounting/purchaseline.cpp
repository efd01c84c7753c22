#include "accounting/purchaseline.h"

#include <cmath>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/mrpvalues.h"
#include "inventory/rates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using data::inventory::PMINFO;
using inventory::PurchaseLineAmounts;
using inventory::TaxTypeRules;
using rt::Usual;

namespace {

// "R" and "W" give an amount per unit; anything else a percentage.
bool per_unit(const std::string& type) {
  const std::string t = util::trim(type);
  return t == "R" || t == "W";
}

// How the purchase method handles the excise of a line.
struct ExciseRule {
  bool whole_line = false;  // MTDFLAG "A": the trade-discount base is an amount of the line
  bool added = false;       // MEXFLAG "E"
  bool included = false;    // MEXFLAG "I"
  bool modified = false;    // MTDFLAG "R"
  bool tp = false;          // MTPFLAG
};

ExciseRule excise_rule(const PMINFO* m) {
  ExciseRule r;
  if (!m) return r;
  const std::string ex = util::trim(m->MEXFLAG), td = util::trim(m->MTDFLAG);
  r.whole_line = td == "A";
  r.modified = td == "R";
  r.added = ex == "E";
  r.included = ex == "I";
  r.tp = m->MTPFLAG;
  return r;
}

// The excise of `units` and the discount base after it, from `base`.
// `units_excise` is the excise per unit times the units.
void apply_excise(const ExciseRule& r, double units_excise, double whole_line_amount, double& excise, double& base) {
  excise = 0;
  if (r.whole_line) {
    base = whole_line_amount;
    return;
  }
  if (!r.added && !r.included) return;
  excise = units_excise;
  if (r.added) {
    if (!r.modified) base += excise;
  } else {
    if (r.modified) base -= excise;
    excise = 0;
  }
}

}  // namespace

double PCALCAMT(DBFSERVER& taxtype, DBFSERVER* batch, const PurchaseLine& in, const PMINFO* method,
                PurchaseLineAmounts& out) {
  const double lot_given = in.lot_disc;
  out = PurchaseLineAmounts{};
  const double K = in.factor == 0 ? 1.0 : in.factor;
  const double X = in.sign == 0 ? 1.0 : in.sign;
  const double q = in.quantity - util::DECPART(in.free);
  const double F = std::trunc(in.free);
  const double rate = std::fabs(in.rate);
  const ExciseRule ex = excise_rule(method);

  taxtype.SEEK(Usual(in.tax_code));
  const TaxTypeRules t = TaxTypeRules::from_row(taxtype);
  const double tax_rate = data::inventory::num(taxtype, "TXRSTRATE");
  const bool abt_before = util::trim(t.ABTFLAG) == "B";

  // The charged quantity.
  double G = q * K * rate;
  double S = per_unit(in.scheme_type) ? q * K * in.scheme_disc : G * in.scheme_disc / 100;
  double base = G - S;
  double E = 0;
  apply_excise(ex, q * K * in.excise, in.excise * K, E, base);
  double T = per_unit(in.trade_type) ? q * K * in.trade_disc : base * in.trade_disc / 100;
  double abt_base = 0;
  if (t.TXABTONMRP) {
    double unused = 0;
    abt_base = inventory::GETABTTAXABLE(taxtype, batch, in.quantity * K, in.free * K, rate, in.tax_code, in.product,
                                        in.batch_no, rt::Date(), in.mrp_unit, in.local_tax, &unused, true, X);
  } else {
    abt_base = (abt_before ? G + E : G + E - (T + S)) * X;
  }
  double C = abt_base * t.ABTRT / 100;
  // The promotion amount comes back with the amount factor applied once.
  const double P = inventory::GETPROMOAMT(taxtype, batch, in.quantity * K, in.free * K, rate, in.tax_code,
                                          in.product, in.batch_no, rt::Date(), in.mrp_unit, X);
  G *= X;
  E *= X;
  T *= X;
  S *= X;
  const double lot = lot_given * X;

  // The whole free units, when the tax type values them.
  double FG = 0, FE = 0, FT = 0, FS = 0, FI = 0, FN = 0, FP = 0, FH = 0;
  if (F != 0 && (t.TXICFQFLAG || (t.TXFQTYFLAG && !t.TXMRPFLAG))) {
    FG = F * K * rate;
    if (!(t.TXFQTYFLAG && t.TXFQGVFLAG)) {
      // The free units' excise takes the quantity factor, as the charged
      // quantity's does; the amount factor comes once, below.
      double free_base = FG;
      apply_excise(ex, F * K * in.excise, in.excise * K, FE, free_base);
      FS = per_unit(in.scheme_type) ? F * K * in.scheme_disc : free_base * in.scheme_disc / 100;
      FT = per_unit(in.trade_type) ? F * K * in.trade_disc : (free_base - FS) * in.trade_disc / 100;
      FI = t.TXABTONMRP ? 0.0 : (abt_before ? FG + FE : FG + FE - (FT + FS)) * t.ABTRT / 100;
    }
    FG *= X;
    FE *= X;
    FT *= X;
    FI *= X;
    FS *= X;
    if (t.TXICFQFLAG) C += FI;
    FN = FG + FE - FT + FI - FS;
    FP = ex.tp ? X * K * F * in.tpr : 0.0;
    FH = (FN + FP) * in.hd_disc_per / 100;
  }

  G += P;
  double N = G + E - T + C - S;
  const double TP = ex.tp ? X * K * q * in.tpr : 0.0;
  const double H = (N + TP) * in.hd_disc_per / 100;
  N -= lot;

  double taxable = 0, free_taxable = 0;
  const bool free_taxed = t.TXFQTYFLAG && in.free != 0;
  if (t.TXMRPFLAG) {
    taxable = inventory::GETMRPTAXABLE(taxtype, batch, in.quantity * K, in.free * K, rate, in.tax_code, in.product,
                                       in.batch_no, rt::Date(), in.mrp_unit, in.local_tax, &free_taxable, true, C * X,
                                       X);
  } else if (t.TXBEFOREDS) {
    if (free_taxed) free_taxable = FG + FE + (t.TXICFQFLAG ? 0.0 : FI);
    taxable = G + E + C + free_taxable;
  } else {
    if (free_taxed) free_taxable = t.TXFQGVFLAG ? FN : FN + FP - FH - (t.TXICFQFLAG ? FI : 0.0);
    taxable = N + TP - H + free_taxable;
  }
  // The tax-type table may have been moved by the MRP look-ups: the rules
  // were read before, and the rates are the line's own.
  data::inventory::TAXTYPE::GETTAXSCAMOUNTNEW(taxable, out.tax, out.sc, out.adsc, tax_rate, t.SCRT, t.ADSCRT, t.SCON,
                                              t.ADSCON, 5, 5);

  out.lot_disc = lot;
  out.gross = G;
  out.trade_disc = T;
  out.scheme_disc = S;
  out.extra = E;
  out.abatement = C;
  out.tpr = TP;
  out.header_disc = H;
  out.taxable = taxable;
  out.free_taxable = free_taxable;
  out.promo = P;
  return money::round(N, 2);
}

// ---- by position ------------------------------------------------------------------------

namespace {

using Args = std::span<Usual>;

double number(std::span<const Usual> a, std::size_t i, double fallback = 0) {
  const Usual& v = i < a.size() ? a[i] : Usual();
  return v.is_number() ? v.as_double() : fallback;
}
std::string text(std::span<const Usual> a, std::size_t i, const char* fallback = "") {
  const Usual& v = i < a.size() ? a[i] : Usual();
  return v.is_string() ? v.str() : std::string(fallback);
}
const Usual& at(std::span<const Usual> a, std::size_t i) {
  static const Usual nil;
  return i < a.size() ? a[i] : nil;
}
void give(Args a, std::size_t i, double v) {
  if (i < a.size()) a[i] = Usual(v);
}
DBFSERVER& table(std::span<const Usual> a, std::size_t i, const char* function) {
  DBFSERVER* s = data::inventory::server_in(at(a, i));
  if (!s) rt::arg_error(function, static_cast<int>(i + 1), at(a, i), rt::Type::Object);
  return *s;
}

// The line PCALCAMT's positions describe.
PurchaseLine line_of(std::span<const Usual> a) {
  PurchaseLine l;
  l.tax_code = text(a, 2);
  l.quantity = number(a, 3);
  l.free = number(a, 4);
  l.rate = number(a, 5);
  l.excise = number(a, 6);
  l.trade_disc = number(a, 7);
  l.trade_type = text(a, 8, "%");
  l.scheme_disc = number(a, 9);
  l.scheme_type = text(a, 10, "%");
  l.lot_disc = number(a, 11);
  l.factor = number(a, 16, 1);
  l.tpr = number(a, 18);
  l.hd_disc_per = number(a, 20);
  l.product = text(a, 28);
  l.batch_no = text(a, 29);
  if (at(a, 30).is_number()) l.mrp_unit = at(a, 30).as_double();
  if (at(a, 31).is_logic()) l.local_tax = at(a, 31).as_logic();
  l.sign = number(a, 33, 1);
  return l;
}

const PMINFO* method_of(std::span<const Usual> a) {
  const Usual& v = at(a, 32);
  return v.is_object() ? dynamic_cast<const PMINFO*>(v.as_object().get()) : nullptr;
}

// PCALCAMT's 34 positions for the net rate of a purchase line, from the
// arguments of CALCBHNETRT (zero-based `first` is where its tax-type table
// stands; the rest follow as CALCBHNETRT orders them).
std::vector<Usual> net_rate_positions(std::span<const Usual> a, std::size_t first, double sign) {
  std::vector<Usual> p(34);
  for (std::size_t i = 0; i < 6; ++i) p[i] = at(a, first + i);      // tables, code, quantity, free, rate
  for (std::size_t i = 0; i < 6; ++i) p[6 + i] = at(a, first + 7 + i);  // excise to lot discount
  for (std::size_t i = 12; i < 16; ++i) p[i] = Usual(0.0);
  p[16] = Usual(1.0);
  p[18] = at(a, first + 13);  // a further amount per unit
  p[20] = at(a, first + 14);  // invoice discount percentage
  for (std::size_t i = 0; i < 5; ++i) p[28 + i] = at(a, first + 15 + i);  // product to purchase method
  p[33] = Usual(sign);
  return p;
}

inventory::PurchaseLineCalc calc_over(std::vector<Usual> positions) {
  return [positions = std::move(positions)](PurchaseLineAmounts& out) mutable {
    return PCALCAMT(std::span<Usual>(positions), out);
  };
}

Usual fn_calcbhnetrt(Args a) {
  DBFSERVER& taxtype = table(a, 0, "CALCBHNETRT");
  inventory::PurchaseNetRateLine line;
  line.tax_code = text(a, 2);
  line.quantity = number(a, 3);
  line.free = number(a, 4);
  line.box_size = number(a, 6, 1);
  line.add_tax = at(a, 20).is_logic() && at(a, 20).as_logic();
  line.charged = at(a, 21).is_logic() && at(a, 21).as_logic();
  return Usual(inventory::CALCBHNETRT(taxtype, line, calc_over(net_rate_positions(a, 0, number(a, 22, 1)))));
}

// GETPINETRT's positions 2 to 21 are CALCBHNETRT's 1 to 20 with the
// fallback quantity put in between at position 7.
Usual fn_getpinetrt(Args a) {
  const Usual& items = at(a, 0);
  DBFSERVER& taxtype = table(a, 1, "GETPINETRT");
  std::vector<Usual> bh(23);
  for (std::size_t i = 0; i < 5; ++i) bh[i] = at(a, 1 + i);          // tables, code, quantity, free
  bh[5] = at(a, 7);                                                     // rate
  bh[6] = at(a, 22);                                                    // box size
  for (std::size_t i = 7; i < 20; ++i) bh[i] = at(a, 1 + i);          // 9 to 21: CALCBHNETRT's 8 to 20
  inventory::PurchaseNetRateLine line;
  line.tax_code = text(a, 3);
  line.quantity = number(a, 4);
  line.free = number(a, 5);
  line.box_size = number(a, 22, 1);
  line.add_tax = at(a, 24).is_logic() && at(a, 24).as_logic();
  line.charged = at(a, 25).is_logic() && at(a, 25).as_logic();
  const double fallback = number(a, 6);
  if (line.quantity == 0) bh[3] = Usual(fallback);
  const rt::Array list = items.is_array() ? items.as_array() : rt::Array{};
  const std::optional<double> rate = inventory::GETPINETRT(list, taxtype, line, fallback,
                                                           calc_over(net_rate_positions(bh, 0, number(a, 26, 1))));
  if (!rate) return at(a, 21).is_number() ? at(a, 21) : Usual(0.0);
  give(a, 21, *rate);
  return Usual(*rate);
}

// Stored text's PCALCAMT: the amounts come back in its by-reference
// positions.
Usual fn_pcalcamt(Args a) {
  PurchaseLineAmounts out;
  return Usual(PCALCAMT(a, out));
}

}  // namespace

double PCALCAMT(std::span<Usual> a, PurchaseLineAmounts& out) {
  DBFSERVER& taxtype = table(a, 0, "PCALCAMT");
  DBFSERVER* batch = data::inventory::server_in(at(a, 1));
  const double net = PCALCAMT(taxtype, batch, line_of(a), method_of(a), out);
  give(a, 11, out.lot_disc);
  give(a, 12, out.gross);
  give(a, 13, out.trade_disc);
  give(a, 14, out.scheme_disc);
  give(a, 15, out.extra);
  give(a, 17, out.abatement);
  give(a, 19, out.tpr);
  give(a, 21, out.header_disc);
  give(a, 22, out.tax);
  give(a, 23, out.sc);
  give(a, 24, out.adsc);
  give(a, 25, out.taxable);
  give(a, 26, out.free_taxable);
  give(a, 27, out.promo);
  return net;
}

void register_purchase_line_functions() {
  inventory::PITAXSYSTEM::klass().add_method(
      "PCALCAMTTX", [](rt::Object& o, std::span<const Usual> a) {
        std::vector<Usual> positions(a.begin(), a.end());
        positions.resize(34);
        if (positions[33].is_nil()) positions[33] = Usual(1.0);
        PurchaseLineAmounts amounts;
        auto& system = static_cast<inventory::PITAXSYSTEM&>(o);
        return Usual(system.PCALCAMTTX(text(a, 2), amounts, calc_over(std::move(positions))));
      });
  rt::register_function("PCALCAMT", 0, 34, fn_pcalcamt, rt::Trust::User);
  rt::register_function("CALCBHNETRT", 0, 23, fn_calcbhnetrt, rt::Trust::User);
  rt::register_function("GETPINETRT", 0, 27, fn_getpinetrt, rt::Trust::User);
}

}  // namespace quim::accounting
