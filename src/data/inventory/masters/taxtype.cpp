#include "data/inventory/masters/taxtype.h"

#include <string>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "platform/runtime/transform.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::make_ref;
using rt::Usual;

namespace {

// The fields that ADDONEREC fills, in the order of its values.
constexpr const char* kStandardFields[] = {
    "TXSEQNO",   "TXDESC",    "TXRSTRATE", "TXABTRATE",  "TXCSTRATE", "TXPOSTAC",  "TXTAXAC",
    "TXFLAG",    "TXABTFLAG", "TXABTDESC", "TXTAXDESC",  "TXSCDESC",  "TXADSCDESC", "TXVATFLAG",
    "TXCSTFLAG", "TXMRPFLAG", "TXFQTYFLAG", "TXABATERT", "TXLTEFLAG"};
// The fields that APPENDRECORD fills, in the order of its values.
constexpr const char* kAppendFields[] = {"TXSEQNO", "TXDESC",  "TXRSTRATE", "TXCSTFLAG", "TXPOSTAC",
                                         "TXTAXAC", "TXFLAG", "TXSCHRG",   "TXSCHAC"};

std::string padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

double by_base(std::string_view on, double tax, double taxable) {
  if (on == "S") return taxable;
  if (on == "N") return taxable + tax;
  return tax;
}

Usual nth(std::span<const Usual> a, std::size_t i) { return i < a.size() ? a[i] : Usual(); }

}  // namespace

const rt::ClassInfo& TAXTYPE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TAXTYPE& { return static_cast<TAXTYPE&>(o); };
  static const rt::ClassInfo c =
      table_class<TAXTYPE>("TAXTYPE", PDBFSERVER::klass())
          .access("TAXDESC", [self](rt::Object& o) { return Usual(self(o).TAXDESC()); })
          .access("ISLST", [self](rt::Object& o) { return Usual(self(o).ISLST()); })
          .access("ISCST", [self](rt::Object& o) { return Usual(self(o).ISCST()); })
          .access("CSTRATE", [self](rt::Object& o) { return Usual(self(o).CSTRATE()); })
          .access("RSTRATE", [self](rt::Object& o) { return Usual(self(o).RSTRATE()); })
          .method("FILLFROMTAX",
                  [self](rt::Object& o, Args a) { return Usual(self(o).FILLFROMTAX(text_of(nth(a, 0)))); })
          .method("CDPOSTAC",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).CDPOSTAC(text_of(nth(a, 0)), text_of(nth(a, 1))));
                  })
          .method("GETTAXAMT", [self](rt::Object& o, Args a) { return Usual(self(o).GETTAXAMT(number_of(nth(a, 0)))); })
          .method("GETSCAMT",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).GETSCAMT(number_of(nth(a, 0)), number_of(nth(a, 1))));
                  })
          .method("GETADSCAMT",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).GETADSCAMT(number_of(nth(a, 0)), number_of(nth(a, 1))));
                  })
          .method("GETTAXSCAMOUNT",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).GETTAXSCAMOUNT(number_of(nth(a, 0)), text_of(nth(a, 1))));
                  })
          .method("APPENDRECORD", [self](rt::Object& o, Args a) { return Usual(self(o).APPENDRECORD(a)); })
          .method("ADDONEREC", [self](rt::Object& o, Args a) {
            self(o).ADDONEREC(a);
            return Usual(rt::Ref<rt::Object>(&o));
          });
  return c;
}

Array TAXTYPE::FIELDDESC() const {
  return Array{
      field_row("TXSEQNO", make_ref<CHARACTER7>(), "Tax Type"),
      field_row("TXDESC", make_ref<CHARACTER10>(), "Description"),
      field_row("TXABTRATE", make_ref<NUMERIC9_5>(), "I.C.Rate"),
      field_row("TXABTFLAG", make_ref<CHARACTER1>(), "Add I.C. Before/After Disc."),
      field_row("TXABTDESC", make_ref<CHARACTER15>(), "I.C.Desciption"),
      field_row("TXABTAC", make_ref<CHARACTER7>(), "I.C.A/c"),
      field_row("TXCSTFLAG", make_ref<LOGICALFS>(), "C.S.T. Flag"),
      field_row("TXRSTRATE", make_ref<NUMERIC8_4>(), "L.S.T. Rate"),
      field_row("TXPOSTAC", make_ref<CHARACTER7>(), "Posting A/c"),
      field_row("TXTAXAC", make_ref<CHARACTER7>(), "Tax A/c"),
      field_row("TXFORM", make_ref<CHARACTER10>(), "Form"),
      field_row("TXFLAG", make_ref<CHARACTER1>(), "Applicable For Sale/Purch."),
      field_row("TXLESSBY", make_ref<NUMERIC8_4>(), "Reduce Disc. in Sales By"),
      field_row("TXLESSMRP", make_ref<LOGICALFS>(), "Reduce Disc. in Sales of MRP"),
      field_row("TXSCHRG", make_ref<NUMERIC8_5>(), "Surcharge Rate"),
      field_row("TXSCHAC", make_ref<CHARACTER7>(), "Surcharge A/c"),
      field_row("TXADSCHRG", make_ref<NUMERIC8_4>(), "Ad.Surchrg.Rate"),
      field_row("TXADSCHAC", make_ref<CHARACTER7>(), "Ad.Surcheg A/c"),
      field_row("TXBEFOREDS", make_ref<LOGICALFS>(), "Tax Before Discount"),
      field_row("TXMRPFLAG", make_ref<LOGICALFS>(), "Calculation on M.R.P."),
      field_row("TXABATERT", make_ref<NUMERIC8_5>(), "Abatement Rate"),
      field_row("TXLTEFLAG", make_ref<LOGICALFS>(), "Abatement Rebate fo LTE"),
      field_row("TXMRPINCIC", make_ref<LOGICALFS>(), "Tax On MRP Value+IC"),
      field_row("TXFQTYFLAG", make_ref<LOGICALFS>(), "Tax on Free Goods"),
      field_row("TXICFQFLAG", make_ref<LOGICALFS>(), "Add I.C. on Free Goods"),
      field_row("TXFQGVFLAG", make_ref<LOGICALFS>(), "Free Qty. Tax on Gross Value"),
      field_row("TXPROMORT", make_ref<NUMERIC8_5>(), "Promotion Rate % of MRP On Free Goods"),
      field_row("TXVATFLAG", make_ref<LOGICALFS>(), "Tax Type for VAT"),
      field_row("TXABTONMRP", make_ref<LOGICALFS>(), "Add I.C. On MRP"),
      field_row("TXRPOSTAC", make_ref<CHARACTER7>(), "Posting A/c Returns"),
      field_row("TXBPOSTAC", make_ref<CHARACTER7>(), "Posting A/c Breakage"),
      field_row("TXEPOSTAC", make_ref<CHARACTER7>(), "Posting A/c Expiry"),
      field_row("TXTAXDESC", make_ref<CHARACTER15>(), "Tax Desciption"),
      field_row("TXSCDESC", make_ref<CHARACTER15>(), "S.C.Desciption"),
      field_row("TXADSCDESC", make_ref<CHARACTER15>(), "ADSC Desciption"),
      field_row("TXSCON", make_ref<CHARACTER1>(), "SC Applicable On"),
      field_row("TXADSCON", make_ref<CHARACTER1>(), "AD SC Applicable On"),
      field_row("TXINCL", "TXINCLINRT", make_ref<NUMERIC8_5>(), "Tax Included in Rates"),
      field_row("TXCSTRATE", make_ref<NUMERIC8_4>(), "C.S.T. Rate"),
      field_row("TXCSTSEQNO", make_ref<CHARACTER7>(), "TxSeqNo Inter State"),
      field_row("TXNTSEQNO", make_ref<CHARACTER7>(), "TxSeqno for non tin"),
      field_row("TXITEMDESC", make_ref<CHARACTER20>(), "Item Description for VAT Forms (Commodity)"),
      field_row("TXSCHNO", make_ref<CHARACTER10>(), "Schedule No. For Vat Forms"),
      field_row("TXSCHSRNO", make_ref<CHARACTER10>(), "Schedule SR No. For Vat Forms"),
      field_row("TXINCLLTE", make_ref<LOGICALFS>(), "Tax Inclusive in Rates for LTE"),
      field_row("ABATERT", make_ref<NUMERIC8_5>(), "Abatement Rate"),
      field_row("TXVATINCL", make_ref<LOGICALFS>(), "Tax Rate Inc. For Vat"),
  };
}

Array TAXTYPE::INDEXLIST() const {
  return Array{Usual(Array{"TAXTYPE.CDX", "", Usual(Array{plain_tag_row("TX_NO", "TXSEQNO")})})};
}

// ---- the current row ------------------------------------------------------------------

double TAXTYPE::rate(const char* field) { return number_of(FIELDGET(Usual(field))); }

Array TAXTYPE::FILLFROMTAX(std::string_view side) {
  Array out;
  for (GOTOP(); !EOF_(); SKIP()) {
    if (text_of(FIELDGET(Usual("TXFLAG"))) == side) {
      const Usual code = FIELDGET(Usual("TXSEQNO"));
      out.add(Usual(Array{code, code}));
    }
  }
  return out;
}

std::string TAXTYPE::TAXDESC() {
  const std::string desc = text_of(FIELDGET(Usual("TXABTDESC")));
  if (!util::trim(desc).empty()) return desc;
  return text_of(FIELDGET(Usual("TXABTFLAG"))) + rt::transform(Usual(rate("TXABTRATE")), "99.99");
}

std::string TAXTYPE::CDPOSTAC(std::string_view kind, std::string_view mode) {
  const char* field = "TXRPOSTAC";
  if (mode == "T" || kind == "P")
    field = "TXPOSTAC";
  else if (kind == "B")
    field = "TXBPOSTAC";
  else if (kind == "E")
    field = "TXEPOSTAC";
  std::string account = text_of(FIELDGET(Usual(field)));
  if (util::trim(account).empty()) account = text_of(FIELDGET(Usual("TXPOSTAC")));
  return account;
}

double TAXTYPE::GETTAXAMT(double amount) { return money::round(amount * rate("TXRSTRATE") / 100, 5); }

double TAXTYPE::surcharge(const char* rate_field, const char* base_field, double tax, double taxable) {
  const double r = rate(rate_field);
  if (r == 0) return 0;
  const double base = by_base(text_of(FIELDGET(Usual(base_field))), tax, taxable);
  return money::round(base * r / 100, 5);
}

double TAXTYPE::GETSCAMT(double tax, double taxable) { return surcharge("TXSCHRG", "TXSCON", tax, taxable); }

double TAXTYPE::GETADSCAMT(double tax, double taxable) { return surcharge("TXADSCHRG", "TXADSCON", tax, taxable); }

double TAXTYPE::GETTAXSCAMOUNT(double amount, std::string_view code) {
  if (!code.empty()) SEEK(Usual(std::string(code)));
  const double tax = GETTAXAMT(amount);
  return money::round(tax + GETSCAMT(tax, amount) + GETADSCAMT(tax, amount), 2);
}

double TAXTYPE::GETTAXSCAMOUNTNEW(double taxable, double& tax, double& surcharge, double& additional,
                                  double tax_rate, double surcharge_rate, double additional_rate,
                                  std::string_view surcharge_on, std::string_view additional_on, int tax_decimals,
                                  int surcharge_decimals) {
  if (tax_decimals == 0) tax_decimals = 5;
  if (surcharge_decimals == 0) surcharge_decimals = 5;
  tax = money::round(taxable * tax_rate / 100, tax_decimals);
  surcharge = money::round(by_base(surcharge_on, tax, taxable) * surcharge_rate / 100, surcharge_decimals);
  additional =
      money::round(by_base(additional_on, tax, taxable) * additional_rate / 100, surcharge_decimals);
  return money::round(tax + surcharge + additional, 2);
}

bool TAXTYPE::ISCST() { return logic_of(FIELDGET(Usual("TXCSTFLAG"))); }
bool TAXTYPE::ISLST() { return !ISCST(); }
double TAXTYPE::CSTRATE() { return ISCST() ? rate("TXRSTRATE") : 0; }
double TAXTYPE::RSTRATE() { return ISCST() ? 0 : rate("TXRSTRATE"); }

// ---- appending ---------------------------------------------------------------------------

bool TAXTYPE::APPENDRECORD(std::span<const Usual> values) {
  if (!USED() || !APPEND()) return false;
  return write_row(
      *this,
      [&] {
        for (std::size_t i = 0; i < std::size(kAppendFields); ++i)
          if (!nth(values, i).is_nil()) FIELDPUT(Usual(kAppendFields[i]), nth(values, i));
        FIELDPUT(Usual("TXABTFLAG"), Usual("B"));
        FIELDPUT(Usual("TXSCON"), Usual("T"));
        FIELDPUT(Usual("TXADSCON"), Usual("T"));
      },
      "Adding a tax type", false);
}

bool TAXTYPE::ADDONEREC(std::span<const Usual> values) {
  if (!USED()) return false;
  const Usual code(padded(text_of(nth(values, 0)), 7));
  if (SEEK(code)) return true;
  FileLock lock(*this);
  if (!lock.ok()) {
    log_line("Adding the tax type " + code.str() + ": " + full_name() + " is locked by another station");
    return false;
  }
  // Another station may have added the code since the first look.
  if (SEEK(code)) return true;
  if (!APPEND()) return false;
  return write_row(
      *this,
      [&] {
        for (std::size_t i = 0; i < std::size(kStandardFields); ++i)
          if (!nth(values, i).is_nil()) FIELDPUT(Usual(kStandardFields[i]), nth(values, i));
      },
      "Adding the tax type " + code.str(), false);
}

// ---- migration ------------------------------------------------------------------------------

bool TAXTYPE::POSTCHANGE(const Usual& old_structure, const Usual&) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Tax types: " + full_name() + " could not be had exclusively; its new fields are not filled");
    return false;
  }
  SETORDER(Usual(0));
  const bool fill_abatement = !has_old_field(old_structure, "TXABATERT");
  const bool convert = !has_old_field(old_structure, "TXCSTFLAG");
  const std::string commodity = padded(text_of(global_setting(rt::Symbol("COMMODITY"))), 20);
  auto text = [this](const char* f) { return text_of(FIELDGET(Usual(f))); };
  auto put = [this](const char* f, Usual v) { FIELDPUT(Usual(f), v); };
  bool all = true;
  for (GOTOP(); !EOF_(); SKIP()) {
    all &= write_row(
        *this,
        [&] {
          const double ic = rate("TXABTRATE");
          if (text("TXFLAG") == "S" && ic != 0 && util::trim(text("TXABTFLAG")).empty()) put("TXABTFLAG", Usual("B"));
          if (util::trim(text("TXITEMDESC")).empty()) put("TXITEMDESC", Usual(commodity));
          if (ic != 0 && util::trim(text("TXABTDESC")).empty()) {
            const char* picture = util::DECPART(ic) != 0 ? "99.99" : "99";
            put("TXABTDESC", Usual("IC @" + rt::transform(Usual(ic), picture) + "%"));
          }
          if (fill_abatement && logic_of(FIELDGET(Usual("TXMRPFLAG")))) put("TXABATERT", Usual(rate("TXRSTRATE")));
          if (!convert) return;
          put("TXTAXDESC", Usual("Tax"));
          put("TXSCDESC", Usual("Surcharge"));
          put("TXADSCDESC", Usual("Addl.Surcharge"));
          if (util::trim(text("TXABTDESC")).empty()) put("TXABTDESC", Usual("I.C."));
          put("TXSCON", Usual("T"));
          put("TXADSCON", Usual("T"));
          const double c = rate("TXCSTRATE");
          const double r = rate("TXRSTRATE");
          const bool named_cst = rt::upper_ascii(text("TXDESC")).find("CST") != std::string::npos;
          put("TXCSTFLAG", Usual(c > 0 || (c == 0 && r == 0 && named_cst)));
          if (c > 0) {
            if (r > 0) {
              put("TXABTRATE", Usual(rate("TXABTRATE") + c));
              put("TXABTFLAG", Usual("A"));
              put("TXCSTFLAG", Usual(false));
            } else {
              put("TXRSTRATE", Usual(r + c));
            }
            put("TXABTAC", FIELDGET(Usual("TXTAXAC")));
          }
          put("TXCSTRATE", Usual(0.0));
        },
        "Converting the tax types");
  }
  return all;
}

}  // namespace quim::data::inventory
