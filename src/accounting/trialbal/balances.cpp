#include "accounting/trialbal/balances.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/inventory/common.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::trialbal {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

const AccountBalance* BalanceSnapshot::find(std::string_view code) const {
  const std::string key = padded(std::string(code), 7);
  // The accounts are kept in code order; a snapshot put together by hand
  // may not be, so a miss looks through them all.
  const auto it = std::lower_bound(accounts.begin(), accounts.end(), key,
                                   [](const AccountBalance& a, const std::string& k) { return a.code < k; });
  if (it != accounts.end() && it->code == key) return &*it;
  for (const AccountBalance& a : accounts)
    if (a.code == key) return &a;
  return nullptr;
}

double BalanceSnapshot::schedule_total(long number) const {
  double sum = 0;
  for (const AccountBalance& a : accounts)
    if (a.schedule == number) sum += a.amount;
  return round2(sum);
}

namespace {

double subtree(const BalanceSnapshot& s, long number, std::set<long>& chain) {
  if (!chain.insert(number).second) return 0;
  double total = s.schedule_total(number);
  for (const auto& [n, info] : s.schedules)
    if (info.master == number && n != number) total += subtree(s, n, chain);
  chain.erase(number);
  return total;
}

}  // namespace

double BalanceSnapshot::rolled_total(long number) const {
  auto it = schedules.find(number);
  if (number == 0 || it == schedules.end()) return 0;
  // A schedule takes the statement code of its top schedule.
  std::set<long> seen;
  long top = number;
  while (true) {
    auto t = schedules.find(top);
    if (t == schedules.end() || t->second.master == 0 || !seen.insert(top).second) break;
    if (schedules.find(t->second.master) == schedules.end()) break;
    top = t->second.master;
  }
  if (schedules.at(top).code.empty()) return 0;
  std::set<long> chain;
  return round2(subtree(*this, number, chain));
}

long store_report_balances(const BalanceSnapshot& s, data::accounting::ACCOUNT& accounts,
                           data::accounting::SCHEDULE& schedules, long closing_stock, long opening_stock) {
  long left_out = 0;
  if (!s.current) {
    util::PreservedServer keep(accounts);
    accounts.SETORDER(Usual("AC_SR"));
    for (const AccountBalance& a : s.accounts) {
      if (a.schedule != 0 && (a.schedule == closing_stock || a.schedule == opening_stock)) continue;
      if (!accounts.SEEK(Usual(a.code))) continue;
      if (round2(number_at(accounts, "ACREPBAL")) == a.amount) continue;
      if (!data::inventory::write_row(
              accounts, [&] { accounts.FIELDPUT(Usual("ACREPBAL"), Usual(a.amount)); },
              "The report balance of account " + util::trim(a.code)))
        ++left_out;
    }
  }
  util::PreservedServer keep(schedules);
  schedules.SETORDER(Usual("SC_SR"));
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP(1)) {
    const long number = static_cast<long>(number_at(schedules, "SCISNO"));
    const double own = s.schedule_total(number), rolled = s.rolled_total(number);
    if (round2(number_at(schedules, "SCREPBAL")) == own && round2(number_at(schedules, "SCCURBAL")) == rolled) continue;
    if (!data::inventory::write_row(
            schedules,
            [&] {
              schedules.FIELDPUT(Usual("SCREPBAL"), Usual(own));
              schedules.FIELDPUT(Usual("SCCURBAL"), Usual(rolled));
            },
            "The report balance of schedule " + std::to_string(number)))
      ++left_out;
  }
  return left_out;
}

namespace {

// The account at the cursor, its amount left to the caller.
AccountBalance account_of(data::accounting::ACCOUNT& accounts) {
  AccountBalance a;
  a.code = padded(text_at(accounts, "ACISNO"), 7);
  a.name = text_at(accounts, "ACNAME");
  a.print_name = text_at(accounts, "ACPNAME");
  a.station = text_at(accounts, "ACSTATION");
  a.schedule = static_cast<long>(number_at(accounts, "ACSCISNO"));
  return a;
}

// Every schedule by number; of a repeated number the first, as a seek finds.
std::map<long, ScheduleInfo> schedules_of(data::accounting::SCHEDULE& schedules) {
  std::map<long, ScheduleInfo> out;
  data::accounting::OrderKept kept(schedules);
  schedules.SETORDER(Usual("SC_SR"));
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP(1)) {
    ScheduleInfo i;
    i.number = static_cast<long>(number_at(schedules, "SCISNO"));
    i.name = text_at(schedules, "SCNAME");
    i.general_ledger = rt::is_true(schedules.FIELDGET(Usual("SCGLFLAG")));
    i.detail = rt::is_true(schedules.FIELDGET(Usual("SCSDFLAG")));
    i.master = static_cast<long>(number_at(schedules, "SCMISNO"));
    i.code = util::trim(text_at(schedules, "SCCODE"));
    out.emplace(i.number, std::move(i));
  }
  return out;
}

}  // namespace

BalanceSnapshot balances_as_on(Date date, data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                               data::accounting::SCHEDULE* schedules, long closing_stock, long opening_stock) {
  BalanceSnapshot s;
  s.date = date;
  {
    data::accounting::OrderKept kept(ledger);
    ledger.SETORDER(Usual("GL_DV"));
    ledger.SEEK(Usual((date + 1).dtos()), Usual(true));
    s.current = ledger.EOF_();
  }
  data::accounting::OrderKept kept_ledger(ledger);
  ledger.SETORDER(Usual("GL_AC"));
  {
    data::accounting::OrderKept kept(accounts);
    accounts.SETORDER(Usual("AC_SR"));
    for (accounts.GOTOP(); !accounts.EOF_(); accounts.SKIP(1)) {
      AccountBalance a = account_of(accounts);
      const bool stock = a.schedule != 0 && (a.schedule == closing_stock || a.schedule == opening_stock);
      if (s.current || stock)
        a.amount = round2(number_at(accounts, "ACCURBAL"));
      else
        a.amount = round2(number_at(accounts, "ACOPBAL") + ledger.GETREPBAL(a.code, date));
      s.accounts.push_back(std::move(a));
    }
  }
  if (schedules) s.schedules = schedules_of(*schedules);
  return s;
}

BalanceSnapshot period_balances(Date from, Date upto, bool movement_only, data::accounting::ACCOUNT& accounts,
                                data::accounting::GRLEDGER& ledger, data::accounting::SCHEDULE* schedules,
                                long closing_stock, long opening_stock) {
  BalanceSnapshot s;
  s.date = upto;
  s.from = from;
  s.current = false;
  data::accounting::OrderKept kept_ledger(ledger);
  ledger.SETORDER(Usual("GL_AC"));
  {
    data::accounting::OrderKept kept(accounts);
    accounts.SETORDER(Usual("AC_SR"));
    for (accounts.GOTOP(); !accounts.EOF_(); accounts.SKIP(1)) {
      AccountBalance a = account_of(accounts);
      const bool stock = a.schedule != 0 && (a.schedule == closing_stock || a.schedule == opening_stock);
      if (stock)
        a.amount = 0;
      else if (movement_only)
        a.amount = round2(ledger.GETREPBALFROM(a.code, upto, from));
      else  // lines before `from` are in the opening balance already
        a.amount = round2(number_at(accounts, "ACOPBAL") + ledger.GETREPBALFROM(a.code, upto, from));
      s.accounts.push_back(std::move(a));
    }
  }
  std::sort(s.accounts.begin(), s.accounts.end(),
            [](const AccountBalance& x, const AccountBalance& y) { return x.code < y.code; });
  if (schedules) {
    s.schedules = schedules_of(*schedules);
    // A sub-schedule reads with its top schedule's code; a master chain
    // that comes back on itself stops where it does.
    std::map<long, std::string> inherited;
    for (const auto& [n, info] : s.schedules) {
      std::set<long> seen{n};
      long top = n;
      while (true) {
        const auto t = s.schedules.find(top);
        if (t == s.schedules.end() || t->second.master == 0) break;
        const auto up = s.schedules.find(t->second.master);
        if (up == s.schedules.end() || !seen.insert(up->first).second) break;
        top = up->first;
      }
      inherited[n] = s.schedules.at(top).code;
    }
    for (auto& [n, info] : s.schedules) info.code = inherited[n];
  }
  return s;
}

std::string left_out_balances_warning(long left_out) {
  if (left_out <= 0) return {};
  return std::to_string(left_out) +
         " rows of the account or schedule table were in use by another user; their report balances were left as "
         "they were.";
}

void warn_left_out_balances(std::string_view caption, long left_out) {
  if (left_out > 0) util::warning_box(caption, left_out_balances_warning(left_out));
}

long store_period_balances(const BalanceSnapshot& s, data::accounting::ACCOUNT& accounts,
                           data::accounting::SCHEDULE& schedules) {
  long left_out = store_report_balances(s, accounts, schedules);
  util::PreservedServer keep(schedules);
  schedules.SETORDER(Usual("SC_SR"));
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP(1)) {
    const long number = static_cast<long>(number_at(schedules, "SCISNO"));
    const auto it = s.schedules.find(number);
    if (it == s.schedules.end() || it->second.master == 0) continue;
    if (util::trim(text_at(schedules, "SCCODE")) == it->second.code) continue;
    const std::string code = it->second.code;
    if (!data::inventory::write_row(
            schedules, [&] { schedules.FIELDPUT(Usual("SCCODE"), Usual(code)); },
            "The statement code of schedule " + std::to_string(number)))
      ++left_out;
  }
  return left_out;
}

void place_amount(TrialRow& row, double amount) {
  if (amount < 0)
    row.debit = -amount;
  else
    row.credit = amount;
}

namespace {

std::string upper_name(const AccountBalance& a) { return rt::upper_ascii(a.name); }

// The accounts in name order (AC_NM).
std::vector<const AccountBalance*> by_name(const BalanceSnapshot& s) {
  std::vector<const AccountBalance*> v;
  for (const AccountBalance& a : s.accounts) v.push_back(&a);
  std::stable_sort(v.begin(), v.end(), [](auto* x, auto* y) { return upper_name(*x) < upper_name(*y); });
  return v;
}

// The accounts by schedule, then name (AC_SC).
std::vector<const AccountBalance*> by_schedule(const BalanceSnapshot& s) {
  std::vector<const AccountBalance*> v = by_name(s);
  std::stable_sort(v.begin(), v.end(), [](auto* x, auto* y) { return x->schedule < y->schedule; });
  return v;
}

ScheduleInfo schedule_of(const BalanceSnapshot& s, long number) {
  auto it = s.schedules.find(number);
  if (it != s.schedules.end()) return it->second;
  ScheduleInfo none;  // an account whose schedule is missing: no name, no flags
  none.number = number;
  return none;
}

TrialRow account_row(const AccountBalance& a) {
  TrialRow r;
  r.kind = TrialRow::Kind::Account;
  r.name = a.print_name;
  r.station = a.station;
  r.code = a.code;
  place_amount(r, a.amount);
  return r;
}

TrialRow schedule_row(TrialRow::Kind kind, const ScheduleInfo& info) {
  TrialRow r;
  r.kind = kind;
  r.name = info.name;
  r.schedule = info.number;
  return r;
}

TrialRow blank_row() {
  TrialRow r;
  r.kind = TrialRow::Kind::Blank;
  return r;
}

bool listed(const AccountBalance& a, bool with_nil) { return a.amount != 0 || with_nil; }

}  // namespace

std::vector<TrialRow> detailed_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock) {
  std::vector<TrialRow> rows;
  for (const AccountBalance* a : by_name(s))
    if (a->schedule != closing_stock && listed(*a, with_nil)) rows.push_back(account_row(*a));
  return rows;
}

std::vector<TrialRow> general_ledger_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock) {
  std::vector<TrialRow> rows;
  for (const AccountBalance* a : by_name(s))
    if (a->schedule != closing_stock && listed(*a, with_nil) && schedule_of(s, a->schedule).general_ledger)
      rows.push_back(account_row(*a));
  // Every other schedule as one total line, once one of its accounts moves.
  const std::vector<const AccountBalance*> v = by_schedule(s);
  for (std::size_t i = 0; i < v.size();) {
    const long number = v[i]->schedule;
    std::size_t end = i;
    bool any = false;
    double total = 0;
    for (; end < v.size() && v[end]->schedule == number; ++end) {
      any = any || v[end]->amount != 0;
      total += v[end]->amount;
    }
    const ScheduleInfo info = schedule_of(s, number);
    if (number != closing_stock && any && !info.general_ledger) {
      TrialRow r = schedule_row(TrialRow::Kind::ScheduleTotal, info);
      place_amount(r, round2(total));
      rows.push_back(std::move(r));
    }
    i = end;
  }
  return rows;
}

std::vector<TrialRow> sub_ledger_rows(const BalanceSnapshot& s, bool with_nil, long schedule) {
  std::vector<TrialRow> rows;
  for (const AccountBalance* a : by_name(s))
    if (a->schedule == schedule && listed(*a, with_nil)) rows.push_back(account_row(*a));
  const Totals t = totals_of(rows);
  const double difference = round2(t.debit - t.credit);
  TrialRow control;
  control.kind = TrialRow::Kind::Control;
  control.name = "General Ledger Control A/c";
  if (difference < 0)
    control.debit = -difference;
  else
    control.credit = difference;
  rows.push_back(std::move(control));
  return rows;
}

std::vector<TrialRow> summary_rows(const BalanceSnapshot& s, bool with_nil, long closing_stock) {
  std::vector<TrialRow> rows;
  const std::vector<const AccountBalance*> v = by_schedule(s);
  for (std::size_t i = 0; i < v.size();) {
    const long number = v[i]->schedule;
    std::size_t end = i;
    while (end < v.size() && v[end]->schedule == number) ++end;
    const ScheduleInfo info = schedule_of(s, number);
    if (number == closing_stock) {
      i = end;
      continue;
    }
    if (info.detail) {
      // Shown with its accounts: only those that move.
      bool shown = false;
      for (std::size_t k = i; k < end; ++k) {
        if (v[k]->amount == 0) continue;
        if (!shown) {
          rows.push_back(blank_row());
          rows.push_back(schedule_row(TrialRow::Kind::ScheduleHead, info));
          shown = true;
        }
        rows.push_back(account_row(*v[k]));
      }
      if (shown) rows.push_back(blank_row());
    } else {
      double total = 0;
      for (std::size_t k = i; k < end; ++k) total += v[k]->amount;
      total = round2(total);
      if (total != 0 || with_nil) {
        TrialRow r = schedule_row(TrialRow::Kind::ScheduleTotal, info);
        place_amount(r, total);
        rows.push_back(std::move(r));
      }
    }
    i = end;
  }
  return rows;
}

Totals totals_of(const std::vector<TrialRow>& rows) {
  Totals t;
  for (const TrialRow& r : rows) {
    if (r.debit) t.debit += *r.debit;
    if (r.credit) t.credit += *r.credit;
  }
  t.debit = round2(t.debit);
  t.credit = round2(t.credit);
  return t;
}

bool totals_disagree(const Totals& t, double tolerance) {
  // Compared in cents, so that 0.01 apart passes a tolerance of 0.01.
  return money::paise(std::fabs(t.debit - t.credit)) > money::paise(tolerance);
}

}  // namespace quim::accounting::trialbal
