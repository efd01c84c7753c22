#include "data/inventory/masters/discount.h"

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

namespace {

const char* const kKey = "MDCUCODE+MDCATCODE+MDGPCODE+MDPDCODE+Str(MDMINAMT,9,2)";

double num(DBFSERVER& s, const char* f) { return number(s.FIELDGET(Usual(f))); }

// The document-header tables that receive a location and a series when the
// discount table first gains its category column.
struct HeaderFill {
  const char* table;
  const char* status;
  const char* location;
  const char* series;
  const char* letter;
};
constexpr HeaderFill kHeaders[] = {
    {"CMHDR", "Updating WholeSale Please Wait... ", "CMLOCCODE", "CMSERIES", "C"},
    {"SIHDR", "Updating Distribution Please Wait... ", "SILOCCODE", "SISERIES", "S"},
    {"SI2HDR", "Updating Third Type Please Wait... ", "SILOCCODE", "SISERIES", "A"},
    {"TOHDR", "Updating Transfer out Please Wait... ", "SILOCCODE", "SISERIES", "O"},
    {"PIHDR", "Updating Purchase Please Wait... ", "PILOCCODE", "PISERIES", "P"},
    {"TIHDR", "Updating Transfer in Please Wait... ", "PILOCCODE", "PISERIES", "I"},
};

}  // namespace

std::string discount_key(std::string_view party, std::string_view category, std::string_view group,
                         std::string_view product, double amount) {
  return pad(party, 7) + pad(category, 3) + pad(group, 7) + pad(product, 12) + rt::str_number(amount, 9, 2);
}

// ============================================================ declarations

const rt::ClassInfo& DISCMAS::klass() {
  static const rt::ClassInfo c = table_class<DISCMAS>("DISCMAS", PDBFSERVER::klass());
  return c;
}

Array DISCMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("MDGPCODE", "Group Code"),
               field_row<CHARACTER12>("MDPDCODE", "Product Code"),
               field_row<CHARACTER7>("MDCUCODE", "Customer Code"),
               field_row<NUMERIC9_2>("MDMINAMT", "Min Inv.Amt. Required  "),
               field_row<NUMERIC5_2>("MDCASH", "Cash Disc."),
               field_row<NUMERIC5_2>("MDCREDIT", "Credit Disc."),
               field_row<NUMERIC5_2>("MDSCHDISC", "Scheme Disc."),
               field_row("MDLESS", mdless_spec(), "Less By"),
               field_row<NUMERIC5_2>("MDSPCOMRT", "Sales Person Commission"),
               field_row<CHARACTER3>("MDCATCODE", "Category Code")};
}

Array DISCMAS::INDEXLIST() const { return index_file("DISCMAS.CDX", {tag_row("MD_CD", kKey)}); }

const rt::ClassInfo& DISCSUP::klass() {
  static const rt::ClassInfo c = table_class<DISCSUP>("DISCSUP", PDBFSERVER::klass());
  return c;
}

Array DISCSUP::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("MDGPCODE", "Group Code"),
               field_row<CHARACTER12>("MDPDCODE", "Product Code"),
               field_row<CHARACTER7>("MDCUCODE", "Supplier Code"),
               field_row<NUMERIC9_2>("MDMINAMT", "Min Inv.Amt. Required  "),
               field_row<NUMERIC5_2>("MDCREDIT", "Credit Disc."),
               field_row("MDLESS", mdless_spec(), "Less By"),
               field_row<CHARACTER3>("MDCATCODE", "Category Code")};
}

Array DISCSUP::INDEXLIST() const { return index_file("DISCSUP.CDX", {tag_row("MD_CD", kKey)}); }

bool DISCMAS::zero_row() { return num(*this, "MDCASH") == 0 && num(*this, "MDCREDIT") == 0; }

bool DISCSUP::zero_row() { return num(*this, "MDCREDIT") == 0; }

// ============================================================ the search

bool DiscountRules::SEEKDISC(std::string_view category, std::string_view group, std::string_view product,
                             std::string_view party, double min_amount) {
  if (!util::trim(group).empty() || !util::trim(product).empty()) min_amount = 0;
  const std::string_view none;
  auto seek = [&](std::string_view p, std::string_view c, std::string_view g, std::string_view d) {
    return SEEK(Usual(discount_key(p, c, g, d, min_amount)), Usual(false)) && !EOF_();
  };
  auto customer_row = [&] { return seek(party, none, none, none); };

  // Party rows, most specific first.
  if (seek(party, category, group, product) || seek(party, category, group, none) ||
      seek(party, category, none, none))
    return true;

  if (!customer_row()) {
    // All-party rows, then the global row.
    return seek(none, category, group, product) || seek(none, category, group, none) ||
           seek(none, category, none, none) || seek(none, none, group, none) || seek(none, none, none, none);
  }

  // The customer row applies unless an all-party exclusion row covers the
  // line, or an all-party product row refines a covering all-party row.
  if (seek(none, category, none, none)) {
    if (zero_row()) return true;
    if (seek(none, category, group, none)) {
      if (zero_row()) return true;
      if (seek(none, category, group, product)) return true;
    }
    return customer_row();
  }
  if (seek(none, none, group, none)) {
    if (zero_row()) return true;
    if (seek(none, none, group, product)) return true;
    return customer_row();
  }
  if (seek(none, none, group, product) && zero_row()) return true;
  return customer_row();
}

bool DiscountRules::rate_from_rule(std::string_view group, std::string_view product, std::string_view party,
                                   bool cash_sale, DiscountResult& io, double min_amount, std::string_view category,
                                   bool flag_no_discount) {
  io.less_factor = 1;
  if (!util::trim(group).empty() || !util::trim(product).empty()) min_amount = 0;
  if (!SEEKDISC(category, group, product, party, min_amount)) return false;
  const double rate = cash_sale ? num(*this, "MDCASH") : num(*this, "MDCREDIT");
  const double less = num(*this, "MDLESS");
  io.less_factor = money::round(1 - less / 100, 2 * disc_width() + 2);
  if (rate == 0 && less != 0) {
    // The caller's discount stands; only the less-by applies.
  } else if (rate == 0) {
    io.rate = 0;
    if (flag_no_discount) io.no_discount = true;
  } else {
    io.rate = rate;
  }
  return true;
}

bool DISCMAS::GETMDRATE(DBFSERVER* tax_types, std::string_view group, std::string_view product,
                        std::string_view customer, bool cash_sale, DiscountResult& io, std::string_view tax_code,
                        double min_amount, std::string_view category) {
  if (!rate_from_rule(group, product, customer, cash_sale, io, min_amount, category, true)) return true;
  io.scheme_disc = num(*this, "MDSCHDISC");
  if (settings::has_sysconst() && settings::sysconst().DISCBASIS == "P" && !util::trim(tax_code).empty()) {
    bool less_on_mrp = false;
    double tax_less_by = 0;
    if (tax_types && tax_types->USED() && tax_types->SEEK(Usual(std::string(tax_code))) && !tax_types->EOF_()) {
      Usual m = tax_types->FIELDGET(Usual("TXLESSMRP"));
      less_on_mrp = m.is_logic() && m.as_logic();
      tax_less_by = number(tax_types->FIELDGET(Usual("TXLESSBY")));
    }
    if (!less_on_mrp) io.less_factor = 1 - (num(*this, "MDLESS") + tax_less_by) / 100;
  }
  return true;
}

double DISCMAS::GETMDSPCOMRATE(std::string_view category, std::string_view group, std::string_view product,
                               std::string_view customer) {
  return SEEKDISC(category, group, product, customer, 0) ? num(*this, "MDSPCOMRT") : 0;
}

bool DISCSUP::GETMDRATE(std::string_view group, std::string_view product, std::string_view supplier,
                        DiscountResult& io, double min_amount, std::string_view category) {
  if (rate_from_rule(group, product, supplier, false, io, min_amount, category, false)) io.scheme_disc = 0;
  return true;
}

// ============================================================ the upgrade

bool DISCMAS::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_field(old_structure, "MDCATCODE")) return true;
  const std::string location = settings::has_sysconst() ? settings::sysconst().DEFLOCATION : std::string("01");
  bool all_written = true;
  for (const HeaderFill& h : kHeaders) {
    // Each header table of this principal, held alone while it is filled;
    // a table that is not there is passed over, never created.
    rt::Ref<DBFSERVER> t = open_by_file(DBFPATH(), PCOMP() + h.table, true);
    if (!t) {
      if (!existing_file(DBFPATH() + PCOMP() + h.table + ".DBF").empty()) {
        log_failure(std::string(PCOMP() + h.table) + ".DBF could not be had alone: its location and series were not filled");
        all_written = false;
      }
      continue;
    }
    status(h.status);
    t->SETORDER(Usual(0));
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      bool changed = false;
      if (util::trim(text(t->FIELDGET(Usual(h.location)))).empty()) {
        t->FIELDPUT(Usual(h.location), Usual(location));
        changed = true;
      }
      if (util::trim(text(t->FIELDGET(Usual(h.series)))).empty()) {
        t->FIELDPUT(Usual(h.series), Usual(h.letter));
        changed = true;
      }
      if (changed && !t->COMMIT()) {
        log_failure(std::string(PCOMP() + h.table) + ".DBF record " + std::to_string(t->RECNO()) +
                    ": location and series not written");
        all_written = false;
      }
    }
    t->CLOSE();
  }
  status("");
  return all_written;
}

}  // namespace quim::data::inventory
