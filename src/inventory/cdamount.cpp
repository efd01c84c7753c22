#include "inventory/cdamount.h"

#include <algorithm>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "inventory/mrpvalues.h"
#include "platform/runtime/usual.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using rt::Usual;

namespace {

// The xBase "$": `part` occurs in `whole` (an empty part always does).
bool in(std::string_view part, std::string_view whole) { return whole.find(part) != std::string_view::npos; }

std::string padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

// The tax type the server stands on, read once.
struct LineTaxType {
  bool TXBEFOREDS = false, TXMRPFLAG = false, TXFQTYFLAG = false, TXICFQFLAG = false, TXFQGVFLAG = false;
  double TXRSTRATE = 0, TXSCHRG = 0, TXADSCHRG = 0;
  std::string TXSCON, TXADSCON;

  LineTaxType() = default;
  explicit LineTaxType(DBFSERVER& t) {
    if (t.EOF_()) return;
    auto flag = [&t](const char* f) { return data::inventory::logic_of(t.FIELDGET(Usual(f))); };
    auto num = [&t](const char* f) {
      const Usual v = t.FIELDGET(Usual(f));
      return v.is_number() ? v.as_double() : 0.0;
    };
    auto text = [&t](const char* f) { return util::trim(data::inventory::text_of(t.FIELDGET(Usual(f)))); };
    TXBEFOREDS = flag("TXBEFOREDS");
    TXMRPFLAG = flag("TXMRPFLAG");
    TXFQTYFLAG = flag("TXFQTYFLAG");
    TXICFQFLAG = flag("TXICFQFLAG");
    TXFQGVFLAG = flag("TXFQGVFLAG");
    TXRSTRATE = num("TXRSTRATE");
    TXSCHRG = num("TXSCHRG");
    TXADSCHRG = num("TXADSCHRG");
    TXSCON = text("TXSCON");
    TXADSCON = text("TXADSCON");
  }
};

bool seek_code(DBFSERVER& taxtype, std::string_view code) {
  return taxtype.SEEK(Usual(padded(util::rtrim(code), 7)));
}

RawMrpLine raw_line(const CdLine& l) {
  RawMrpLine r;
  r.type = l.type;
  r.total = l.quantity;
  r.scheme_qty = l.scheme_qty;
  r.scheme_free = l.scheme_free;
  r.price = l.price;
  r.less_by = l.less_by;
  r.box_size = l.box_size;
  r.tax_code = l.tax_code;
  r.product = l.product;
  r.batch_no = l.batch_no;
  r.date = l.date;
  r.mrp = l.mrp;
  return r;
}

double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }

}  // namespace

CdLine CdLine::from_note(const util::NoteLine& n, int option, double quantity) {
  CdLine l;
  l.option = option;
  l.type = n.CDTYPE;
  l.product = n.CDPDCODE;
  l.batch_no = n.CDBHNO;
  l.date = n.CDDATE;
  l.quantity = quantity;
  l.amount = n.CDAMOUNT;
  l.scheme_qty = n.CDBASEQTY;
  l.scheme_free = n.CDFREEQTY;
  l.price = n.CDPRICE;
  l.less_by = n.CDLESSBY;
  l.discount = n.CDDISCOUNT;
  l.disc_type = n.disc_type;
  l.box_size = n.CDBOXSIZE;
  l.tax_code = n.CDTXSEQNO;
  l.tax_method = n.CDTXMETHOD;
  l.scheme_disc = n.sch_disc;
  l.sdisc_type = n.sdisc_type;
  l.lot_disc = n.lot_disc;
  l.rate_type = n.CDRTTYPE;
  l.mrp = n.CDMRP;
  l.extdon = number_of(n.CDEXTDON);
  l.tpr = n.CDTPR;
  return l;
}

bool GETABTRT(DBFSERVER& taxtype, std::string_view code, AbtSettings& out) {
  seek_code(taxtype, code);
  if (taxtype.EOF_()) {
    out.timing.clear();
    out.rate = 0;
    out.on_mrp = false;
    return false;
  }
  out.timing = util::trim(data::inventory::text_of(taxtype.FIELDGET(Usual("TXABTFLAG"))));
  out.rate = number_of(taxtype.FIELDGET(Usual("TXABTRATE")));
  out.on_mrp = data::inventory::logic_of(taxtype.FIELDGET(Usual("TXABTONMRP")));
  return true;
}

util::CDAMTINFO CALCCDAMT(DBFSERVER& taxtype, DBFSERVER* batch, const CdLine& l,
                          const data::inventory::PMINFO* method) {
  return value_line(&taxtype, batch, l, method);
}

util::CDAMTINFO value_line(DBFSERVER* taxtype, DBFSERVER* batch, const CdLine& l,
                           const data::inventory::PMINFO* method) {
  util::CDAMTINFO out;
  reinit(out);

  // An amount-only line carries its amount, without tax.
  if (in(l.type, "CD") && l.amount != 0) {
    out.MAMT = l.type == "D" ? -l.amount : l.amount;
    out.CDTYPE = l.type;
    return out;
  }

  const data::inventory::PMINFO defaults;
  const data::inventory::PMINFO& pm = method ? *method : defaults;
  const double s = (l.type == "D" || in(l.type, "MT")) ? -1 : 1;
  const bool taxed = l.rate_type != "M" && l.tax_method != "N";
  const double unit_div = std::max(l.box_size, 1.0);
  const double x = l.extdon / ((pm.MTDFLAG == "A" || l.box_size <= 1) ? 1 : l.box_size);
  const double p = l.tpr / unit_div;

  AbtSettings abt;
  if (taxed && taxtype) GETABTRT(*taxtype, l.tax_code, abt);
  if (!taxtype) abt = AbtSettings{"", 0, false};  // no table: as a code it does not hold
  const LineTaxType tt = taxtype ? (seek_code(*taxtype, l.tax_code), LineTaxType(*taxtype)) : LineTaxType();

  const bool before = l.option != 3 && tt.TXBEFOREDS;

  // Quantity and amount.
  const double scheme = l.scheme_qty + l.scheme_free;
  const double q = scheme > 0 ? l.quantity * l.scheme_qty / scheme : l.quantity;
  const double r = (l.type == "P" ? l.price - l.less_by : l.price) / unit_div;
  double a = r * q;
  if (l.type != "P") a -= a * l.less_by / 100;
  double d = a;
  double sd = in(l.sdisc_type, "RW") ? q * l.scheme_disc : a * l.scheme_disc / 100;

  // Excise of the purchase method.
  double e = 0;
  if (l.type != "P" && (l.option == 4 || l.option == 6)) {
    if (pm.MTDFLAG != "A" && (pm.MEXFLAG == "E" || pm.MEXFLAG == "I")) {
      e = q * x;
      if (pm.MEXFLAG == "E") {
        if (pm.MTDFLAG != "R") d = a + e;
      } else {
        if (pm.MTDFLAG == "R") d = a - e;
        e = 0;
      }
    } else if (pm.MTDFLAG == "A") {
      d = x;
    }
  }

  double td = in(l.disc_type, "RW") ? q * l.discount : (d - sd) * l.discount / 100;
  double ld = l.lot_disc;

  // I.C. and promotion.
  double ic = 0, fic = 0, pr = 0;
  const RawMrpLine raw = raw_line(l);
  if (taxed) {
    if (abt.on_mrp) {
      double unused = 0;
      ic = GETRABTTAXABLE(*taxtype, batch, raw, &unused, true, s) * abt.rate / 100;
    } else {
      ic = (abt.timing == "B" ? a + e : a + e - td - sd) * abt.rate / 100;
      if (tt.TXICFQFLAG) {
        fic = ic * util::ADVDIV(l.scheme_free, l.scheme_qty);
        ic += fic;
      }
    }
    if (taxtype) pr = GETRPROMOAMT(*taxtype, batch, raw, s);
  }

  // The line amount.
  const double tp = pm.MTPFLAG ? q * p : 0;
  double m;
  if (before && !tt.TXMRPFLAG) {
    m = money::round(a + e + ic + pr + tp, 2);
  } else {
    m = money::round(a + e - td - sd + ic + pr + tp - ld, 2);
    td = sd = ld = 0;
  }
  if (s < 0) {
    ic = -ic;
    fic = -fic;
    pr = -pr;
    m = -m;
    td = -td;
    sd = -sd;
    ld = -ld;
  }

  // The free goods' shares.
  double fa = 0, ftd = 0, fsd = 0;
  if (tt.TXFQTYFLAG && !tt.TXMRPFLAG && l.scheme_free > 0 && l.scheme_qty > 0) {
    const double share = l.scheme_free / l.scheme_qty;
    if (tt.TXFQGVFLAG) {
      // Signed like the rest of the line, so a returned line's free goods
      // lower its taxable value instead of raising it.
      fa = money::round(s * r * q * share, 2);
      fic = 0;
    } else {
      fa = money::round((m - fic) * share, 2);
      ftd = money::round(td * share, 2);
      fsd = money::round(sd * share, 2);
      if (!tt.TXICFQFLAG) fic = 0;
    }
  }

  // Taxable value and tax.
  double mt = 0, fmt = 0, tv = 0, ftv = 0, tax = 0, sc = 0, adsc = 0;
  if (taxed) {
    if (tt.TXMRPFLAG) {
      mt = GETRMRPTAXABLE(*taxtype, batch, raw, &fmt, true, ic, s);
      tv = mt;
      ftv = fmt;
    } else {
      ftv = fa - (tt.TXFQTYFLAG ? fic : 0);
      tv = money::round(m + ftv, 2);
    }
    data::inventory::TAXTYPE::GETTAXSCAMOUNTNEW(tv, tax, sc, adsc, tt.TXRSTRATE, tt.TXSCHRG, tt.TXADSCHRG, tt.TXSCON,
                                                tt.TXADSCON, 2, 3);
  }

  out.MAMT = m;
  out.MFAMT = fa;
  out.MDISC = td;
  out.MFDISC = ftd;
  out.MABTAMT = ic;
  out.FABTAMT = fic;
  out.MTAXAMT = tax;
  out.MSCAMT = sc;
  out.MADSCAMT = adsc;
  out.MMRPTAXABLE = mt;
  out.MFMRPTAXABLE = fmt;
  out.MPROMOAMT = pr;
  out.MSDISC = sd;
  out.MFSDISC = fsd;
  out.MLOTDISC = ld;
  out.MTAXABLEAMT = tv;
  out.MFTAXABLEAMT = ftv;
  out.MRPTOMRPFLAG = l.rate_type == "M";
  out.REPLFLAG = !l.type.empty() && in(l.type, "MT");
  out.CDTXMETHOD = l.tax_method;
  out.CDTYPE = l.type;
  return out;
}

double NETAMT(const util::CDAMTINFO& i) { return i.MAMT + i.MTAXAMT + i.MSCAMT + i.MADSCAMT; }
double TOTALDISCOUNT(const util::CDAMTINFO& i) { return i.MDISC + i.MSDISC + i.MLOTDISC; }

void reinit(util::CDAMTINFO& i) {
  i = util::CDAMTINFO{};
  i.CDTXMETHOD = "N";
  i.CDTYPE = "B";
}

void negate(util::CDAMTINFO& i) {
  for (double* v : {&i.MAMT, &i.MFAMT, &i.MDISC, &i.MFDISC, &i.MABTAMT, &i.FABTAMT, &i.MTAXAMT, &i.MSCAMT,
                    &i.MADSCAMT, &i.MMRPTAXABLE, &i.MFMRPTAXABLE, &i.MPROMOAMT, &i.MSDISC, &i.MFSDISC, &i.MLOTDISC,
                    &i.MTAXABLEAMT, &i.MFTAXABLEAMT})
    *v = -*v;
}

// ============================================================ the program's services

util::CDAMTINFO NoteAmountServices::CALCCDAMT(const util::CdAmtRequest& request) {
  rt::Ref<DBFSERVER> taxtype = data::inventory::desc::server_of(request.tax_types);
  rt::Ref<DBFSERVER> batch = data::inventory::desc::server_of(request.batches);
  const data::inventory::PMINFO* pm = nullptr;
  if (request.pminfo.is_object()) pm = dynamic_cast<const data::inventory::PMINFO*>(request.pminfo.as_object().get());
  if (!request.line) {
    util::CDAMTINFO none;
    reinit(none);
    return none;
  }
  // Without the tax types the line is valued as under a code the table
  // does not hold: its discounts are taken, no tax.
  return value_line(taxtype.get(), batch.get(), CdLine::from_note(*request.line, request.option, request.quantity),
                    pm);
}

int note_option(std::string_view series, std::string_view return_series) {
  if (series == "o") return 1;
  if (series == "m") return 3;
  if (series == "t") return 4;
  if (!series.empty() && in(series, return_series)) return 2;
  if (series == "k") return 5;
  if (series == "p") return 6;
  return 0;
}

int NoteAmountServices::GETCDOPT(std::string_view series) {
  const int option = note_option(series, settings::VXCONSTCLASS::F5SRETSERIES());
  if (option) return option;
  util::error_box("Invalid series in crdrdtl");
  return 1;
}

bool NoteAmountServices::ROUNDIT() { return settings::has_sysconst() && settings::sysconst().ROUNDIT; }

rt::Date NoteAmountServices::ROUNDDT() {
  return settings::has_sysconst() ? settings::sysconst().ROUNDDT : rt::Date();
}

util::NoteWalkTables NoteAmountServices::open_walk_tables() {
  util::NoteWalkTables t;
  rt::Ref<data::inventory::TAXTYPE> taxtype = data::open_table<data::inventory::TAXTYPE>();
  if (taxtype && taxtype->USED()) {
    taxtype->SETORDER(Usual("TX_NO"));
    t.tax_types = Usual(rt::Ref<rt::Object>(taxtype));
  }
  rt::Ref<data::inventory::BATCH> batch = data::open_table<data::inventory::BATCH>();
  if (batch && batch->USED()) {
    batch->SETORDER(Usual("BH_PB"));
    t.batches = Usual(rt::Ref<rt::Object>(batch));
  }
  return t;
}

void NoteAmountServices::close_walk_tables(util::NoteWalkTables& t) {
  for (Usual* u : {&t.tax_types, &t.batches})
    if (rt::Ref<DBFSERVER> s = data::inventory::desc::server_of(*u)) s->CLOSE();
  t = {};
}

}  // namespace quim::inventory
