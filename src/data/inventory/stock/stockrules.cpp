#include "data/inventory/stock/stockrules.h"

#include <cmath>
#include <numeric>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/table_guards.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "settings/vxconst.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/strings.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Symbol;
using rt::Usual;

// ---- keys -------------------------------------------------------------------------

std::string batch_no_key(std::string_view batch) {
  const auto width = static_cast<std::size_t>(desc::batch_width());
  std::string b = util::trim(batch);
  if (b.size() >= width) return b.substr(0, width);
  return std::string(width - b.size(), ' ') + b;
}

std::string document_key(std::string_view kind, std::string_view series, long number) {
  std::string n = std::to_string(number < 0 ? 0 : number);
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  return std::string(kind) + std::string(series) + n;
}

// ---- kinds --------------------------------------------------------------------------

std::string issue_kinds() { return settings::VXCONSTCLASS::ISSUESERIES(); }
std::string receipt_kinds() { return settings::VXCONSTCLASS::RECEIPTSERIES(); }

bool kind_in(std::string_view kind, std::string_view set) {
  return kind.size() == 1 && set.find(kind[0]) != std::string_view::npos;
}
bool is_receipt(std::string_view kind) { return kind_in(kind, receipt_kinds()); }
bool is_issue(std::string_view kind) { return kind_in(kind, issue_kinds()); }

namespace {

struct NotePair {
  char series, back, replacement;
};
constexpr NotePair kNotePairs[] = {{'o', 'o', 'r'}, {'m', 'm', 'M'}, {'c', 'c', 'w'}, {'s', 's', 'd'},
                                   {'a', 'a', 'b'}, {'k', 'k', 'l'}, {'t', 'E', 'T'}, {'p', 'e', 't'},
                                   {'u', 'u', 'v'}, {'i', 'i', 'j'}};

const NotePair* pair_of(std::string_view series) {
  if (series.size() != 1) return nullptr;
  for (const auto& p : kNotePairs)
    if (p.series == series[0]) return &p;
  return nullptr;
}

}  // namespace

std::pair<std::string, std::string> kinds_of_note_series(std::string_view series) {
  const NotePair* p = pair_of(series);
  if (!p) return {};
  return {std::string(1, p->back), std::string(1, p->replacement)};
}

std::string kind_of_note_line(std::string_view series, std::string_view category) {
  const NotePair* p = pair_of(series);
  if (!p) return {};
  const bool replacement = !category.empty() && std::string_view("MT").find(category) != std::string_view::npos;
  return std::string(1, replacement ? p->replacement : p->back);
}

std::string note_series_of_kind(std::string_view kind) {
  if (kind.size() != 1) return {};
  for (const auto& p : kNotePairs)
    if (p.back == kind[0] || p.replacement == kind[0]) return std::string(1, p.series);
  return {};
}

std::string kind_name(std::string_view kind, const KindCaptions& c) {
  auto cut = [](std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
  };
  if (kind.size() == 1) {
    switch (kind[0]) {
      case 'C': return cut(c.wholesale, 5) + "Inv";
      case 'S': return cut(c.distribution, 5) + "Inv";
      case 'A': return cut(c.third_party, 5) + "Inv";
      case 'K': return "PackSlip";
      case 'P': return cut(c.purchase, 5) + "Inv";
      case 'p': return "Challan ";
      case 'I': return cut(c.transfer_in, 8);
      case 'O': return cut(c.transfer_out, 8);
      case 'H': return "Shortage";
      case 'U': return "Surplus ";
      case 'B': return "Breakage";
      case 'L': return "Sample  ";
      case 'D': return "Hold    ";
      default: break;
    }
  }
  using V = settings::VXCONSTCLASS;
  if (kind_in(kind, V::SRETSERIES())) return "S.Return";
  if (kind_in(kind, V::PRETSERIES())) return "P.Return";
  if (kind_in(kind, V::REPLRECDSERIES())) return "ReplRecd";
  if (kind_in(kind, V::REPLISUSERIES())) return "Repl-Isu";
  return "U.Def.  ";
}

std::string kind_word(std::string_view kind) {
  static const KindCaptions fixed{"W.Sale", "Dist.", "Third", "Pur", "TrnIn", "Trnout"};
  return kind_name(kind, fixed);
}

// ---- lines ----------------------------------------------------------------------------

double free_fraction(double free_quantity) { return rt::round_half_away(util::DECPART(free_quantity), 2); }

double charged_quantity(double quantity, double free_quantity) {
  return quantity > 0 ? quantity - free_fraction(free_quantity) : 0.0;
}

double GETBASEOFSCH(double a, double b) {
  // Euclid on the remainder in the divisor's sign. A remainder below a
  // hundred-millionth counts as none, and the steps are bounded, so that
  // fractions a double cannot hold exactly still end.
  for (int step = 0; step < 64; ++step) {
    const double r = util::MODULO(a, b);
    if (std::fabs(r) < 1e-8 || b == 0) return b == 0 ? a : b;
    a = b;
    b = r;
  }
  return b;
}

std::string GETSCHEMESTRING(double sale, double free, double discount, std::string_view type) {
  if (free >= money::kTolerance) {
    const double g = GETBASEOFSCH(sale, free);
    const double s = g == 0 ? 0 : sale / g;
    const double f = g == 0 ? 0 : free / g;
    if (util::DECPART(f) == 0)
      return rt::transform(Usual(s), "999999") + "+" + util::trim(rt::transform(Usual(f), "99999"));
    return rt::transform(Usual(s - util::DECPART(f)), "9999.99") + "+" + util::trim(rt::transform(Usual(f), "999.99"));
  }
  if (free == 0 && discount != 0 && type == "%") return "100+" + util::trim(rt::transform(Usual(discount), "999.99"));
  return {};
}

bool rate_wise(std::string_view type) {
  return !type.empty() && std::string_view("RW").find(type) != std::string_view::npos;
}

double DISCOUNTEDAMT(double quantity, double free_quantity, double unit_rate, double discount,
                     std::string_view discount_type, double* discount_amount, double scheme_discount,
                     std::string_view scheme_type, double* scheme_amount) {
  const double charged = charged_quantity(quantity, free_quantity);
  const double gross = charged * unit_rate;
  const double sign = unit_rate < 0 ? -1.0 : 1.0;
  const bool scheme_per_unit = rate_wise(scheme_type);
  const bool per_unit = rate_wise(discount_type);
  const double s = scheme_per_unit ? charged * scheme_discount * sign : gross * scheme_discount / 100;
  const double d = per_unit ? charged * discount * sign : (gross - s) * discount / 100;
  if (scheme_amount) *scheme_amount = s;
  if (discount_amount) *discount_amount = d;
  return rt::round_half_away(gross - s - d, 2);
}

namespace {

// The first of the fields the server has; 0 when none.
int first_field(DBFSERVER& line, std::initializer_list<const char*> names, const char** found) {
  for (const char* n : names) {
    if (const int pos = line.FIELDPOS(Usual(n)); pos > 0) {
      *found = n;
      return pos;
    }
  }
  return 0;
}

std::string type_field(DBFSERVER& line, std::initializer_list<const char*> names) {
  const char* name = nullptr;
  if (!first_field(line, names, &name)) return "%";
  const std::string t = txt(line, name);
  return kind_in(t, "%RW") ? t : std::string("%");
}

double number_field(DBFSERVER& line, std::initializer_list<const char*> names) {
  const char* name = nullptr;
  return first_field(line, names, &name) ? num(line, name) : 0.0;
}

}  // namespace

std::string GETDISCTYPE(DBFSERVER& line) {
  // Per-unit discounts are in use when the setting names "R", "W" or both,
  // or when the type may be edited on the line.
  const auto uses_per_unit = [](const std::string& setting) {
    const std::string t = util::trim(setting);
    return t == "R" || t == "W" || t == "RW";
  };
  const bool per_unit_allowed = settings::has_sysconst() &&
                                (uses_per_unit(settings::sysconst().DISCTYPE) || settings::sysconst().EDTDISCTYPE);
  if (!per_unit_allowed) return "%";
  return type_field(line, {"STDISCTYPE", "PKDISCTYPE", "CDDISCTYPE"});
}
std::string GETSDISCTYPE(DBFSERVER& line) { return type_field(line, {"STSDISCTYP", "PKSDISCTYP", "CDSDISCTYP"}); }
double GETSCHDISC(DBFSERVER& line) { return number_field(line, {"STSDISCOUN", "PKSDISCOUN", "CDSDISCOUN"}); }
double GETLOTDISC(DBFSERVER& line) { return number_field(line, {"STLOTDISC", "PKLOTDISC", "CDLOTDISC"}); }

std::optional<int> note_option(std::string_view series) {
  if (series == "o") return 1;
  if (series == "m") return 3;
  if (series == "t") return 4;
  if (series.size() == 1 && settings::VXCONSTCLASS::F5SRETSERIES().find(series[0]) != std::string::npos) return 2;
  if (series == "k") return 5;
  if (series == "p") return 6;
  return std::nullopt;
}

double DECCDQTY(double quantity, double box_size) { return util::decimal_boxes(quantity, box_size); }

// ---- stored text ------------------------------------------------------------------------

namespace {

std::string text_arg(std::span<Usual> a, std::size_t i) {
  const Usual& v = rt::arg(a, i);
  return v.is_string() ? v.str() : std::string();
}
double number_arg(std::span<Usual> a, std::size_t i, double fallback = 0) {
  const Usual& v = rt::arg(a, i);
  return v.is_number() ? v.as_double() : fallback;
}
DBFSERVER& line_arg(std::span<Usual> a, const char* function) {
  DBFSERVER* s = server_in(rt::arg(a, 0));
  if (!s) rt::arg_error(function, 1, rt::arg(a, 0), rt::Type::Object);
  return *s;
}

using V = settings::VXCONSTCLASS;
Usual fn_issue(std::span<Usual>) { return Usual(V::ISSUESERIES()); }
Usual fn_receipt(std::span<Usual>) { return Usual(V::RECEIPTSERIES()); }
Usual fn_repl_issue(std::span<Usual>) { return Usual(V::REPLISUSERIES()); }
Usual fn_purchase_return(std::span<Usual>) { return Usual(V::PRETSERIES()); }
Usual fn_repl_received(std::span<Usual>) { return Usual(V::REPLRECDSERIES()); }
Usual fn_sales_return(std::span<Usual>) { return Usual(V::SRETSERIES()); }

Usual fn_scheme(std::span<Usual> a) {
  const std::string type = rt::arg(a, 3).is_string() ? text_arg(a, 3) : std::string("%");
  return Usual(GETSCHEMESTRING(number_arg(a, 0), number_arg(a, 1), number_arg(a, 2), type));
}

Usual fn_base_of_scheme(std::span<Usual> a) { return Usual(GETBASEOFSCH(number_arg(a, 0), number_arg(a, 1))); }

// An object of another class gives the defaults: "%" and the whole number 0.
Usual fn_disctype(std::span<Usual> a) {
  DBFSERVER* s = server_in(rt::arg(a, 0));
  return Usual(s ? GETDISCTYPE(*s) : std::string("%"));
}
Usual fn_sdisctype(std::span<Usual> a) {
  DBFSERVER* s = server_in(rt::arg(a, 0));
  return Usual(s ? GETSDISCTYPE(*s) : std::string("%"));
}
Usual number_or_zero(DBFSERVER* s, std::initializer_list<const char*> names) {
  const char* name = nullptr;
  if (!s || !first_field(*s, names, &name)) return Usual(0L);
  return s->FIELDGET(Usual(name));
}
Usual fn_schdisc(std::span<Usual> a) {
  return number_or_zero(server_in(rt::arg(a, 0)), {"STSDISCOUN", "PKSDISCOUN", "CDSDISCOUN"});
}
Usual fn_lotdisc(std::span<Usual> a) {
  return number_or_zero(server_in(rt::arg(a, 0)), {"STLOTDISC", "PKLOTDISC", "CDLOTDISC"});
}
Usual fn_deccdqty(std::span<Usual> a) { return Usual(DECCDQTY(number_arg(a, 0), number_arg(a, 1))); }

}  // namespace

void register_stock_functions() {
  rt::register_function("ISSUESERIES", 0, 0, fn_issue);
  rt::register_function("RECEIPTSERIES", 0, 0, fn_receipt);
  rt::register_function("REPLISUSERIES", 0, 0, fn_repl_issue);
  rt::register_function("PRETSERIES", 0, 0, fn_purchase_return);
  rt::register_function("REPLRECDSERIES", 0, 0, fn_repl_received);
  rt::register_function("SRETSERIES", 0, 0, fn_sales_return);
  rt::register_function("GETSCHEMESTRING", 2, 4, fn_scheme);
  rt::register_function("GETBASEOFSCH", 2, 2, fn_base_of_scheme);
  rt::register_function("GETDISCTYPE", 1, 1, fn_disctype);
  rt::register_function("GETSDISCTYPE", 1, 1, fn_sdisctype);
  rt::register_function("GETSCHDISC", 1, 1, fn_schdisc);
  rt::register_function("GETLOTDISC", 1, 1, fn_lotdisc);
  rt::register_function("DECCDQTY", 1, 2, fn_deccdqty);
}

// ---- guards ---------------------------------------------------------------------------

std::function<void()>& pending_events() {
  static std::function<void()> hook;
  return hook;
}

void process_pending_events() {
  if (auto& hook = pending_events()) hook();
}

bool rewrite_all(DBFSERVER& s, const std::function<Changes()>& change, std::string_view what) {
  bool all = true;
  for (s.GOTOP(); !s.EOF_(); s.SKIP()) {
    const Changes c = change();
    if (c.empty()) continue;
    all &= write_row(
        s,
        [&] {
          for (const auto& [f, v] : c) s.FIELDPUT(Usual(f), v);
        },
        what);
    process_pending_events();
  }
  return all;
}

KeepOrder::KeepOrder(DBFSERVER& s, bool record) : s_(s), order_(s.INDEXORD()), recno_(s.RECNO()), record_(record) {}

KeepOrder::~KeepOrder() {
  if (!s_.USED()) return;
  s_.SETORDER(Usual(order_));
  if (record_) s_.GOTO(recno_);
}

double num(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_number() ? v.as_double() : 0.0;
}

std::string txt(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

rt::Date day(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}

DBFSERVER* server_in(const Usual& v) {
  return v.is_object() ? dynamic_cast<DBFSERVER*>(v.as_object().get()) : nullptr;
}

std::int64_t append_numbered(DBFSERVER& s, const char* number_field, std::string_view what,
                             const std::function<void()>& fill) {
  if (!s.USED()) return 0;
  const std::string doing(what);
  QuietTable quiet(s);
  FileLock lock(s);
  if (!lock.ok()) {
    log_line(doing + ": " + s.full_name() + " is locked by another station");
    return 0;
  }
  std::int64_t highest = 0;
  {
    KeepOrder keep(s);
    s.SETORDER(Usual(0));
    for (s.GOTOP(); !s.EOF_(); s.SKIP())
      highest = std::max<std::int64_t>(highest, static_cast<std::int64_t>(num(s, number_field)));
  }
  const std::int64_t number = highest + 1;
  if (!s.APPEND()) {
    log_line(doing + ": no row could be added to " + s.full_name());
    return 0;
  }
  const bool ok = write_row(
      s,
      [&] {
        s.FIELDPUT(Usual(number_field), Usual(number));
        fill();
      },
      what, false);
  return ok ? number : 0;
}

}  // namespace quim::data::inventory
