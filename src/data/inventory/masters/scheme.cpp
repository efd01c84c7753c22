#include "data/inventory/masters/scheme.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Date;
using rt::Usual;
using namespace desc;

namespace {

std::string trimmed(const Usual& v) { return util::trim(text(v)); }
bool same(std::string_view a, std::string_view b) { return util::rtrim(a) == util::rtrim(b); }

bool percentage_basis() { return settings::has_vxconst() && settings::vxconst().FREEBASIS1 == "P"; }

// Restores the order in force when the search leaves.
class OrderKept {
 public:
  explicit OrderKept(DBFSERVER& s) : s_(s), order_(s.INDEXORD()) {}
  ~OrderKept() { s_.SETORDER(Usual(order_)); }
  OrderKept(const OrderKept&) = delete;
  OrderKept& operator=(const OrderKept&) = delete;

 private:
  DBFSERVER& s_;
  int order_;
};

// A number as a short text: whole numbers without decimals, others with
// the one decimal the free quantity holds.
std::string short_number(double v) {
  if (v == std::floor(v)) return rt::str_number(v, 12, 0);
  return rt::str_number(v, 12, 1);
}

}  // namespace

std::string raised_key(std::string_view text, std::size_t width) {
  std::string s = pad(text, width);
  if (!s.empty()) s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
  return s;
}

// ============================================================ the table

const rt::ClassInfo& SCHMAS::klass() {
  static const rt::ClassInfo c = table_class<SCHMAS>("SCHMAS", PDBFSERVER::klass());
  return c;
}

Array SCHMAS::FIELDDESC() const {
  return Array{field_row<CHARACTER1>("SMSR", "Scheme For"),
               field_row<CHARACTER12>("SMPDCODE", "Product Code"),
               field_row<DATEFS>("SMIDATE", "Start Date"),
               field_row<DATEFS>("SMFDATE", "End Date"),
               field_row<NUMERIC4>("SMBASEQTY", "Base Qty."),
               field_row<NUMERIC6_1>("SMFREEQTY", "Free Qty."),
               field_row<BNOWIDTHFS>("SMBHNO", "Batch No."),
               field_row<NUMERIC7_2>("SMSDISCOUN", "Scheme Disc"),
               field_row<CHARACTER1>("SMSDISCTYP", "Discount Type"),
               field_row<CHARACTER7>("SMSTOCKIST", "Stockist Code"),
               field_row<CHARACTER3>("SMCATEGORY", "Category"),
               field_row<CHARACTER12>("SMFRPDCODE", "Scheme Product")};
}

Array SCHMAS::INDEXLIST() const {
  return index_file("SCHMAS.CDX", {tag_row("SM_CD", "SMSR+SMPDCODE+SMBHNO+DToS(SMIDATE)+Str(SMBASEQTY,4)"),
                                   tag_row("SM_SI", "SMSTOCKIST+SMSR+SMPDCODE+SMBHNO+DToS(SMIDATE)+Str(SMBASEQTY,4)")});
}

// ============================================================ the search

bool SCHMAS::date_ok(Date start_by, Date end_from) {
  Usual s = FIELDGET(Usual("SMIDATE")), e = FIELDGET(Usual("SMFDATE"));
  const Date start = s.is_date() ? s.as_date() : Date();
  const Date end = e.is_date() ? e.as_date() : Date();
  return (start.empty() || !(start > start_by)) && (end.empty() || !(end < end_from));
}

bool SCHMAS::quantity_ok(std::optional<double> qty_base, std::optional<double> qty_slab) {
  if (percentage_basis()) return true;
  const double base = number(FIELDGET(Usual("SMBASEQTY")));
  if (qty_base) return *qty_base >= base;
  if (qty_slab) return *qty_slab >= base + number(FIELDGET(Usual("SMFREEQTY")));
  return true;
}

bool SCHMAS::SETSCHPTR(std::string_view party, std::string_view product, std::string_view batch, Date start_by,
                       Date end_from, std::string_view kind, std::optional<double> qty_base,
                       std::optional<double> qty_slab, std::string_view category, std::string* free_product) {
  OrderKept keep(*this);
  const std::size_t bw = static_cast<std::size_t>(batch_width());
  const std::string p7 = pad(party, 7), k = pad(kind, 1), pd = pad(product, 12), bh = pad(batch, bw);
  const std::string pd_trim = util::trim(product);
  bool accepted = false;

  auto row_is = [&](bool of_party, bool of_batch) {
    return (!of_party || text(FIELDGET(Usual("SMSTOCKIST"))) == p7) && text(FIELDGET(Usual("SMSR"))) == k &&
           trimmed(FIELDGET(Usual("SMPDCODE"))) == pd_trim && (!of_batch || same(text(FIELDGET(Usual("SMBHNO"))), bh));
  };
  auto general = [&] { return trimmed(FIELDGET(Usual("SMSTOCKIST"))).empty(); };
  auto blank_batch = [&] { return trimmed(FIELDGET(Usual("SMBHNO"))).empty(); };
  auto this_or_blank_batch = [&] { return blank_batch() || same(text(FIELDGET(Usual("SMBHNO"))), bh); };
  // The category test decides only whether the quantity test applies.
  auto category_ok = [&] {
    if (category.empty() || trimmed(FIELDGET(Usual("SMCATEGORY"))).find(category) != std::string::npos)
      return quantity_ok(qty_base, qty_slab);
    return true;
  };
  // Seeks to the end of a range and stands on its last row (false at the
  // beginning of the file).
  auto from_end = [&](const char* order, const std::string& key) {
    SETORDER(Usual(order));
    SEEK(Usual(key), Usual(true));
    SKIP(-1);
    return !BOF();
  };
  // Walks backwards while the row is in range; stops on an accepted row.
  auto walk = [&](auto in_range, auto accept) {
    for (; !BOF() && !EOF_() && in_range(); SKIP(-1)) {
      if (accept()) return true;
    }
    return false;
  };

  if (!util::trim(batch).empty()) {
    // The party's scheme for this batch.
    if (from_end("SM_SI", p7 + k + pd + raised_key(bh, bw)))
      accepted = walk([&] { return row_is(true, true); },
                      [&] { return date_ok(start_by, end_from) && quantity_ok(qty_base, qty_slab); });
    if (!accepted) {
      if (from_end("SM_SI", p7 + k + raised_key(pd, 12)) && row_is(true, false)) {
        // The party's rows of the product; only this batch or no batch counts.
        bool met = false;
        accepted = walk([&] { return row_is(true, false); },
                        [&] {
                          if (!this_or_blank_batch()) return false;
                          met = true;
                          return date_ok(start_by, end_from) && quantity_ok(qty_base, qty_slab);
                        });
        if (!accepted && !met && from_end("SM_CD", k + raised_key(pd, 12)))
          accepted = walk([&] { return row_is(false, false); },
                          [&] {
                            return general() && this_or_blank_batch() && date_ok(start_by, end_from) &&
                                   category_ok();
                          });
      } else if (from_end("SM_CD", k + pd + raised_key(bh, bw))) {
        // The general rows of this batch.
        accepted = walk([&] { return row_is(false, true); },
                        [&] { return general() && date_ok(start_by, end_from) && category_ok(); });
      }
    }
  }
  if (!accepted) {
    if (from_end("SM_SI", p7 + k + raised_key(pd, 12)) && row_is(true, false)) {
      // A party with rows for the product gets only its own product-level scheme.
      accepted = walk([&] { return row_is(true, false); },
                      [&] { return blank_batch() && date_ok(start_by, end_from) && quantity_ok(qty_base, qty_slab); });
    } else if (from_end("SM_CD", k + raised_key(pd, 12))) {
      accepted = walk([&] { return row_is(false, false); },
                      [&] { return general() && blank_batch() && date_ok(start_by, end_from) && category_ok(); });
    }
  }
  if (free_product) *free_product = accepted ? pad(text(FIELDGET(Usual("SMFRPDCODE"))), 12) : std::string(12, ' ');
  return accepted;
}

// ============================================================ lists

std::string SCHMAS::PRNSCHEME(int base_width, int free_width) {
  const std::string base = right(short_number(number(FIELDGET(Usual("SMBASEQTY")))), base_width);
  const std::string free = pad(util::trim(short_number(number(FIELDGET(Usual("SMFREEQTY"))))), free_width);
  return base + "+" + free;
}

std::vector<std::string> SCHMAS::list(std::string_view kind, std::string_view product, std::optional<Date> date,
                                      const std::string* batch) {
  std::vector<std::string> out;
  const std::string k = pad(kind, 1), pd_trim = util::trim(product);
  SEEK(Usual(k + raised_key(product, 12)), Usual(true));
  for (SKIP(-1); !BOF() && !EOF_(); SKIP(-1)) {
    if (text(FIELDGET(Usual("SMSR"))) != k || trimmed(FIELDGET(Usual("SMPDCODE"))) != pd_trim) break;
    Usual s = FIELDGET(Usual("SMIDATE")), e = FIELDGET(Usual("SMFDATE"));
    const Date start = s.is_date() ? s.as_date() : Date();
    const Date end = e.is_date() ? e.as_date() : Date();
    if (date && !((date->empty() || start.empty() || !(start > *date)) && (end.empty() || !(end < *date))))
      continue;
    std::string entry;
    if (batch) {
      const bool blank = trimmed(FIELDGET(Usual("SMBHNO"))).empty();
      if (!blank && !same(text(FIELDGET(Usual("SMBHNO"))), *batch)) continue;
      entry = PRNSCHEME(4, 3) + (blank ? " (Product)" : "");
    } else {
      entry = PRNSCHEME(4, 3);
    }
    if (!date) entry += " " + util::DTOC2(start) + " " + util::DTOC2(end);
    out.push_back(entry);
  }
  return out;
}

std::vector<std::string> SCHMAS::GETSCHEMES(std::string_view kind, std::string_view product, std::string_view batch,
                                            std::optional<Date> date) {
  const std::string b(batch);
  return list(kind, product, date, &b);
}

std::vector<std::string> SCHMAS::GETTOTSCHEMES(std::string_view kind, std::string_view product,
                                               std::optional<Date> date) {
  return list(kind, product, date, nullptr);
}

bool SCHMAS::POSITIONED(std::string_view product, std::string_view batch, Date from, Date to, std::string_view kind) {
  if (EOF_() || text(FIELDGET(Usual("SMSR"))) != pad(kind, 1)) return false;
  if (!same(text(FIELDGET(Usual("SMPDCODE"))), product)) return false;
  if (!trimmed(FIELDGET(Usual("SMSTOCKIST"))).empty()) return false;
  const std::string stored = text(FIELDGET(Usual("SMBHNO")));
  if (util::trim(batch).empty() ? !util::trim(stored).empty() : !same(stored, batch)) return false;
  Usual s = FIELDGET(Usual("SMIDATE")), e = FIELDGET(Usual("SMFDATE"));
  const Date start = s.is_date() ? s.as_date() : Date();
  const Date end = e.is_date() ? e.as_date() : Date();
  return (from.empty() || start.empty() || !(start > from)) && (end.empty() || !(end < to));
}

bool SCHMAS::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_field(old_structure, "SMCATEGORY")) return true;
  rt::Ref<DBFSERVER> t = reopen_natural(*this);
  if (!t) return false;
  bool all = true;
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    if (text(t->FIELDGET(Usual("SMSR"))) != "S" || !trimmed(t->FIELDGET(Usual("SMSTOCKIST"))).empty()) continue;
    t->FIELDPUT(Usual("SMCATEGORY"), Usual("ABC"));
    if (!t->COMMIT()) {
      log_failure(t->full_name() + " record " + std::to_string(t->RECNO()) + ": category not written");
      all = false;
    }
  }
  t->CLOSE();
  return all;
}

}  // namespace quim::data::inventory
