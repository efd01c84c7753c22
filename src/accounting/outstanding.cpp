#include "accounting/outstanding.h"

#include "accounting/postingtools.h"

#include <algorithm>
#include <cmath>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/formats.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::ACCOUNT;
using data::accounting::date_at;
using data::accounting::GRLEDGER;
using data::accounting::LINK;
using data::accounting::line_key;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

double money(double v) { return round2(v); }

std::string age_basis_setting() {
  return settings::has_sysconst() ? settings::sysconst().REPAGEINGBYDATE : std::string("GLDATE");
}

// The walk both functions share.
struct Walk {
  bool ageing = true;
  std::string series;
  Date as_on;
  bool buckets_on = false;
  std::vector<double> bounds;
  bool on_account = false;
  bool from_bill_date = true;
  bool cheques_and_discount = true;
};

int bucket_of(const std::vector<double>& bounds, double age) {
  for (std::size_t i = 0; i < bounds.size(); ++i)
    if (age >= bounds[i]) return static_cast<int>(i) + 1;
  return 0;
}

// Calls `report(line, age)` for every line the walk reports; `report`
// answers whether the line took its due amount off the balance.
template <class Report>
bool walk(GRLEDGER& g, ACCOUNT& a, LINK& l, const Walk& w, double& balance, Report&& report) {
  const std::string code = padded(text_at(a, "ACISNO"), 7);
  balance = number_at(a, "ACCURBAL");
  g.SETORDER(Usual("GL_AC"));
  if (std::optional<std::string> after = util::key_after_prefix(code)) {
    g.SEEK(Usual(*after), Usual(true));
    if (g.EOF_())
      g.GOBOTTOM();
    else
      g.SKIP(-1);
  } else {
    g.GOBOTTOM();
  }
  auto belongs = [&] { return !g.BOF() && !g.EOF_() && padded(text_at(g, "GLACISNO"), 7) == code; };
  // The lines after the date come out of the balance.
  bool dated = false;
  while (belongs() && date_at(g, "GLDATE") > w.as_on) {
    balance = money(balance - number_at(g, "GLAMOUNT"));
    dated = true;
    g.SKIP(-1);
    data::inventory::process_pending_events();
  }
  const bool debit = balance < 0;
  bool reported = false;
  while (belongs() && (!w.on_account || significant(balance))) {
    const std::string series = padded(text_at(g, "GLVTSERIES"), 3);
    const std::string number = padded(text_at(g, "GLVHNO"), 6);
    const std::string item = padded(text_at(g, "GLISNO"), 2);
    const std::string key = line_key(series, number, item);
    OpenLine line;
    if (w.cheques_and_discount) {
      Array cheques;
      line.cheques = l.GETPDCAMT(series, number, item, cheques);
    }
    double linked = 0;
    if (dated) {
      const std::int64_t here = g.RECNO();
      l.SETORDER(Usual("LINKD_SR"));
      std::vector<std::pair<std::string, double>> settling;
      for (l.SEEK(Usual(key));
           !l.EOF_() && line_key(text_at(l, "LINKEDGLSR"), text_at(l, "LINKEDGLVN"), text_at(l, "LINKEDGLIS")) == key;
           l.SKIP(1))
        settling.emplace_back(line_key(text_at(l, "LINKGLSR"), text_at(l, "LINKGLVN"), text_at(l, "LINKGLIS")),
                              number_at(l, "LINKAMOUNT"));
      g.SETORDER(Usual("GL_SR"));
      for (const auto& [by, amount] : settling) {
        if (!g.SEEK(Usual(by))) continue;
        const Date d = date_at(g, "GLDATE");
        if (!d.empty() && d <= w.as_on) linked -= amount;
      }
      g.SETORDER(Usual("GL_AC"));
      g.GOTO(here);
    } else {
      linked = number_at(g, "GLLINKED") + line.cheques;
    }
    if (w.cheques_and_discount) line.discount = GETDISCAMT(g.GETNARRATION(series, number, item, true, true));
    const double open = money(number_at(g, "GLAMOUNT") + number_at(g, "GLLINK") + linked);
    const bool open_debit = open < 0;
    bool take = w.series.empty() || w.series.find(series) != std::string::npos;
    take = take && significant(open);
    if (take && w.on_account) {
      take = significant(balance) && open_debit == debit;
      line.due = std::copysign(std::min(std::fabs(open), std::fabs(balance)), open);
    } else {
      line.due = open;
    }
    if (take) {
      Date age_date = date_at(g, "GLDATE");
      if (!w.from_bill_date && !date_at(g, "GLDUEDATE").empty()) age_date = date_at(g, "GLDUEDATE");
      const double age = static_cast<double>(w.as_on - age_date);
      if (w.ageing && w.buckets_on) {
        line.bucket = bucket_of(w.bounds, age);
        take = line.bucket > 0;
      }
      if (take && report(line, age)) {
        balance = money(balance - line.due);
        reported = true;
      }
    }
    g.SKIP(-1);
    data::inventory::process_pending_events();
  }
  return reported;
}

}  // namespace

bool PRINTOSDTLWIN(GRLEDGER& g, ACCOUNT& a, LINK& l, const OutstandingWalk& how, double& balance, Array& out) {
  out = Array();
  Walk w;
  w.ageing = how.mode == 1 || how.mode == 3;
  w.series = how.series;
  w.as_on = how.as_on;
  w.buckets_on = how.buckets_on;
  w.bounds = how.bounds;
  w.on_account = how.on_account;
  w.from_bill_date = util::trim(how.age_basis.empty() ? age_basis_setting() : how.age_basis) == "GLDATE";
  return walk(g, a, l, w, balance, [&](const OpenLine& line, double age) {
    if (w.ageing) {
      if (how.each) how.each(out, line);
      return true;
    }
    // List mode: the line takes its amount off the balance whether listed or not.
    if (age >= how.min_days && std::fabs(line.due) >= how.min_amount) {
      const double bill = money(number_at(g, "GLAMOUNT") + number_at(g, "GLLINK"));
      out.add(Usual(Array{Usual(g.GLREFVNOELSEVNO()), g.FIELDGET(Usual("GLDATE")), Usual(std::fabs(bill)),
                          Usual(std::fabs(line.due)), Usual(bill), Usual(line.due), g.FIELDGET(Usual("GLREFVNO")),
                          g.FIELDGET(Usual("GLVTSERIES")), Usual(std::fabs(line.cheques)), Usual(line.discount)}));
      return true;
    }
    balance = money(balance - line.due);  // taken, not reported
    return false;
  });
}

bool PRINTOSDTL(GRLEDGER& g, ACCOUNT& a, LINK& l, const PrintWalk& how, double& balance, Array& out, Array& totals) {
  out = Array();
  Walk w;
  w.ageing = how.mode == 1;
  w.series = how.series;
  w.as_on = how.as_on;
  w.buckets_on = how.buckets_on;
  w.bounds = how.bounds;
  w.on_account = how.on_account;
  w.cheques_and_discount = false;
  auto add_to = [&](std::size_t at, double v) {
    while (totals.size() < at) totals.add(Usual(0.0));
    totals[at] = Usual(money((totals[at].is_number() ? totals[at].as_double() : 0.0) + v));
  };
  return walk(g, a, l, w, balance, [&](const OpenLine& line, double age) {
    const double bill = money(number_at(g, "GLAMOUNT") + number_at(g, "GLLINK"));
    if (w.ageing) {
      const std::size_t n = how.buckets_on ? how.bounds.size() : 0;
      add_to(n + 1, line.due);
      add_to(n + 2, bill);
      if (how.buckets_on) add_to(static_cast<std::size_t>(line.bucket), line.due);
      if (how.each) how.each(out, std::fabs(line.due), line.bucket);
      return true;
    }
    if (age >= how.min_days && std::fabs(line.due) >= how.min_amount) {
      add_to(1, line.due);
      add_to(2, bill);
      std::string ref = util::trim(text_at(g, "GLREFVNO"));
      if (ref.empty()) ref = text_at(g, "GLVTSERIES") + "-" + text_at(g, "GLVHNO");
      out.add(Usual(padded(ref, 9) + " " + date_at(g, "GLDATE").dtoc() + util::TRANS(Usual(std::fabs(bill)), "99999999.99") +
                    util::TRANS(Usual(std::fabs(line.due)), "9999999.99")));
      return true;
    }
    balance = money(balance - line.due);
    return false;
  });
}

double GETDISCAMT(std::string_view narration) { return data::accounting::narration_discount(narration); }

std::string DRCRTRANS(double amount, std::string_view picture) { return util::CACTTRAN(amount, picture); }

// ---- the ageing table -----------------------------------------------------------------

namespace {

std::string fit(std::string_view text, std::size_t width) { return padded(text, width); }
std::string right(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  return std::string(width - t.size(), ' ') + t;
}
std::string centred(std::string_view text, std::size_t width) {
  std::string t(text.substr(0, width));
  const std::size_t left = (width - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(width - t.size() - left, ' ');
}
std::string whole(double v) { return std::to_string(static_cast<long>(std::llround(v))); }
std::string amount_text(double v) { return util::TRANS(Usual(std::fabs(v)), "9999999999.99"); }
constexpr std::size_t kWidths[11] = {12, 10, 10, 4, 13, 13, 13, 13, 13, 13, 13};

Array blank_row() {
  Array r;
  for (std::size_t w : kWidths) r.add(Usual(std::string(w, ' ')));
  return r;
}

}  // namespace

Array OSAGEINGARRAY(std::string_view code, Date as_on, bool on_account, std::string_view periods,
                    AgeingTotals* totals) {
  AgeingTotals sums;
  if (totals) *totals = sums;
  data::OpenedTable<LINK> links(open_in("LINKD_SR", data::Access::ReadOnly));
  data::OpenedTable<ACCOUNT> accounts(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<GRLEDGER> ledger(open_in("GL_AC", data::Access::ReadOnly));
  if (!links || !accounts || !ledger) return {};

  std::string text = util::trim(periods.empty() ? std::string_view("121,91,61,31,0") : periods);
  std::vector<double> bounds;
  for (int i = 0; i < 5; ++i) bounds.push_back(util::read_number(util::trim(util::PARSING(text, Usual(","), Usual(" ")))));
  std::sort(bounds.begin(), bounds.end(), std::greater<double>());

  Array rows;
  Array header;
  header.add(Usual(fit("Bill No", 12)));
  header.add(Usual(centred("BillDate", 10)));
  header.add(Usual(centred("Due Date", 10)));
  header.add(Usual(right("Days", 4)));
  header.add(Usual(right("Bill Amount", 13)));
  header.add(Usual(" " + right(whole(bounds[0]), 4) + " OR MORE"));
  for (int k = 1; k < 5; ++k) header.add(Usual(" " + right(whole(bounds[k]) + "-" + whole(bounds[k - 1] - 1), 7) + " DAYS"));
  header.add(Usual(right("Due Amount", 13)));
  rows.add(Usual(header));

  if (!accounts->SEEK(Usual(padded(code, 7))) || !(number_at(*accounts, "ACCURBAL") < 0)) return {};

  struct Entry {
    std::int64_t recno;
    double abs_due;
    int bucket;
    double due;
  };
  std::vector<Entry> bills;
  OutstandingWalk how;
  how.mode = 1;
  how.as_on = as_on;
  how.buckets_on = true;
  how.bounds = bounds;
  how.on_account = on_account;
  how.each = [&](Array&, const OpenLine& line) {
    bills.push_back({ledger->RECNO(), std::fabs(line.due), line.bucket, line.due});
  };
  double left = 0;
  Array unused;
  bool found = PRINTOSDTLWIN(*ledger, *accounts, *links, how, left, unused);
  const Usual start = data::global_setting(Symbol("SDATE"));
  const Date sdate = start.is_date() ? start.as_date() : Date();
  if (left <= -0.01 && on_account) {
    if (int b = bucket_of(bounds, static_cast<double>(as_on - sdate)); b > 0) {
      bills.push_back({0, std::fabs(left), b, left});
      found = true;
    }
  }
  for (auto it = bills.rbegin(); it != bills.rend(); ++it) {
    Array row = blank_row();
    double bill_amount = 0;
    if (it->recno == 0) {
      row[1] = Usual(fit("Op. Bal. ", 12));
      row[2] = Usual(fit(sdate.dtoc(), 10));
      row[3] = Usual(fit(Date().dtoc(), 10));
      row[4] = Usual(right(whole(static_cast<double>(as_on - sdate)), 4));
      bill_amount = it->abs_due;
    } else {
      ledger->GOTO(it->recno);
      std::string ref = util::trim(text_at(*ledger, "GLREFVNO"));
      if (ref.empty()) ref = text_at(*ledger, "GLVTSERIES") + "-" + text_at(*ledger, "GLVHNO");
      const Date bill_date = date_at(*ledger, "GLDATE");
      const Date due_date = date_at(*ledger, "GLDUEDATE").empty() ? bill_date : date_at(*ledger, "GLDUEDATE");
      row[1] = Usual(fit(ref, 12));
      row[2] = Usual(fit(bill_date.dtoc(), 10));
      row[3] = Usual(fit(due_date.dtoc(), 10));
      row[4] = Usual(right(whole(static_cast<double>(as_on - bill_date)), 4));
      bill_amount = std::fabs(money(number_at(*ledger, "GLAMOUNT") + number_at(*ledger, "GLLINK")));
    }
    row[5] = Usual(amount_text(bill_amount));
    const int column = std::clamp(it->bucket, 1, 5);
    row[static_cast<std::size_t>(5 + column)] = Usual(amount_text(it->abs_due));
    row[11] = Usual(amount_text(it->abs_due));
    rows.add(Usual(row));
    sums.buckets[column - 1] = money(sums.buckets[column - 1] + it->due);
    sums.due = money(sums.due + it->due);
    sums.bills = money(sums.bills + bill_amount);
    data::inventory::process_pending_events();
  }
  if (found) {
    Array row = blank_row();
    row[5] = Usual(amount_text(sums.bills));
    for (int k = 0; k < 5; ++k) row[static_cast<std::size_t>(6 + k)] = Usual(DRCRTRANS(sums.buckets[k], "9999999999.99"));
    row[11] = Usual(DRCRTRANS(sums.due, "9999999999.99"));
    rows.add(Usual(row));
  }
  if (totals) *totals = sums;
  return rows.size() > 1 ? rows : Array();
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::number_of;
using data::inventory::text_of;

std::vector<double> bounds_of(const Usual& v) {
  std::vector<double> out;
  if (!v.is_array()) return out;
  for (const Usual& e : v.as_array().items())
    out.push_back(e.is_array() && e.as_array().size() > 0 ? number_of(e.as_array()[1]) : number_of(e));
  return out;
}

Usual fn_printosdtlwin(std::span<Usual> a) {
  auto* g = object_of<GRLEDGER>(rt::arg(a, 0));
  auto* ac = object_of<ACCOUNT>(rt::arg(a, 1));
  auto* l = object_of<LINK>(rt::arg(a, 2));
  if (!g || !ac || !l) return Usual(false);
  OutstandingWalk how;
  how.mode = static_cast<int>(number_of(rt::arg(a, 3)));
  how.series = text_of(rt::arg(a, 6));
  how.as_on = data::accounting::date_of(rt::arg(a, 7));
  const bool call = logic_of(rt::arg(a, 8));
  if (call && rt::arg(a, 9).is_block()) {
    rt::Ref<rt::CodeBlock> block = rt::arg(a, 9).as_block();
    how.each = [block, &a](Array& out, const OpenLine& line) {
      if (a.size() > 17) a[17] = Usual(line.cheques);
      if (a.size() > 18) a[18] = Usual(line.discount);
      const Usual args[] = {Usual(out), Usual(std::fabs(line.due)), Usual(static_cast<long>(line.bucket)),
                            Usual(line.due), Usual(std::fabs(line.cheques)), Usual(line.discount)};
      block->eval(args);
    };
  }
  how.buckets_on = logic_of(rt::arg(a, 10));
  how.bounds = bounds_of(rt::arg(a, 11));
  how.on_account = logic_of(rt::arg(a, 12));
  how.min_days = number_of(rt::arg(a, 13));
  how.min_amount = number_of(rt::arg(a, 14));
  how.age_basis = text_of(rt::arg(a, 15));
  if (how.age_basis.empty()) {
    how.age_basis = age_basis_setting();
    if (a.size() > 15) a[15] = Usual(how.age_basis);
  }
  double balance = 0;
  Array out;
  const bool r = PRINTOSDTLWIN(*g, *ac, *l, how, balance, out);
  if (a.size() > 4) a[4] = Usual(balance);
  if (a.size() > 5) a[5] = Usual(out);
  return Usual(r);
}

Usual fn_printosdtl(std::span<Usual> a) {
  auto* g = object_of<GRLEDGER>(rt::arg(a, 0));
  auto* ac = object_of<ACCOUNT>(rt::arg(a, 1));
  auto* l = object_of<LINK>(rt::arg(a, 2));
  if (!g || !ac || !l) return Usual(false);
  PrintWalk how;
  how.mode = static_cast<int>(number_of(rt::arg(a, 3)));
  how.series = text_of(rt::arg(a, 6));
  how.as_on = data::accounting::date_of(rt::arg(a, 7));
  if (logic_of(rt::arg(a, 9)) && rt::arg(a, 10).is_block()) {
    rt::Ref<rt::CodeBlock> block = rt::arg(a, 10).as_block();
    how.each = [block](Array& out, double abs_due, int bucket) {
      const Usual args[] = {Usual(out), Usual(abs_due), Usual(static_cast<long>(bucket))};
      block->eval(args);
    };
  }
  how.buckets_on = logic_of(rt::arg(a, 11));
  how.bounds = bounds_of(rt::arg(a, 12));
  how.on_account = logic_of(rt::arg(a, 13));
  how.min_days = number_of(rt::arg(a, 14));
  how.min_amount = number_of(rt::arg(a, 15));
  Array totals = rt::arg(a, 8).is_array() ? rt::arg(a, 8).as_array() : Array();
  double balance = 0;
  Array out;
  const bool r = PRINTOSDTL(*g, *ac, *l, how, balance, out, totals);
  if (a.size() > 4) a[4] = Usual(balance);
  if (a.size() > 5) a[5] = Usual(out);
  if (a.size() > 8) a[8] = Usual(totals);
  return Usual(r);
}

Usual fn_getdiscamt(std::span<Usual> a) { return Usual(GETDISCAMT(text_of(rt::arg(a, 0)))); }
Usual fn_drcrtrans(std::span<Usual> a) {
  return Usual(DRCRTRANS(number_of(rt::arg(a, 0)), rt::arg(a, 1).is_string() ? rt::arg(a, 1).as_string() : "9999999999.99"));
}

Usual fn_osageingarray(std::span<Usual> a) {
  AgeingTotals t;
  const bool on_account = rt::arg(a, 2).is_nil() || logic_of(rt::arg(a, 2));
  const std::string periods = rt::arg(a, 3).is_string() ? std::string(rt::arg(a, 3).as_string()) : "121,91,61,31,0";
  Array rows = OSAGEINGARRAY(text_of(rt::arg(a, 0)), data::accounting::date_of(rt::arg(a, 1)), on_account, periods, &t);
  for (std::size_t i = 0; i < 5; ++i)
    if (a.size() > 4 + i) a[4 + i] = Usual(t.buckets[i]);
  if (a.size() > 9) a[9] = Usual(t.due);
  if (a.size() > 10) a[10] = Usual(t.bills);
  return Usual(rows);
}

}  // namespace

void register_outstanding_functions() {
  rt::register_function("PRINTOSDTLWIN", 8, 19, fn_printosdtlwin);
  rt::register_function("PRINTOSDTL", 8, 16, fn_printosdtl);
  rt::register_function("GETDISCAMT", 1, 1, fn_getdiscamt);
  rt::register_function("DRCRTRANS", 1, 2, fn_drcrtrans);
  rt::register_function("OSAGEINGARRAY", 2, 11, fn_osageingarray);
}

}  // namespace quim::accounting
