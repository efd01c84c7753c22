#include "inventory/taxengine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/mrpvalues.h"
#include "platform/runtime/error_context.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/strings.h"

namespace quim::inventory {

namespace di = data::inventory;
using rt::Usual;

namespace {

using money::round2;

double decpart(double q) { return round2(q - std::trunc(q)); }

// A discount type that gives an amount per unit ("R", "W" or "RW"); any
// other type is a percentage.
bool per_unit(std::string_view type) {
  switch (type.size()) {
    case 1: return type[0] == 'R' || type[0] == 'W';
    case 2: return type[0] == 'R' && type[1] == 'W';
    default: return false;
  }
}

// Whether a one-letter setting holds exactly that letter.
bool is(std::string_view v, char letter) { return v.size() == 1 && v[0] == letter; }

// The base letter of a surcharge: one of "T", "S", "N", else "T".
std::string base_letter(std::string_view v) {
  const std::string t = util::trim(v);
  if (t.empty() || std::string_view("TSN").find(t) == std::string_view::npos) return "T";
  return t;
}

double surcharge_base(std::string_view on, double tax, double taxable) {
  if (is(on, 'S')) return taxable;
  if (is(on, 'N')) return taxable + tax;
  return tax;
}

bool flag(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_logic() && v.as_logic();
}

MrpRules mrp_rules(const TaxTypeRules& r) {
  MrpRules m;
  m.TXABTONMRP = r.TXABTONMRP;
  m.TXICFQFLAG = r.TXICFQFLAG;
  m.TXMRPFLAG = r.TXMRPFLAG;
  m.TXFQTYFLAG = r.TXFQTYFLAG;
  m.TXLTEFLAG = r.TXLTEFLAG;
  m.TXABATERT = r.TXABATERT;
  m.TXPROMORT = r.TXPROMORT;
  m.TXMRPINCIC = r.TXMRPINCIC;
  return m;
}

TaxTypeSource source_of(data::DBFSERVER& taxtype) {
  TaxTypeSource src;
  if (!taxtype.USED()) return src;
  for (taxtype.GOTOP(); !taxtype.EOF_(); taxtype.SKIP()) {
    TaxTypeSource::Row row;
    row.TXFLAG = di::txt(taxtype, "TXFLAG");
    if (row.TXFLAG != "S" && row.TXFLAG != "P") continue;
    row.rules = TaxTypeRules::from_row(taxtype);
    src.rows.push_back(std::move(row));
  }
  return src;
}

}  // namespace

// ---- rules -------------------------------------------------------------------------

TaxTypeRules TaxTypeRules::from_row(data::DBFSERVER& t) {
  TaxTypeRules r;
  r.TAXCD = di::txt(t, "TXSEQNO");
  r.TAXDESC = di::txt(t, "TXDESC");
  r.SALEAC = di::txt(t, "TXPOSTAC");
  r.POSTAC = r.SALEAC;
  r.TAXAC = di::txt(t, "TXTAXAC");
  const double rate = di::num(t, "TXRSTRATE");
  r.TAXRT = money::round(100 * rate / 100, 5);
  const bool central = flag(t, "TXCSTFLAG");
  r.CSTRT = central ? rate : 0;
  r.RSTRT = central ? 0 : rate;
  r.ABTAC = di::txt(t, "TXABTAC");
  r.ABTFLAG = di::txt(t, "TXABTFLAG");
  r.ABTRT = di::num(t, "TXABTRATE");
  r.SCRT = di::num(t, "TXSCHRG");
  r.SCON = base_letter(di::txt(t, "TXSCON"));
  r.SCAC = di::txt(t, "TXSCHAC");
  r.ADSCRT = di::num(t, "TXADSCHRG");
  r.ADSCON = base_letter(di::txt(t, "TXADSCON"));
  r.ADSCAC = di::txt(t, "TXADSCHAC");
  r.TXBEFOREDS = flag(t, "TXBEFOREDS");
  r.TXMRPFLAG = flag(t, "TXMRPFLAG");
  r.TXABATERT = di::num(t, "TXABATERT");
  r.TXLTEFLAG = flag(t, "TXLTEFLAG");
  r.TXFQTYFLAG = flag(t, "TXFQTYFLAG");
  r.TXICFQFLAG = flag(t, "TXICFQFLAG");
  r.TXABTONMRP = flag(t, "TXABTONMRP");
  r.TXFQGVFLAG = flag(t, "TXFQGVFLAG");
  r.TXPROMORT = di::num(t, "TXPROMORT");
  r.TXVATFLAG = flag(t, "TXVATFLAG");
  r.TXMRPINCIC = flag(t, "TXMRPINCIC");
  return r;
}

// ---- common item ---------------------------------------------------------------------

VXTAXSYSITEM& VXTAXSYSITEM::INIT(data::DBFSERVER& taxtype) { return INIT(TaxTypeRules::from_row(taxtype)); }

VXTAXSYSITEM& VXTAXSYSITEM::INIT(const TaxTypeRules& rules) {
  static_cast<TaxTypeRules&>(*this) = rules;
  SCON = base_letter(SCON);
  ADSCON = base_letter(ADSCON);
  INITWITHZERO();
  return *this;
}

bool VXTAXSYSITEM::INITWITHZEROCD() {
  CDVAL = CDDISC = CDMRPTAXABLE = CDFMRPTAXABLE = CDABTAMT = FCDABTAMT = FCDABTTXABLE = CDPROMOAMT = FCDVAL =
      FCDDISC = CDLOTDISC = CDRAMT = CDBAMT = CDEAMT = CDACAMT = CDRVAL = CDBVAL = CDEVAL = CDACVAL = 0;
  return true;
}

double VXTAXSYSITEM::GETTAXAMT(double base) const { return base * TAXRT / 100; }

double VXTAXSYSITEM::GETSCAMT(double tax, double taxable) const {
  return surcharge_base(SCON, tax, taxable) * SCRT / 100;
}

double VXTAXSYSITEM::GETADSCAMT(double tax, double taxable) const {
  return surcharge_base(ADSCON, tax, taxable) * ADSCRT / 100;
}

double VXTAXSYSITEM::GETTAXSCAMOUNT(double taxable) const {
  const double tax = GETTAXAMT(taxable);
  return round2(tax + GETSCAMT(tax, taxable) + GETADSCAMT(tax, taxable));
}

double VXTAXSYSITEM::GETTAXSCAMOUNTNEW(double taxable, double& tax, double& sc, double& adsc, double tax_rate,
                                       double sc_rate, double adsc_rate, std::string_view sc_on,
                                       std::string_view adsc_on, int tax_dec, int sc_dec) {
  if (tax_dec == 0) tax_dec = 5;
  if (sc_dec == 0) sc_dec = 5;
  tax = money::round(taxable * tax_rate / 100, tax_dec);
  // A surcharge at no rate on a finite base is a plain zero, as rounding
  // its product would give.
  auto surcharge = [&](std::string_view on, double rate) {
    const double base = surcharge_base(on, tax, taxable);
    return rate == 0 && std::isfinite(base) ? 0.0 : money::round(base * rate / 100, sc_dec);
  };
  sc = surcharge(sc_on, sc_rate);
  adsc = surcharge(adsc_on, adsc_rate);
  return round2(tax + sc + adsc);
}

// ---- sales item ------------------------------------------------------------------------

bool SITAXSYSITEM::INITWITHZERO() {
  DISCTVAL = WODISCVAL = DISTDISC = TAXVAL = FTAXVAL = SCVAL = ADSCVAL = PACKING = EXDUTY = MRPTAXABLE =
      FMRPTAXABLE = ABTAMT = PROMOAMT = FDISCTVAL = FWODISCVAL = FDISTDISC = LOTDISC = WSDISCTVAL = FWSDISCTVAL = 0;
  INITWITHZEROCD();
  return VXTAXSYSITEM::INITWITHZERO();
}

bool SITAXSYSITEM::ADDVALUEBYOTHER(const SITAXSYSITEM& o) {
  DISCTVAL += o.DISCTVAL;
  WODISCVAL += o.WODISCVAL;
  DISTDISC += o.DISTDISC;
  CDVAL += o.CDVAL;
  TAXVAL += o.TAXVAL;
  FTAXVAL += o.FTAXVAL;
  SCVAL += o.SCVAL;
  ADSCVAL += o.ADSCVAL;
  PACKING += o.PACKING;
  EXDUTY += o.EXDUTY;
  CDDISC += o.CDDISC;
  MRPTAXABLE += o.MRPTAXABLE;
  CDMRPTAXABLE += o.CDMRPTAXABLE;
  FMRPTAXABLE += o.FMRPTAXABLE;
  CDFMRPTAXABLE += o.CDFMRPTAXABLE;
  ABTAMT += o.ABTAMT;
  CDABTAMT += o.CDABTAMT;
  FCDABTAMT += o.FCDABTAMT;
  FCDABTTXABLE += o.FCDABTTXABLE;
  PROMOAMT += o.PROMOAMT;
  CDPROMOAMT += o.CDPROMOAMT;
  FDISCTVAL += o.FDISCTVAL;
  FWODISCVAL += o.FWODISCVAL;
  FDISTDISC += o.FDISTDISC;
  FCDVAL += o.FCDVAL;
  FCDDISC += o.FCDDISC;
  LOTDISC += o.LOTDISC;
  CDLOTDISC += o.CDLOTDISC;
  WSDISCTVAL = o.WSDISCTVAL;
  FWSDISCTVAL = o.FWSDISCTVAL;
  CDRAMT = o.CDRAMT;
  CDEAMT = o.CDEAMT;
  CDBAMT = o.CDBAMT;
  CDACAMT = o.CDACAMT;
  CDRVAL = o.CDRVAL;
  CDEVAL = o.CDEVAL;
  CDBVAL = o.CDBVAL;
  CDACVAL = o.CDACVAL;
  return true;
}

double SITAXSYSITEM::STAXABLE() const {
  const bool taxed = TAXRT >= money::kTolerance;
  double v;
  if (taxed && TXMRPFLAG) v = MRPTAXABLE - CDMRPTAXABLE;
  else if (taxed && TXBEFOREDS) v = WODISCVAL - CDVAL - CDDISC + PACKING;
  else v = DISTDISC + PACKING;
  if (taxed && TXFQTYFLAG && !TXMRPFLAG) {
    v += TXBEFOREDS ? FWODISCVAL - FCDVAL - FCDDISC : FDISTDISC;
    if (TXICFQFLAG) v += FCDABTTXABLE;
  }
  return v;
}

double SITAXSYSITEM::STAXABLEOFFREE() const {
  if (!TXFQTYFLAG) return 0;
  if (TXMRPFLAG) return FMRPTAXABLE - CDFMRPTAXABLE;
  double v = TXBEFOREDS ? FWODISCVAL - FCDVAL - FCDDISC : FDISTDISC;
  if (TXICFQFLAG) v += FCDABTTXABLE;
  return v;
}

double SITAXSYSITEM::STAXABLEOFMRP() const { return TXMRPFLAG ? MRPTAXABLE - CDMRPTAXABLE : 0; }
double SITAXSYSITEM::STAXABLEOFMRPFREE() const { return TXMRPFLAG ? FMRPTAXABLE - CDFMRPTAXABLE : 0; }

PostingSettings PostingSettings::current() {
  PostingSettings s;
  if (!settings::has_sysconst()) return s;
  const settings::SYSCONSTCLASS& c = settings::sysconst();
  s.DISC_AC = c.DISC_AC;
  s.ONLYTPDISC = c.ONLYTPDISC;
  return s;
}

double SITAXSYSITEM::POSTAMT(const PostingSettings& s) const {
  if (util::trim(s.DISC_AC).empty() || (s.ONLYTPDISC == 1 && TAXVAL != 0)) return DISTDISC;
  return TXBEFOREDS ? round2(WODISCVAL - CDVAL - CDDISC) : round2(WODISCVAL - CDVAL);
}

// ---- purchase item ------------------------------------------------------------------------

bool PITAXSYSITEM::INITWITHZERO() {
  PIGAMT = PIDDAMT = PIABTAMT = PITPRAMT = PIHDAMT = PITAXABLE = PIFTAXABLE = PITXAMT = PIFTXAMT = PISCAMT =
      PIADSCAMT = PIPROMOAMT = PILOTDIS = 0;
  INITWITHZEROCD();
  return VXTAXSYSITEM::INITWITHZERO();
}

double PITAXSYSITEM::PTAXABLE(double p) const {
  const bool taxed = TAXRT >= money::kTolerance;
  double v;
  if (taxed && TXMRPFLAG) v = round2(PITAXABLE - CDMRPTAXABLE);
  else if (taxed && TXBEFOREDS) v = PITAXABLE - CDVAL - CDDISC;
  else v = PITAXABLE - CDVAL - round2((PIGAMT - CDVAL) * p / 100);
  if (taxed && TXFQTYFLAG && !TXMRPFLAG) {
    v -= FCDVAL;
    if (TXBEFOREDS) v -= FCDDISC;
    if (TXICFQFLAG) v += FCDABTAMT;
  }
  return v;
}

double PITAXSYSITEM::PTAXABLEOFFREE(double) const { return TXFQTYFLAG ? PIFTAXABLE - FCDVAL : 0; }
double PITAXSYSITEM::PTAXABLEOFMRP() const { return TXMRPFLAG ? PITAXABLE - CDMRPTAXABLE : 0; }
double PITAXSYSITEM::PTAXABLEOFMRPFREE() const { return TXMRPFLAG ? PIFTAXABLE - CDFMRPTAXABLE : 0; }

double PITAXSYSITEM::PINETAMT() const {
  return PIGAMT - CDVAL - ITXCDNOTVAL() - PIHDAMT + PITXAMT + PISCAMT + PIADSCAMT - PILOTDIS;
}

// ---- common system ---------------------------------------------------------------------------

long VXTAXSYSTEM::CURITEMNO(long n) {
  if (n > 0 && static_cast<std::uint64_t>(n) <= item_count_) {
    cur_pos_ = static_cast<std::uint32_t>(n);
    cur_item_ = items_[static_cast<std::size_t>(n) - 1].get();
  }
  return static_cast<long>(cur_pos_);
}

long VXTAXSYSTEM::SCANCURITEM(std::string_view code) {
  // Codes are short and mostly already trimmed: compare without copying.
  auto strip = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  const std::string_view want = strip(code);
  // A stored code is compared as it is unless it carries spaces; codes are
  // a few letters, so a plain loop beats a call to compare them.
  auto same = [](std::string_view a, std::string_view b) {
    for (std::size_t k = 0; k < a.size(); ++k)
      if (a[k] != b[k]) return false;
    return true;
  };
  for (std::size_t i = 0; i < item_count_; ++i) {
    const std::string& have = items_[i]->TAXCD;
    if (have.size() < want.size()) continue;
    if (have.size() == want.size() ? same(have, want) : strip(have) == want) return CURITEMNO(static_cast<long>(i + 1));
  }
  return 0;
}

void VXTAXSYSTEM::INIT() {
  items_.clear();
  item_count_ = 0;
  cur_pos_ = 0;
  cur_item_ = nullptr;
}

bool VXTAXSYSTEM::INITWITHZERO() {
  for (auto& i : items_) i->INITWITHZERO();
  return true;
}

bool VXTAXSYSTEM::INITWITHZEROCD() {
  MRPRECDAMT = 0;
  MRPREPLAMT = 0;
  for (auto& i : items_) i->INITWITHZEROCD();
  return true;
}

bool VXTAXSYSTEM::EVAL(const std::function<void(VXTAXSYSITEM&)>& block) {
  for (auto& i : items_) block(*i);
  return true;
}

void VXTAXSYSTEM::SORT(const std::function<bool(const VXTAXSYSITEM&, const VXTAXSYSITEM&)>& before) {
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const rt::Ref<VXTAXSYSITEM>& a, const rt::Ref<VXTAXSYSITEM>& b) { return before(*a, *b); });
}

bool VXTAXSYSTEM::first_report(std::string_view code) { return reported_.insert(util::trim(code)).second; }

void VXTAXSYSTEM::load(const TaxTypeSource& source, std::string_view side, std::string* other_code,
                       std::string_view only_code) {
  items_.clear();
  item_count_ = 0;
  const std::string only = util::trim(only_code);
  const std::string other_ac =
      settings::has_sysconst() ? util::rtrim(settings::sysconst().OTH_AC) : std::string();
  for (const TaxTypeSource::Row& row : source.rows) {
    if (row.TXFLAG != side) continue;
    const TaxTypeRules& r = row.rules;
    if (!only.empty() && util::trim(r.TAXCD) != only) continue;
    if (side == "S") {
      const char* missing = nullptr;
      if (r.ADSCRT != 0 && util::trim(r.ADSCAC).empty()) missing = "Please Specify Correct Additional Surcharge A/c in TaxType ";
      else if (r.SCRT != 0 && util::trim(r.SCAC).empty()) missing = "Please Specify Correct Surcharge A/c in TaxType ";
      if (missing) {
        util::error_box(missing + r.TAXCD);
        items_.clear();
        return;
      }
    }
    rt::Ref<VXTAXSYSITEM> item = make_item();
    item->INIT(r);
    items_.push_back(item);
    if (other_code && !other_ac.empty() && util::rtrim(r.POSTAC) == other_ac) *other_code = r.TAXCD;
  }
  item_count_ = static_cast<std::uint32_t>(items_.size());
  if (item_count_ > 0) CURITEMNO(static_cast<long>(item_count_));
  else util::error_box("No Tax Type Found");
}

long VXTAXSYSTEM::CCALCITVALUE(std::string_view code, double value, double* total) {
  if (SCANCURITEM(code) == 0) {
    if (first_report(code))
      util::error_box("Undefined Tax Type :" + std::string(code) + " in Credit Note. Please Check.");
    return 0;
  }
  CCALCITVALUE(*cur_item_, value, total);
  return CURITEMNO();
}

long VXTAXSYSTEM::CCALCITVALUE(std::string_view code, const util::CDAMTINFO& note, double* total) {
  std::string c(code);
  if (util::trim(c).empty() && (note.CDTYPE == "C" || note.CDTYPE == "D" || note.CDTYPE == "CD") && !items_.empty())
    c = items_.front()->TAXCD;
  if (SCANCURITEM(c) == 0) {
    if (first_report(c)) util::error_box("Undefined Tax Type :" + c + " in Credit Note. Please Check.");
    return 0;
  }
  CCALCITVALUE(*cur_item_, note, total);
  return CURITEMNO();
}

void VXTAXSYSTEM::CCALCITVALUE(VXTAXSYSITEM& it, double value, double* total) {
  money::add(it.CDVAL, value);
  if (total) money::add(*total, value);
}

void VXTAXSYSTEM::CCALCITVALUE(VXTAXSYSITEM& it, const util::CDAMTINFO& n, double* total) {
  if (n.MRPTOMRPFLAG) {
    money::add(n.REPLFLAG ? MRPREPLAMT : MRPRECDAMT, n.DISCOUNTEDAMT());
    return;
  }
  if (n.CDTXMETHOD == "T") {
    const double d = n.MDISC + n.MSDISC;
    money::add(it.CDVAL, n.MAMT - d);
    money::add(it.CDDISC, d);
    money::add(it.CDMRPTAXABLE, n.MMRPTAXABLE);
    money::add(it.CDFMRPTAXABLE, n.MFMRPTAXABLE);
    money::add(it.CDPROMOAMT, n.MPROMOAMT);
    money::add(it.CDABTAMT, n.MABTAMT);
    money::add(it.FCDABTAMT, n.FABTAMT);
    money::add(it.FCDVAL, n.MFAMT - n.MFDISC);
    money::add(it.FCDDISC, n.MFDISC);
    money::add(it.CDLOTDISC, n.MLOTDISC);
    if (total) money::add(*total, n.MAMT);
    return;
  }
  const double g = n.DISCOUNTEDAMT() + n.TOTALTAX();
  if (n.CDTYPE == "E") money::add(it.CDEAMT, g);
  else if (n.CDTYPE == "B") money::add(it.CDBAMT, g);
  else if (n.CDTYPE == "C" || n.CDTYPE == "D" || n.CDTYPE == "CD") money::add(it.CDACAMT, g);
  else money::add(it.CDRAMT, g);
  if (total) money::add(*total, g);
}

// ---- sales ------------------------------------------------------------------------------------

SITAXSYSTEM::SITAXSYSTEM(data::DBFSERVER& taxtype, std::string* other_code, std::string_view only_code)
    : SITAXSYSTEM(source_of(taxtype), other_code, only_code) {}

SITAXSYSTEM::SITAXSYSTEM(const TaxTypeSource& source, std::string* other_code, std::string_view only_code) {
  load(source, "S", other_code, only_code);
}

rt::Ref<VXTAXSYSITEM> SITAXSYSTEM::make_item() const { return rt::Ref<VXTAXSYSITEM>(rt::make_ref<SITAXSYSITEM>()); }

SalesLine SalesLine::from_array(const rt::Array& a) {
  if (a.size() < 13) {
    rt::raise_fatal(rt::fault(rt::EG_BOUND, "The line array has " + std::to_string(a.size()) + " elements; 13 are needed.",
                              "SCALCITVALUE"));
  }
  SalesLine l;
  l.qty = di::number_of(a[1]);
  l.free = di::number_of(a[2]);
  l.rate = di::number_of(a[3]);
  l.disc = di::number_of(a[4]);
  l.disc_type = di::text_of(a[5]);
  l.sch = di::number_of(a[6]);
  l.sch_type = di::text_of(a[7]);
  l.product = di::text_of(a[8]);
  l.batch = di::text_of(a[9]);
  if (a[10].is_date()) l.date = a[10].as_date();
  l.lot = di::number_of(a[11]);
  l.sign = a[12].is_number() ? a[12].as_double() : 1;
  l.mrp = di::number_of(a[13]);
  return l;
}

long SITAXSYSTEM::SCALCITVALUE(data::DBFSERVER* taxtype, data::DBFSERVER* batch, std::string_view code,
                               const SalesLine& l) {
  return line(taxtype, batch, code, l, 0, nullptr);
}

long SITAXSYSTEM::SCALCITVALUE(data::DBFSERVER* taxtype, data::DBFSERVER* batch, std::string_view code,
                               const SalesLine& l, double hd_disc_per, SalesLineTotals& totals) {
  return line(taxtype, batch, code, l, hd_disc_per, &totals);
}

namespace {

// The discounts of a quantity of a line: scheme first, on the value; trade
// on the value after the scheme discount (or per unit).
struct Discounted {
  double value = 0, sch = 0, trd = 0, net = 0;
};

Discounted discounted(const SalesLine& l, double quantity) {
  Discounted d;
  const double g = l.sign;
  d.value = quantity * g * l.rate;
  d.sch = per_unit(l.sch_type) ? quantity * (g == -1 ? -l.sch : l.sch) : d.value * l.sch / 100;
  d.trd = per_unit(l.disc_type) ? quantity * (g == -1 ? -l.disc : l.disc) : (d.value - d.sch) * l.disc / 100;
  d.net = round2(d.value - d.trd - d.sch);
  return d;
}

// The local-tax flag of the line's batch, read only when it can change the
// MRP valuation (abatement on a type that does not abate every batch).
bool line_local_tax(const TaxTypeRules& r, data::DBFSERVER* batch, const SalesLine& l) {
  if (r.TXLTEFLAG) return false;
  return batch_mrp_of(batch, l.product, l.batch).local_tax;
}

}  // namespace

long SITAXSYSTEM::line(data::DBFSERVER*, data::DBFSERVER* batch, std::string_view code, const SalesLine& l,
                       double hd, SalesLineTotals* totals) {
  const long pos = SCANCURITEM(code);
  if (pos == 0) {
    if (first_report(code))
      util::error_box("Undefined Sales Tax Type :" + std::string(code) + " in Invoice. Please Check. ");
    return 0;
  }
  SITAXSYSITEM& it = *CURITEM();
  const double q = l.qty, f = l.free, r = l.rate, g = l.sign;
  const double lot = l.lot * g;

  const double bq = q > 0 ? q - decpart(f) : 0.0;
  const double gross = round2(bq * g * r);
  const Discounted line_value = discounted(l, bq);
  const double sch = line_value.sch;
  double net = line_value.net;

  const bool needs_mrp = it.TXABTONMRP || it.TXMRPFLAG;
  const MrpRules rules = needs_mrp || it.TXPROMORT != 0 ? mrp_rules(it) : MrpRules{};
  bool have_lti = false, lti = false;
  auto local_tax = [&] {
    if (!have_lti) lti = line_local_tax(it, batch, l), have_lti = true;
    return lti;
  };

  // The abatement base, and the free goods' net value when it is needed for it.
  bool free_done = false;
  Discounted free_value;
  double b;
  if (it.TXABTONMRP) {
    b = abt_taxable(rules, q, f, l.mrp, local_tax(), nullptr, true, g);
  } else if (it.TXICFQFLAG && f != 0) {
    if (is(it.ABTFLAG, 'B')) {
      b = (q + std::trunc(f)) * g * r;
    } else {
      free_value = discounted(l, f);
      free_done = true;
      b = net + free_value.net;
    }
  } else {
    b = is(it.ABTFLAG, 'B') ? bq * g * r : net;
  }
  const double abt = round2(b * it.ABTRT / 100);
  if (totals) totals->abt = abt;
  const double promo = it.TXPROMORT != 0 ? promo_amount(rules, f, l.mrp, g) : 0.0;

  money::add(it.WODISCVAL, gross + abt + promo);
  money::add(it.ABTAMT, abt);
  money::add(it.PROMOAMT, promo);
  net = round2(net + abt + promo);
  money::add(it.DISCTVAL, net);
  money::add(it.WSDISCTVAL, net - sch);
  money::add(it.LOTDISC, lot);

  // Free goods.
  double fval = 0, fabt = 0;
  if (f != 0 && it.TXFQTYFLAG && !it.TXMRPFLAG) {
    const double fgross = round2(f * g * r);
    double fsch = free_done ? free_value.sch : 0.0;
    if (it.TXFQGVFLAG) {
      fval = fgross;
    } else {
      free_value = discounted(l, f);
      fsch = free_value.sch;
      fval = free_value.net;
      if (it.TXABTONMRP || it.TXICFQFLAG) fabt = 0;
      else if (is(it.ABTFLAG, 'B')) fabt = round2(f * g * r * it.ABTRT / 100);
      else fabt = round2(fval * it.ABTRT / 100);
      fval = round2(fval + fabt);
    }
    money::add(it.FWODISCVAL, fgross + fabt);
    money::add(it.FDISCTVAL, fval);
    money::add(it.FWSDISCTVAL, fval - fsch);
  } else if (free_done) {
    fval = free_value.net;
  }

  if (!totals) {
    if (it.TXMRPFLAG) {
      double ft = 0;
      it.MRPTAXABLE += mrp_taxable(rules, q, f, l.mrp, local_tax(), &ft, true, abt, g);
      it.FMRPTAXABLE += ft;
    }
    return pos;
  }

  SalesLineTotals& t = *totals;
  money::add(t.gross, gross + abt + promo);
  money::add(t.discounted, net);
  money::add(t.promo, promo);
  money::add(t.lot_disc, lot);
  money::add(t.scheme, sch);
  if (hd >= money::kTolerance) {
    net = round2(net - net * hd / 100);
    fval = round2(fval - fval * hd / 100);
  }
  money::add(it.DISTDISC, net - lot);
  money::add(it.FDISTDISC, fval);
  money::add(t.net, net - lot);
  net = net - lot;

  double base;
  if (it.TXMRPFLAG) {
    double ft = 0;
    const double mt = mrp_taxable(rules, q, f, l.mrp, local_tax(), &ft, true, abt, g);
    it.MRPTAXABLE += mt;
    it.FMRPTAXABLE += ft;
    t.taxable = mt;
    t.free_taxable = ft;
    base = mt + fval;
  } else {
    if (it.TXBEFOREDS) {
      net = round2(bq * g * r + abt + promo);
      fval = round2(f * g * r + fabt);
    }
    t.free_taxable = it.TXFQTYFLAG ? fval : 0.0;
    t.taxable = net + t.free_taxable;
    base = net + fval;
  }
  double tax = 0, sc = 0, adsc = 0;
  VXTAXSYSITEM::GETTAXSCAMOUNTNEW(base, tax, sc, adsc, it.TAXRT, it.SCRT, it.ADSCRT, it.SCON, it.ADSCON, 5, 5);
  money::add(it.TAXVAL, tax);
  money::add(it.FTAXVAL, fval * it.TAXRT / 100);
  money::add(it.SCVAL, sc);
  money::add(it.ADSCVAL, adsc);
  money::add(t.tax, tax);
  money::add(t.sc, sc);
  money::add(t.adsc, adsc);
  return pos;
}

SalesInvoiceTotals SITAXSYSTEM::SCALCTAXANDHDDISC(double p) {
  SalesInvoiceTotals t;
  const bool discount = money::significant(p);
  for (std::uint32_t n = 1; n <= item_count_; ++n) {
    CURITEMNO(static_cast<long>(n));
    SITAXSYSITEM& it = *CURITEM();
    money::add(t.abt, it.ABTAMT);
    const double v = it.DISCTVAL - it.CDVAL;
    it.DISTDISC = discount ? round2(v - v * p / 100) : v;
    it.CDRVAL = round2(it.CDRAMT - it.CDRAMT * p / 100);
    it.CDEVAL = round2(it.CDEAMT - it.CDEAMT * p / 100);
    it.CDBVAL = round2(it.CDBAMT - it.CDBAMT * p / 100);
    it.CDACVAL = round2(it.CDACAMT);
    if (it.TXFQTYFLAG && !it.TXMRPFLAG) {
      const double fv = it.FDISCTVAL - it.FCDVAL;
      const double a = it.TXICFQFLAG ? it.FCDABTAMT : 0.0;
      if (!it.TXFQGVFLAG && discount) {
        it.FDISTDISC = round2(fv - fv * p / 100);
        it.FCDABTTXABLE = round2(a - a * p / 100);
      } else {
        it.FDISTDISC = fv;
        it.FCDABTTXABLE = a;
      }
    }
    it.DISTDISC = round2(it.DISTDISC - (it.LOTDISC - it.CDLOTDISC));
    const double notes = it.CDVAL + it.ITXCDNOTAMT() + it.CDACVAL;
    money::add(t.gross, it.WODISCVAL - notes);
    money::add(t.discounted, it.DISCTVAL);
    money::add(t.notes, notes);
    money::add(t.note_ac, it.CDACVAL);
    money::add(t.scheme, it.DISCTVAL - it.WSDISCTVAL);
    double tax = 0, sc = 0, adsc = 0;
    VXTAXSYSITEM::GETTAXSCAMOUNTNEW(it.STAXABLE(), tax, sc, adsc, it.TAXRT, it.SCRT, it.ADSCRT, it.SCON, it.ADSCON,
                                    2, 2);
    it.TAXVAL = round2(tax);
    it.FTAXVAL = round2(it.STAXABLEOFFREE() * it.TAXRT / 100);
    money::add(t.tax, it.TAXVAL);
    if (it.CSTRT > 0) money::add(t.cst, it.TAXVAL);
    it.SCVAL = round2(sc);
    money::add(t.sc, it.SCVAL);
    it.ADSCVAL = round2(adsc);
    money::add(t.adsc, it.ADSCVAL);
    money::add(t.net, it.DISTDISC - (it.ITXCDNOTVAL() + it.CDACVAL));
    money::add(t.promo, it.PROMOAMT - it.CDPROMOAMT);
    money::add(t.lot_disc, it.LOTDISC - it.CDLOTDISC);
  }
  return t;
}

// ---- purchase ------------------------------------------------------------------------------------

PITAXSYSTEM::PITAXSYSTEM(data::DBFSERVER& taxtype, std::string* other_code, std::string_view only_code)
    : PITAXSYSTEM(source_of(taxtype), other_code, only_code) {}

PITAXSYSTEM::PITAXSYSTEM(const TaxTypeSource& source, std::string* other_code, std::string_view only_code) {
  load(source, "P", other_code, only_code);
}

rt::Ref<VXTAXSYSITEM> PITAXSYSTEM::make_item() const { return rt::Ref<VXTAXSYSITEM>(rt::make_ref<PITAXSYSITEM>()); }

long PITAXSYSTEM::PCALCAMTTX(std::string_view code, PurchaseLineAmounts& a, const PurchaseLineCalc& calc) {
  const long pos = SCANCURITEM(code);
  if (pos == 0) {
    if (first_report(code)) util::error_box("Undefined Purchase TaxType : " + std::string(code));
    a = PurchaseLineAmounts{};
    return 0;
  }
  const double v = calc ? calc(a) : 0.0;
  PITAXSYSITEM& it = *CURITEM();
  money::add(it.PITPRAMT, a.tpr);
  money::add(it.PIGAMT, v + a.tpr);
  money::add(it.PIDDAMT, a.trade_disc + a.scheme_disc + a.lot_disc);
  money::add(it.PIABTAMT, a.abatement);
  money::add(it.PIHDAMT, a.header_disc);
  money::add(it.PITAXABLE, a.taxable);
  money::add(it.PITXAMT, a.tax);
  money::add(it.PISCAMT, a.sc);
  money::add(it.PIADSCAMT, a.adsc);
  money::add(it.PILOTDIS, a.lot_disc);
  money::add(it.PIPROMOAMT, a.promo);
  money::add(it.PIFTAXABLE, a.free_taxable);
  return pos;
}

double PITAXSYSTEM::PCALCPINETAMT(double p, double less, double add, PurchaseInvoiceTotals& t) {
  t = PurchaseInvoiceTotals{};
  for (std::uint32_t n = 1; n <= item_count_; ++n) {
    CURITEMNO(static_cast<long>(n));
    PITAXSYSITEM& it = *CURITEM();
    if (money::is_zero(it.PIGAMT - it.CDVAL - it.ITXCDNOTAMT() - it.ITXCDACAMT()) &&
        money::is_zero(it.PITAXABLE))
      continue;
    const double hd = round2((it.PIGAMT - it.CDVAL) * p / 100);
    it.CDRVAL = round2(it.CDRAMT - it.CDRAMT * p / 100);
    it.CDEVAL = round2(it.CDEAMT - it.CDEAMT * p / 100);
    it.CDBVAL = round2(it.CDBAMT - it.CDBAMT * p / 100);
    it.CDACVAL = round2(it.CDACAMT);
    const double taxable = it.PTAXABLE(p);
    t.value += it.PIGAMT - it.PITPRAMT;
    t.gross += it.PIGAMT;
    t.disc += it.PIDDAMT;
    t.notes += it.CDVAL + it.ITXCDNOTVAL() + it.CDACVAL;
    t.note_ac += it.CDACVAL;
    t.taxable += taxable;
    double tax = 0, sc = 0, adsc = 0;
    VXTAXSYSITEM::GETTAXSCAMOUNTNEW(taxable, tax, sc, adsc, it.CSTRT + it.RSTRT, it.SCRT, it.ADSCRT, it.SCON,
                                    it.ADSCON, 5, 2);
    if (it.CSTFLAG()) t.cst += tax;
    else t.lst += tax;
    t.sc += sc;
    t.adsc += adsc;
    t.hd_disc += hd;
    t.promo += it.PIPROMOAMT;
    t.lot_disc += it.PILOTDIS;
    it.PIHDAMT = hd;
    it.PITXAMT = tax;
    it.PISCAMT = sc;
    it.PIADSCAMT = adsc;
    const double free_taxable = it.PTAXABLEOFFREE(p);
    const double c = free_taxable * it.CSTRT / 100;
    it.PIFTXAMT = (free_taxable + c) * it.RSTRT / 100 + c;
  }
  t.tax = t.lst + t.cst;
  t.net_amt = round2(t.gross - t.notes - t.hd_disc + t.tax + t.sc + t.adsc - less + add);
  return t.net_amt;
}

}  // namespace quim::inventory
