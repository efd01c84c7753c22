#include "accounting/inquiry/tranrules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/symbol.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

namespace {

// The comparison without its padding: "$ " is "$".
std::string op_of(std::string_view op) { return util::trim(op); }

bool negating(const std::string& op) { return op == "!=" || op == "!$"; }

using money::same;

std::string upper_trimmed(std::string_view s) { return rt::upper_ascii(util::trim(s)); }

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string amount_text(double v, const char* picture) { return util::TRANS(Usual(v), picture); }

// Puts a server back on its order and record at the end of a scope.
class PlaceKept {
 public:
  explicit PlaceKept(data::DBFSERVER& s) : s_(s), order_(s.INDEXORD()), recno_(s.RECNO()) {}
  ~PlaceKept() {
    try {
      s_.SETORDER(Usual(static_cast<long>(order_)));
      s_.GOTO(recno_);
    } catch (...) {
    }
  }
  PlaceKept(const PlaceKept&) = delete;
  PlaceKept& operator=(const PlaceKept&) = delete;

 private:
  data::DBFSERVER& s_;
  int order_;
  std::int64_t recno_;
};

}  // namespace

// ---------------------------------------------------------------- comparisons

bool text_holds(std::string_view op_text, std::string_view bound, std::string_view value) {
  const std::string v = util::rtrim(bound);
  if (util::is_blank(v)) return true;
  const std::string x = util::rtrim(value);
  const std::string op = op_of(op_text);
  if (op == "==") return x == v;
  if (op == "!=") return x != v;
  if (op == ">=") return x >= v;
  if (op == "<=") return x <= v;
  if (op == "$") return x.find(v) != std::string::npos;
  if (op == "!$") return x.find(v) == std::string::npos;
  return x == v;
}

bool number_holds(std::string_view op_text, double bound, double value) {
  if (same(bound, 0)) return true;
  const std::string op = op_of(op_text);
  if (op == ">=") return money::at_least(value, bound);
  if (op == "<=") return money::at_most(value, bound);
  if (negating(op)) return !same(value, bound);
  return same(value, bound);
}

bool date_holds(std::string_view op_text, Date bound, Date value) {
  if (bound.empty()) return true;
  const std::string op = op_of(op_text);
  if (op == ">=") return value >= bound;
  if (op == "<=") return value <= bound;
  if (negating(op)) return value != bound;
  return value == bound;
}

bool side_holds(std::string_view op_text, double bound, bool on_side, double size) {
  if (same(bound, 0)) return true;
  const std::string op = op_of(op_text);
  if (negating(op)) return !(on_side && same(size, bound));
  if (!on_side) return false;
  if (op == ">=") return money::at_least(size, bound);
  if (op == "<=") return money::at_most(size, bound);
  return same(size, bound);
}

bool line_passes(const TranConditions& c, std::string_view account, const LineFacts& l,
                 const std::function<std::string()>& narration) {
  if (!util::is_blank(account) && padded(l.account, 7) != padded(account, 7)) return false;
  if (!date_holds(c.first, c.date1, l.date)) return false;
  if (!date_holds(c.second, c.date2, l.date)) return false;
  if (!text_holds(c.first, c.series1, l.series)) return false;
  if (!text_holds(c.second, c.series2, l.series)) return false;
  if (!text_holds(c.first, c.vno1, l.voucher)) return false;
  if (!text_holds(c.second, c.vno2, l.voucher)) return false;
  const std::string ref = upper_trimmed(l.reference);
  if (!text_holds(c.first, upper_trimmed(c.ref1), ref)) return false;
  if (!text_holds(c.second, upper_trimmed(c.ref2), ref)) return false;
  const bool debit = l.amount < 0;
  const double size = std::fabs(l.amount);
  if (!side_holds(c.first, c.debit1, debit, size)) return false;
  if (!side_holds(c.second, c.debit2, debit, size)) return false;
  if (!side_holds(c.first, c.credit1, !debit, size)) return false;
  if (!side_holds(c.second, c.credit2, !debit, size)) return false;
  const std::string text = upper_trimmed(c.narration);
  if (!text.empty()) {
    const std::string line = narration ? upper_trimmed(narration()) : std::string();
    if (!text_holds(c.narration_op, text, line)) return false;
  }
  return true;
}

LineFacts line_facts(data::accounting::GRLEDGER& g) {
  LineFacts l;
  l.account = text_at(g, "GLACISNO");
  l.date = date_at(g, "GLDATE");
  l.series = text_at(g, "GLVTSERIES");
  l.voucher = text_at(g, "GLVHNO");
  l.reference = text_at(g, "GLREFVNO");
  l.amount = number_at(g, "GLAMOUNT");
  return l;
}

bool line_passes(const TranConditions& c, std::string_view account, data::accounting::GRLEDGER& g) {
  if (g.EOF_()) return false;
  const LineFacts l = line_facts(g);
  return line_passes(c, account, l, [&g, &l] {
    return g.GETNARRATION(padded(l.series, 3), padded(l.voucher, 6), text_at(g, "GLISNO"), true);
  });
}

// ---------------------------------------------------------------- flow views

WalkStart classified_walk_start(const TranConditions& c, bool one_account, std::string_view account) {
  const std::string op = op_of(c.first);
  const bool from_bound = op == ">=" || op == "==";
  const std::string date = c.date1.empty() ? std::string(8, ' ') : c.date1.dtos();
  WalkStart w;
  if (one_account) {
    w.order = "GL_AC";
    w.key = padded(account, 7) + (from_bound ? date : std::string());
    return w;
  }
  if (!from_bound) {
    w.order = "GL_DV";
    w.top = true;
    return w;
  }
  const bool series = !util::is_blank(c.series1) || !util::is_blank(c.series2);
  const bool number = !util::is_blank(c.vno1) || !util::is_blank(c.vno2);
  const bool no_dates = c.date1.empty() && c.date2.empty();
  if (series && (no_dates || util::rtrim(c.series1) == util::rtrim(c.series2) || number)) {
    if (number) {
      w.order = "GL_SR";
      w.key = padded(c.series1, 3) + util::rtrim(c.vno1);
    } else {
      w.order = "GL_DT";
      w.key = padded(c.series1, 3) + date;
    }
  } else {
    w.order = "GL_DV";
    w.key = date;
  }
  if (util::is_blank(w.key)) w.top = true;
  return w;
}

FlowTotals classified_totals(data::accounting::GRLEDGER& g, data::DBFSERVER& accounts, data::DBFSERVER* schedules,
                             const WalkStart& start, const std::function<bool()>& passes, std::string_view cash_text,
                             std::string_view inquired_account) {
  FlowTotals out;
  if (util::trim(cash_text).size() > 7 || !g.USED()) return out;
  const std::string cash = padded(util::trim(cash_text), 7);
  struct Contra {
    std::string code;
    double debit = 0, credit = 0;
  };
  std::vector<Contra> contras{{cash}};
  auto contra = [&contras](const std::string& code) -> Contra& {
    for (Contra& c : contras)
      if (c.code == code) return c;
    contras.push_back({code});
    return contras.back();
  };
  {
    PlaceKept kept(g);
    g.SETORDER(Usual(start.order));
    if (start.top)
      g.GOTOP();
    else
      g.SEEK(Usual(start.key), Usual(true));
    for (; !g.EOF_(); g.SKIP(1)) {
      const std::string voucher = text_at(g, "GLVHNO");
      if (voucher.empty() || static_cast<unsigned char>(voucher[0]) <= ' ') continue;
      if (passes && !passes()) continue;
      const std::string series = padded(text_at(g, "GLVTSERIES"), 3);
      const std::string account = padded(text_at(g, "GLACISNO"), 7);
      const double amount = number_at(g, "GLAMOUNT");
      const std::string key = series + padded(voucher, 6);
      if (series == "CB " && account != cash) {
        if (amount < 0)
          contras[0].debit += -amount;
        else
          contras[0].credit += amount;
        continue;
      }
      const std::int64_t at = g.RECNO();
      const int order = g.INDEXORD();
      if (series == "CB ") {
        // The cash line's own contra: the line before it in its voucher,
        // where the cash book writes the account it pays or receives.
        g.SETORDER(Usual("GL_SR"));
        if (g.SEEK(Usual(key + text_at(g, "GLISNO")), Usual(false)) && g.SKIP(-1) && !g.BOF() && !g.EOF_() &&
            padded(text_at(g, "GLVTSERIES"), 3) + padded(text_at(g, "GLVHNO"), 6) == key) {
          const std::string other = padded(text_at(g, "GLACISNO"), 7);
          const double a = number_at(g, "GLAMOUNT");
          if (other != cash) {
            Contra& c = contra(other);
            if (a < 0)
              c.credit += -a;
            else
              c.debit += a;
          }
        }
      } else {
        double left = amount;
        g.SETORDER(Usual("GL_SR"));
        g.SEEK(Usual(key), Usual(true));
        while (!g.EOF_() && std::fabs(left) > 0.001 &&
               padded(text_at(g, "GLVTSERIES"), 3) + padded(text_at(g, "GLVHNO"), 6) == key) {
          const double a = number_at(g, "GLAMOUNT");
          if (a * left >= 0) {
            g.SKIP(1);
            continue;
          }
          const double matched = std::copysign(std::min(std::fabs(left), std::fabs(a)), left);
          left -= matched;
          Contra& c = contra(padded(text_at(g, "GLACISNO"), 7));
          if (matched < 0)
            c.debit += -matched;
          else
            c.credit += matched;
          g.SKIP(1);
        }
      }
      g.SETORDER(Usual(static_cast<long>(order)));
      g.GOTO(at);
    }
  }

  // Rows by account, and by schedule: accounts of the inquired account's
  // own schedule one by one under their names, the others summed by schedule.
  data::accounting::OrderKept account_order(accounts);
  accounts.SETORDER(Usual("AC_SR"));
  long inquired_schedule = 0;
  if (!util::is_blank(inquired_account) && accounts.SEEK(Usual(padded(inquired_account, 7))))
    inquired_schedule = static_cast<long>(number_at(accounts, "ACSCISNO"));
  struct Group {
    long schedule = 0;  // 0 with a name: an account listed by itself
    std::string name;
    double debit = 0, credit = 0;
  };
  std::vector<Group> groups;
  const bool cash_used = contras[0].debit != 0 || contras[0].credit != 0;
  for (std::size_t i = cash_used ? 0 : 1; i < contras.size(); ++i) {
    const Contra& c = contras[i];
    std::string name = util::rtrim(c.code);
    long schedule = 0;
    if (accounts.SEEK(Usual(c.code))) {
      name = text_at(accounts, "ACNAME");
      schedule = static_cast<long>(number_at(accounts, "ACSCISNO"));
    }
    out.accounts.push_back({padded(name, 40), c.debit, c.credit});
    if (schedule != inquired_schedule) {
      auto it = std::find_if(groups.begin(), groups.end(),
                             [schedule](const Group& gr) { return gr.name.empty() && gr.schedule == schedule; });
      if (it == groups.end()) {
        groups.push_back({schedule, {}});
        it = groups.end() - 1;
      }
      it->debit += c.debit;
      it->credit += c.credit;
    } else {
      groups.push_back({0, padded(name, 40), c.debit, c.credit});
    }
  }
  auto by_name = [](const FlowRow& a, const FlowRow& b) { return rt::upper_ascii(a.name) < rt::upper_ascii(b.name); };
  std::stable_sort(out.accounts.begin(), out.accounts.end(), by_name);
  std::optional<data::accounting::OrderKept> schedule_order;
  if (schedules && schedules->USED()) {
    schedule_order.emplace(*schedules);
    schedules->SETORDER(Usual("SC_SR"));
  }
  for (const Group& gr : groups) {
    std::string name = gr.name;
    if (name.empty()) {
      if (schedules && schedules->USED() && schedules->SEEK(Usual(gr.schedule))) name = text_at(*schedules, "SCNAME");
      name = padded(name, 40);
    }
    out.schedules.push_back({name, gr.debit, gr.credit});
    out.debit += gr.debit;
    out.credit += gr.credit;
  }
  std::stable_sort(out.schedules.begin(), out.schedules.end(), by_name);
  return out;
}

std::array<std::string, 3> flow_row_texts(const FlowRow& r) {
  return {r.name, amount_text(r.debit, "99999999999999.99"), amount_text(r.credit, "99999999999999.99")};
}

// ---------------------------------------------------------------- daily and monthly

DailyBalances daily_balances(data::accounting::GRLEDGER& g, std::string_view account_text, double opening, Date from,
                             Date upto, char kind) {
  DailyBalances out;
  if (!g.USED()) return out;
  const std::string account = padded(account_text, 7);
  g.SETORDER(Usual("GL_AC"));
  g.SEEK(Usual(account), Usual(true));
  double running = opening;
  while (!g.EOF_() && padded(text_at(g, "GLACISNO"), 7) == account) {
    const Date day = date_at(g, "GLDATE");
    if (!upto.empty() && day > upto) break;
    double debit = 0, credit = 0;
    while (!g.EOF_() && padded(text_at(g, "GLACISNO"), 7) == account && date_at(g, "GLDATE") == day) {
      const std::string voucher = text_at(g, "GLVHNO");
      if (!voucher.empty() && static_cast<unsigned char>(voucher[0]) > ' ') {
        const double a = number_at(g, "GLAMOUNT");
        if (a < 0)
          debit += -a;
        else
          credit += a;
      }
      g.SKIP(1);
    }
    const double closing = running - debit + credit;
    const bool side = kind == 'A' || (kind == 'D' && closing < 0 && !same(closing, 0)) ||
                      (kind == 'C' && closing > 0 && !same(closing, 0));
    if ((from.empty() || day >= from) && side) {
      out.rows.push_back({day, running, debit, credit, closing});
      out.debit += round2(debit);
      out.credit += round2(credit);
    }
    running = closing;
  }
  return out;
}

std::array<std::string, 5> daily_row_texts(const DailyRow& r) {
  const double o = round2(r.opening), c = round2(r.closing);
  const std::string mark = o * c <= 0 ? "  *  " : "     ";
  return {util::DTWORDS(r.day), mark + util::ACTTRANS(r.opening, "9999999999.99"),
          amount_text(r.debit, "9999999999.99"), amount_text(r.credit, "9999999999.99"),
          util::ACTTRANS(r.closing, "9999999999.99")};
}

MonthlyTotals monthly_totals(data::accounting::GRLEDGER& g, Date books_start) {
  MonthlyTotals t;
  if (!g.USED()) return t;
  const std::int64_t at = g.RECNO();
  for (g.GOTOP(); !g.EOF_(); g.SKIP(1)) {
    const Date d = date_at(g, "GLDATE");
    if (d.empty() || (!books_start.empty() && d < books_start)) continue;
    const int m = d.month() - 1;
    const double a = number_at(g, "GLAMOUNT");
    if (a < 0) {
      t.debit[m] += -a;
      t.total_debit += round2(-a);
    } else {
      t.credit[m] += a;
      t.total_credit += round2(a);
    }
  }
  g.GOTO(at);
  return t;
}

std::vector<std::array<std::string, 3>> monthly_rows(const MonthlyTotals& t, int first_month) {
  std::vector<std::array<std::string, 3>> rows;
  const int s = first_month < 1 || first_month > 12 ? 1 : first_month;
  for (int i = 1; i <= 12; ++i) {
    int m = s + i - 1;
    if (m > 12) m -= 12;
    rows.push_back({padded(kMonths[m - 1], 40), amount_text(t.debit[m - 1], "99999999999999.99"),
                    amount_text(t.credit[m - 1], "99999999999999.99")});
  }
  return rows;
}

}  // namespace quim::accounting::inquiry
