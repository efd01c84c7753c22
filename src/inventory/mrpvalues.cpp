#include "inventory/mrpvalues.h"

#include <algorithm>
#include <cmath>

#include "data/dbfserver.h"
#include "data/inventory/stock/stockrules.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory {

namespace di = data::inventory;
using rt::Usual;

namespace {

using money::round2;

// The fraction of a quantity as the line functions see it: rounded to two
// decimals.
double decpart(double q) { return round2(q - std::trunc(q)); }

bool field_flag(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_logic() && v.as_logic();
}

// The quantity valued at MRP: with the free goods, the charged quantity and
// the whole free units; without, the charged quantity less the free
// fraction (nothing for no charged quantity).
double valued_quantity(bool with_free, double qty, double free) {
  if (with_free) return qty + std::trunc(free);
  return qty > 0 ? qty - decpart(free) : 0.0;
}

double abated(const MrpRules& r, double mrp_unit, bool local_tax, bool abatement) {
  if (abatement && (local_tax || r.TXLTEFLAG)) return mrp_unit - mrp_unit * r.TXABATERT / 100;
  return mrp_unit;
}

double mrp_value(bool gate, bool with_free, const MrpRules& r, double qty, double free, double mrp_unit,
                 bool local_tax, double* free_value, bool abatement, double sign) {
  if (free_value) *free_value = 0;
  if (!gate) return 0;
  const double unit = abated(r, mrp_unit, local_tax, abatement);
  if (free_value && with_free) *free_value = round2(sign * free * unit);
  return round2(sign * valued_quantity(with_free, qty, free) * unit);
}

double box_divisor(double box) { return box < 1 ? 1.0 : box; }

bool batch_matches(data::DBFSERVER& b, std::string_view product, std::string_view batch_no) {
  return b.FOUND() && !b.EOF_() && util::trim(di::txt(b, "BHPDCODE")) == util::trim(product) &&
         di::txt(b, "BHNO") == batch_no;
}

}  // namespace

// ---- on the rules --------------------------------------------------------------------

double abt_taxable(const MrpRules& r, double qty, double free, double mrp_unit, bool local_tax, double* free_value,
                   bool abatement, double sign) {
  return mrp_value(r.TXABTONMRP, r.TXABTONMRP && r.TXICFQFLAG, r, qty, free, mrp_unit, local_tax, free_value,
                   abatement, sign);
}

double promo_amount(const MrpRules& r, double free, double mrp_unit, double sign) {
  if (r.TXPROMORT == 0 || free == 0) return 0;
  const double per_unit = round2(sign * mrp_unit * r.TXPROMORT / 100);
  return round2(free * per_unit);
}

double mrp_taxable(const MrpRules& r, double qty, double free, double mrp_unit, bool local_tax, double* free_value,
                   bool abatement, double ic_amount, double sign) {
  double v = mrp_value(r.TXMRPFLAG, r.TXMRPFLAG && r.TXFQTYFLAG, r, qty, free, mrp_unit, local_tax, free_value,
                       abatement, sign);
  if (r.TXMRPFLAG && r.TXMRPINCIC) v += ic_amount;
  return v;
}

// ---- over the tables -------------------------------------------------------------------

MrpRules mrp_rules_of(data::DBFSERVER& taxtype, std::string_view code) {
  MrpRules r;
  if (!taxtype.USED()) return r;
  if (taxtype.INDEXORD() == 0) taxtype.SETORDER(Usual("TX_NO"));
  const std::string key = util::trim(code);
  if (!taxtype.SEEK(Usual(key)) || util::trim(di::txt(taxtype, "TXSEQNO")) != key) return r;
  r.TXABTONMRP = field_flag(taxtype, "TXABTONMRP");
  r.TXICFQFLAG = field_flag(taxtype, "TXICFQFLAG");
  r.TXMRPFLAG = field_flag(taxtype, "TXMRPFLAG");
  r.TXFQTYFLAG = field_flag(taxtype, "TXFQTYFLAG");
  r.TXLTEFLAG = field_flag(taxtype, "TXLTEFLAG");
  r.TXMRPINCIC = field_flag(taxtype, "TXMRPINCIC");
  r.TXABATERT = di::num(taxtype, "TXABATERT");
  r.TXPROMORT = di::num(taxtype, "TXPROMORT");
  return r;
}

BatchMrp batch_mrp_of(data::DBFSERVER* batch, std::string_view product, std::string_view batch_no) {
  BatchMrp m;
  if (!batch || !batch->USED()) return m;
  batch->SEEK(Usual(std::string(product) + di::batch_no_key(batch_no)));
  if (!batch->FOUND() || batch->EOF_()) return m;
  m.mrp_unit = di::num(*batch, "BHMRP") / box_divisor(di::num(*batch, "BHBOXSIZE"));
  m.local_tax = field_flag(*batch, "BHLTI");
  return m;
}

namespace {

// The MRP per unit and local-tax flag of a plain function's arguments: what
// is not given comes from the batch table.
BatchMrp given_or_batch(data::DBFSERVER* batch, std::string_view product, std::string_view batch_no,
                        std::optional<double> mrp_unit, std::optional<bool> local_tax) {
  BatchMrp m;
  if (!mrp_unit || !local_tax) m = batch_mrp_of(batch, product, batch_no);
  if (mrp_unit) m.mrp_unit = *mrp_unit;
  if (local_tax) m.local_tax = *local_tax;
  return m;
}

}  // namespace

double GETABTTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double qty, double free, double,
                     std::string_view code, std::string_view product, std::string_view batch_no, rt::Date,
                     std::optional<double> mrp_unit, std::optional<bool> local_tax, double* free_value,
                     bool abatement, double sign) {
  if (free_value) *free_value = 0;
  const MrpRules r = mrp_rules_of(taxtype, code);
  if (!r.TXABTONMRP) return 0;
  const BatchMrp m = given_or_batch(batch, product, batch_no, mrp_unit, local_tax);
  return abt_taxable(r, qty, free, m.mrp_unit, m.local_tax, free_value, abatement, sign);
}

double GETPROMOAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double, double free, double,
                   std::string_view code, std::string_view product, std::string_view batch_no, rt::Date,
                   std::optional<double> mrp_unit, double sign) {
  const MrpRules r = mrp_rules_of(taxtype, code);
  if (r.TXPROMORT == 0 || free == 0) return 0;
  const double unit = mrp_unit ? *mrp_unit : batch_mrp_of(batch, product, batch_no).mrp_unit;
  return promo_amount(r, free, unit, sign);
}

double GETMRPTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, double qty, double free, double,
                     std::string_view code, std::string_view product, std::string_view batch_no, rt::Date,
                     std::optional<double> mrp_unit, std::optional<bool> local_tax, double* free_value,
                     bool abatement, double ic_amount, double sign) {
  if (free_value) *free_value = 0;
  const MrpRules r = mrp_rules_of(taxtype, code);
  if (!r.TXMRPFLAG) return 0;
  const BatchMrp m = given_or_batch(batch, product, batch_no, mrp_unit, local_tax);
  return mrp_taxable(r, qty, free, m.mrp_unit, m.local_tax, free_value, abatement, ic_amount, sign);
}

// ---- raw note lines ------------------------------------------------------------------------

QuantityShares split_quantity(double total, double scheme_qty, double scheme_free) {
  QuantityShares s;
  if (scheme_qty + scheme_free > 0) {
    s.charged = total * scheme_qty / (scheme_qty + scheme_free);
    s.free = total - s.charged;
    s.charged += decpart(s.free);
  } else {
    s.charged = total;
  }
  return s;
}

namespace {

// The batch's MRP per unit and local-tax flag for a raw line: the batch
// asked for, else the product's first batch for the flag and the line's own
// MRP; a flag given on the line is taken as it is.
BatchMrp raw_line_mrp(data::DBFSERVER* batch, const RawMrpLine& line) {
  BatchMrp m;
  m.mrp_unit = line.mrp / box_divisor(line.box_size);
  if (line.local_tax) {
    m.local_tax = *line.local_tax;
    return m;
  }
  if (!batch || !batch->USED()) return m;
  batch->SEEK(Usual(std::string(line.product) + di::batch_no_key(line.batch_no)));
  if (batch_matches(*batch, line.product, line.batch_no)) {
    m.local_tax = field_flag(*batch, "BHLTI");
    m.mrp_unit = di::num(*batch, "BHMRP") / box_divisor(di::num(*batch, "BHBOXSIZE"));
    return m;
  }
  batch->SEEK(Usual(std::string(line.product)), Usual(true));
  m.local_tax = !batch->EOF_() && util::trim(di::txt(*batch, "BHPDCODE")) == util::trim(line.product) &&
                field_flag(*batch, "BHLTI");
  return m;
}

double unit_rate(const RawMrpLine& line) { return line.price / box_divisor(line.box_size); }

}  // namespace

double GETRABTTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double* free_value,
                      bool abatement, double sign) {
  if (free_value) *free_value = 0;
  if (line.type == "P") return 0;
  const QuantityShares s = split_quantity(line.total, line.scheme_qty, line.scheme_free);
  const BatchMrp m = raw_line_mrp(batch, line);
  return GETABTTAXABLE(taxtype, batch, s.charged, s.free, unit_rate(line), line.tax_code, line.product,
                       line.batch_no, line.date, m.mrp_unit, m.local_tax, free_value, abatement, sign);
}

double GETRPROMOAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double sign) {
  if (line.type == "P") return 0;
  const QuantityShares s = split_quantity(line.total, line.scheme_qty, line.scheme_free);
  const BatchMrp m = raw_line_mrp(batch, line);
  return GETPROMOAMT(taxtype, batch, s.charged, s.free, unit_rate(line), line.tax_code, line.product, line.batch_no,
                     line.date, m.mrp_unit, sign);
}

double GETRMRPTAXABLE(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const RawMrpLine& line, double* free_value,
                      bool abatement, double ic_amount, double sign) {
  if (free_value) *free_value = 0;
  if (line.type == "P") return 0;
  const QuantityShares s = split_quantity(line.total, line.scheme_qty, line.scheme_free);
  const BatchMrp m = raw_line_mrp(batch, line);
  return GETMRPTAXABLE(taxtype, batch, s.charged, s.free, unit_rate(line), line.tax_code, line.product,
                       line.batch_no, line.date, m.mrp_unit, m.local_tax, free_value, abatement, ic_amount, sign);
}

}  // namespace quim::inventory
