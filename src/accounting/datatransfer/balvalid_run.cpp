#include "accounting/datatransfer/balvalid_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

namespace {

constexpr int kSteps = 9;

const char* const kTitles[] = {
    "Checking Difference in Opening Balance",
    "Checking Difference in Voucher/Bills Posting",
    "Checking Difference in Cashbook Entries",
    "Re-calculating Current Balances in Accounts",
    "Checking Trial Balances Totals",
    "Checking Missing Account Codes",
    "Matching Current Balances with New Calculated Balances",
};

const std::string kCashBook = "CB ";
const std::string kDifferenceName = "Opening Balance Difference A/c";

// One ledger line as the run keeps it.
struct Line {
  std::int64_t recno = 0;
  std::string series, number, item, account;  // 3, 6, 2 and 7 characters
  rt::Date date;
  std::string dtos;
  double amount = 0;
  bool gone = false;
  bool cash_book() const { return series == kCashBook; }
  // Opening lines stand in ACOPBAL: a number beginning with a blank (or a
  // lower character), outside the cash book.
  bool opening() const { return !cash_book() && !number.empty() && static_cast<unsigned char>(number[0]) <= ' '; }
  // Vouchers of step 2: neither opening lines nor the cash book.
  bool voucher_line() const { return !cash_book() && !number.empty() && static_cast<unsigned char>(number[0]) > ' '; }
};

struct Account {
  std::int64_t recno = 0;
  std::string code, name;
  int schedule = 0, credit_days = 0;
  double opening = 0, current = 0, recomputed = 0;
};

struct Settings {
  std::string susob, cash;
  int closing_stock = 15;
  rt::Date start;
};

Settings read_settings() {
  Settings s;
  s.susob = padded(rt::text_or_empty(data::global_setting(rt::Symbol("SUSOB"))), 7);
  if (util::trim(s.susob).empty()) s.susob = "ZZZZZZZ";
  s.cash = padded(rt::text_or_empty(data::global_setting(rt::Symbol("CASH"))), 7);
  if (util::trim(s.cash).empty()) s.cash = padded("CASH", 7);
  const Usual c = data::global_setting(rt::Symbol("CLSTKSNO"));
  if (c.is_number()) s.closing_stock = static_cast<int>(c.as_long());
  s.start = data::global_setting_date(rt::Symbol("SDATE"));
  return s;
}

// Amounts equal to the cent.
bool same(double a, double b) { return money::same(round2(a), round2(b)); }

class Run {
 public:
  Run(const BalValidReport& report, BalValidResult& out) : report_(report), out_(out), s_(read_settings()) {}

  bool open();
  void step(int n) {
    step_ = n;
    if (report_.progress) report_.progress(n, kSteps, kTitles[n - 1], std::string());
  }
  void say(const std::string& text) {
    out_.messages.push_back(text);
    if (report_.progress) report_.progress(step_, kSteps, std::string(), text);
  }
  void list(const std::string& caption, const std::string& text, const std::vector<std::string>& lines) {
    if (report_.list && !lines.empty()) report_.list(caption, text, lines);
  }

  void opening_balances();
  void vouchers();
  void cash_book();
  void current_balances();
  void trial_balance();
  void missing_codes();
  void matching();

 private:
  // Writes into the account row under its lock; false (and a problem) when
  // another station holds it.
  template <class F>
  bool write_account(const Account& a, F&& fill);
  template <class F>
  bool write_line(const Line& l, F&& fill);
  bool delete_line(Line& l);
  void read_accounts();
  void read_ledger();

  const BalValidReport& report_;
  BalValidResult& out_;
  Settings s_;
  int step_ = 1;
  // Held by value: a failure while closing them reaches the caller.
  data::OpenedTable<data::accounting::ACCOUNT> accounts_{open_in("AC_SR")};
  data::OpenedTable<data::accounting::GRLEDGER> ledger_{open_in("GL_SR")};
  data::OpenedTable<data::accounting::VHEADER> headers_{open_in("VH_SR", data::Access::Shared, true)};
  std::vector<Account> acc_;  // code order
  std::vector<Line> lines_;   // record order
  double trial_sum_ = 0;
};

bool Run::open() {
  bool ok = true;
  if (!accounts_) {
    out_.problems.push_back("The accounts (ACCOUNT) could not be opened: " + accounts_.failure());
    ok = false;
  }
  if (!ledger_) {
    out_.problems.push_back("The ledger (GRLEDGER) could not be opened: " + ledger_.failure());
    ok = false;
  }
  if (!headers_ && !headers_.missing())
    out_.problems.push_back("The voucher headers (VHEADER) could not be opened: " + headers_.failure());
  if (!ok) return false;
  read_accounts();
  read_ledger();
  return true;
}

void Run::read_accounts() {
  acc_.clear();
  data::accounting::ACCOUNT& a = *accounts_;
  a.SETORDER(Usual("AC_SR"));
  for (a.GOTOP(); !a.EOF_(); a.SKIP(1)) {
    Account r;
    r.recno = a.RECNO();
    r.code = padded(text_at(a, "ACISNO"), 7);
    r.name = text_at(a, "ACNAME");
    r.schedule = static_cast<int>(number_at(a, "ACSCISNO"));
    r.credit_days = static_cast<int>(number_at(a, "ACCREDITDY"));
    r.opening = number_at(a, "ACOPBAL");
    r.current = number_at(a, "ACCURBAL");
    r.recomputed = number_at(a, "ACREPBAL");
    acc_.push_back(std::move(r));
  }
}

void Run::read_ledger() {
  data::accounting::GRLEDGER& g = *ledger_;
  g.SETORDER(Usual(0L));
  lines_.reserve(static_cast<std::size_t>(std::max<std::int64_t>(g.LASTREC(), 0)));
  for (g.GOTOP(); !g.EOF_(); g.SKIP(1)) {
    Line l;
    l.recno = g.RECNO();
    l.series = padded(text_at(g, "GLVTSERIES"), 3);
    l.number = padded(text_at(g, "GLVHNO"), 6);
    l.item = padded(text_at(g, "GLISNO"), 2);
    l.account = padded(text_at(g, "GLACISNO"), 7);
    l.date = date_at(g, "GLDATE");
    l.dtos = l.date.empty() ? std::string(8, ' ') : l.date.dtos();
    l.amount = number_at(g, "GLAMOUNT");
    lines_.push_back(std::move(l));
  }
  g.SETORDER(Usual("GL_SR"));
}

template <class F>
bool Run::write_account(const Account& a, F&& fill) {
  data::accounting::ACCOUNT& t = *accounts_;
  if (!t.GOTO(a.recno) || t.EOF_() || !t.RECLOCK()) {
    out_.problems.push_back("Account " + util::trim(a.code) + " is in use at another station and was left as it was.");
    return false;
  }
  fill(t);
  t.COMMITANDUNLOCK();
  return true;
}

template <class F>
bool Run::write_line(const Line& l, F&& fill) {
  data::accounting::GRLEDGER& g = *ledger_;
  if (!g.GOTO(l.recno) || g.EOF_() || !g.RECLOCK()) {
    out_.problems.push_back("Ledger line " + l.series + l.number + l.item +
                            " is in use at another station and was left as it was.");
    return false;
  }
  fill(g);
  g.COMMITANDUNLOCK();
  return true;
}

bool Run::delete_line(Line& l) {
  data::accounting::GRLEDGER& g = *ledger_;
  if (!g.GOTO(l.recno) || g.EOF_() || !g.RECLOCK()) {
    out_.problems.push_back("Ledger line " + l.series + l.number + l.item +
                            " is in use at another station and was not deleted.");
    return false;
  }
  g.DELETEWITHPART(false);
  g.COMMITANDUNLOCK();
  l.gone = true;
  return true;
}

// ---- step 1 ------------------------------------------------------------------------

void Run::opening_balances() {
  step(1);
  // The bill-wise opening lines of each account, dated before the year.
  std::map<std::string, double> bill_wise;
  std::set<std::string> has_early_line;
  for (const Line& l : lines_) {
    if (l.gone || !(l.date < s_.start)) continue;
    has_early_line.insert(l.account);
    if (l.opening()) bill_wise[l.account] += l.amount;
  }
  double total = 0;
  for (Account& a : acc_) {
    if (a.credit_days != 0 && has_early_line.count(a.code)) {
      const double sum = round2(bill_wise[a.code]);
      if (std::fabs(sum) > money::kTolerance && std::fabs(sum - a.opening) > money::kTolerance) {
        say("Inconsistency removed in Op. Bal. of " + a.name);
        if (write_account(a, [&](data::DBFSERVER& t) { t.FIELDPUT(Usual("ACOPBAL"), Usual(sum)); })) a.opening = sum;
      }
    }
    if (a.opening != 0) {
      if (a.schedule != s_.closing_stock)
        total = round2(total + a.opening);
      else
        say("Op.Bal. in Closing Stock A/c :" + a.code + " " + util::trim(a.name));
    }
  }
  out_.opening_total = total;

  data::accounting::ACCOUNT& t = *accounts_;
  if (money::significant(total)) {
    // Deleted rows are searched too, so that the code is never there twice.
    rt::SettingGuard shown(&rt::RunSettings::deleted, false);
    std::int64_t live = 0, deleted = 0;
    for (t.SEEK(Usual(s_.susob)); !t.EOF_() && padded(text_at(t, "ACISNO"), 7) == s_.susob; t.SKIP(1)) {
      if (!t.DELETED()) {
        if (!live) live = t.RECNO();
      } else if (!deleted) {
        deleted = t.RECNO();
      }
    }
    const std::int64_t at = live ? live : deleted;
    if (at) {
      t.GOTO(at);
      if (t.RECLOCK()) {
        double op = number_at(t, "ACOPBAL"), cur = number_at(t, "ACCURBAL");
        if (t.DELETED()) {
          t.RECALL();
          op = cur = 0;
        }
        t.FIELDPUT(Usual("ACNAME"), Usual(kDifferenceName));
        t.FIELDPUT(Usual("ACPNAME"), Usual(kDifferenceName));
        t.FIELDPUT(Usual("ACOPBAL"), Usual(round2(op - total)));
        t.FIELDPUT(Usual("ACCURBAL"), Usual(round2(cur - total)));
        t.COMMITANDUNLOCK();
      } else {
        out_.problems.push_back("The account " + util::trim(s_.susob) +
                                " is in use at another station; the opening difference was not posted.");
      }
    } else if (t.APPEND()) {
      t.FIELDPUT(Usual("ACISNO"), Usual(s_.susob));
      t.FIELDPUT(Usual("ACNAME"), Usual(kDifferenceName));
      t.FIELDPUT(Usual("ACPNAME"), Usual(kDifferenceName));
      t.FIELDPUT(Usual("ACOPBAL"), Usual(-total));
      t.FIELDPUT(Usual("ACSCISNO"), Usual(1L));
      t.FIELDPUT(Usual("ACCURBAL"), Usual(-total));
      t.COMMITANDUNLOCK();
    } else {
      out_.problems.push_back("The account " + util::trim(s_.susob) + " could not be added.");
    }
  }
  if (t.SEEK(Usual(s_.susob)) && !t.EOF_()) {
    const double op = number_at(t, "ACOPBAL");
    if (money::is_zero(op)) {
      if (t.RECLOCK()) {
        t.DELETE_();
        t.COMMITANDUNLOCK();
      } else {
        out_.problems.push_back("The account " + util::trim(s_.susob) + " is in use at another station and was kept.");
      }
      say("No Difference in Opening Balance");
    } else {
      say("Difference in Opening Balance Rs." + amount_text(op));
    }
  }
  read_accounts();  // the reserved account as it stands now
}

// ---- step 2 ------------------------------------------------------------------------

void Run::vouchers() {
  step(2);
  struct Voucher {
    double total = 0, credits = 0;
    rt::Date first_date;
    bool seen = false;
  };
  std::map<std::string, Voucher> by_key;  // GL_SR order: series + number
  std::map<std::string, std::pair<std::string, std::string>> names;
  // GL_SR order within a voucher is by line number; the running total is
  // rounded after each line in that order.
  std::vector<const Line*> sorted;
  for (const Line& l : lines_)
    if (!l.gone && l.voucher_line()) sorted.push_back(&l);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Line* a, const Line* b) {
    if (a->series != b->series) return a->series < b->series;
    if (a->number != b->number) return a->number < b->number;
    return a->item < b->item;
  });
  for (const Line* l : sorted) {
    Voucher& v = by_key[l->series + l->number];
    if (!v.seen) {
      v.seen = true;
      v.first_date = l->date;
      names[l->series + l->number] = {l->series, l->number};
    }
    v.total = round2(v.total + l->amount);
    if (l->amount > 0) v.credits = round2(v.credits + l->amount);
  }
  std::vector<std::string> unbalanced;
  for (const auto& [key, v] : by_key) {
    const auto& [series, number] = names[key];
    if (money::significant(v.total)) {
      unbalanced.push_back("Difference In " + series + number + " Dtd " + v.first_date.dtoc() + " Rs." +
                           util::trim(amount_text(v.total)));
      continue;
    }
    if (!headers_) continue;
    data::accounting::VHEADER& h = *headers_;
    if (!h.SEEK(Usual(key)) || h.EOF_()) continue;
    if (same(number_at(h, "VHAMOUNT"), v.credits)) continue;
    if (h.RECLOCK()) {
      h.FIELDPUT(Usual("VHAMOUNT"), Usual(v.credits));
      h.COMMITANDUNLOCK();
    } else {
      out_.problems.push_back("The header of voucher " + key + " is in use at another station and was left as it was.");
    }
  }
  out_.unbalanced = unbalanced;
  list("List of Vouchers having Wrong (Unbalanced) Posting",
       "Please Repost these Entries and/or Consult Manual. Contact QUIM for Help", unbalanced);
}

// ---- step 3 ------------------------------------------------------------------------

void Run::cash_book() {
  step(3);
  std::vector<Line*> cb;
  std::map<std::string, double> voucher_sum;
  for (Line& l : lines_) {
    if (l.gone || !l.cash_book()) continue;
    cb.push_back(&l);
    voucher_sum[l.number] = round2(voucher_sum[l.number] + l.amount);
  }
  // GL_DT: series, date, number; equal keys in record order.
  std::stable_sort(cb.begin(), cb.end(), [](const Line* a, const Line* b) {
    if (a->dtos != b->dtos) return a->dtos < b->dtos;
    return a->number < b->number;
  });
  auto balances = [&](const Line* l) { return money::is_zero(voucher_sum[l->number]); };

  struct Fix {
    Line* line;
    bool remove;    // delete the line; otherwise its amount becomes `amount`
    double amount;  // the amount the message names
  };
  std::vector<Fix> fixes;
  for (std::size_t i = 0; i < cb.size();) {
    Line* l = cb[i];
    const double remembered = l->amount;
    if (l->account == s_.cash) {
      // A cash line where a party line should be.
      if (!balances(l)) fixes.push_back({l, true, remembered});
      ++i;
      continue;
    }
    Line* next = i + 1 < cb.size() ? cb[i + 1] : nullptr;
    if (next && next->account == s_.cash) {
      if (!same(next->amount, -remembered) && !balances(l) && !balances(next))
        fixes.push_back({next, false, -remembered});
      i += 2;
      continue;
    }
    // A party line without its cash line.
    if (!balances(l)) fixes.push_back({l, true, remembered});
    ++i;
  }
  auto fault_text = [](const Fix& f) {
    return "Correction done in Cashbook dtd" + f.line->date.dtoc() + " Rs." + util::trim(amount_text(f.amount));
  };
  for (const Fix& f : fixes) out_.cash_faults.push_back(fault_text(f));
  if (fixes.empty()) return;
  if (!report_.correct_cash_book) {
    // Asked by no one: the faults are told, nothing is changed.
    for (const Fix& f : fixes)
      say("Cashbook entry needs correction dtd" + f.line->date.dtoc() + " Rs." + util::trim(amount_text(f.amount)));
    return;
  }
  list("Cashbook", "Cashbook Entries to be Corrected", out_.cash_faults);
  if (!report_.correct_cash_book()) return;
  out_.cash_corrected = true;
  for (const Fix& f : fixes) {
    bool done = false;
    if (f.remove) {
      done = delete_line(*f.line);
    } else if (write_line(*f.line, [&](data::DBFSERVER& g) { g.FIELDPUT(Usual("GLAMOUNT"), Usual(round2(f.amount))); })) {
      f.line->amount = round2(f.amount);
      done = true;
    }
    if (done) say(fault_text(f));
  }
}

// ---- steps 4 and 5 -------------------------------------------------------------------

void Run::current_balances() {
  step(4);
  std::map<std::string, double> moved;
  for (const Line& l : lines_)
    if (!l.gone && !l.opening()) moved[l.account] += l.amount;
  for (Account& a : acc_) {
    if (a.schedule == s_.closing_stock) continue;  // closing-stock accounts keep their ACREPBAL
    const double value = round2(a.opening + moved[a.code]);
    // Step 7 compares with the value computed, written or not.
    if (!same(value, a.recomputed))
      write_account(a, [&](data::DBFSERVER& r) { r.FIELDPUT(Usual("ACREPBAL"), Usual(value)); });
    a.recomputed = value;
  }
}

void Run::trial_balance() {
  step(5);
  double sum = 0;
  for (const Account& a : acc_)
    if (a.schedule != s_.closing_stock) sum = round2(sum + a.recomputed);
  trial_sum_ = sum;
  out_.trial_difference = sum;
  if (money::significant(sum))
    say("Difference in Trial Balances Totals Rs." + amount_text(sum, "99999999.99"));
  else
    say("No Difference in Trial Balances Totals");
}

// ---- step 6 ------------------------------------------------------------------------

void Run::missing_codes() {
  step(6);
  if (!(money::significant(trial_sum_) && out_.unbalanced.empty())) return;
  std::map<std::string, const Account*> by_code;
  for (const Account& a : acc_) by_code.emplace(a.code, &a);
  std::vector<const Line*> sorted;
  for (const Line& l : lines_)
    if (!l.gone) sorted.push_back(&l);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Line* a, const Line* b) {
    if (a->account != b->account) return a->account < b->account;
    return a->dtos < b->dtos;
  });
  std::vector<std::string> missing, stock;
  std::set<std::string> missing_seen, stock_seen;
  for (const Line* l : sorted) {
    auto it = by_code.find(l->account);
    if (it != by_code.end()) {
      if (it->second->schedule != s_.closing_stock) continue;
      say("V. No. " + l->series + "-" + l->number + " Contains Closing Stock A/c:" + l->account);
      if (stock_seen.insert(l->account).second) stock.push_back(l->account + "-" + it->second->name);
    } else {
      say(l->account + " not found in A/c file. Voucher No.:" + l->series + "-" + l->number);
      if (missing_seen.insert(l->account).second)
        missing.push_back(l->account + " in Voucher No.:" + l->series + "-" + l->number);
    }
  }
  out_.missing_codes = missing;
  out_.closing_stock_accounts = stock;
  if (!missing.empty())
    list("Missing Account Codes List", "Please add these codes", missing);
  else
    say("All account codes are available.");
  list("Closing Stock Accounts List", "Change Schedule for these Accounts", stock);
}

// ---- step 7 ------------------------------------------------------------------------

void Run::matching() {
  step(7);
  std::vector<std::string> wrong, same_code;
  const Account* before = nullptr;
  for (Account& a : acc_) {
    if (before && before->code == a.code) {
      same_code.push_back(a.code + " " + a.name);
      same_code.push_back(before->code + " " + before->name);
    }
    before = &a;
    if (a.schedule == s_.closing_stock || same(a.current, a.recomputed)) continue;
    wrong.push_back(a.code + "-" + padded(a.name, 40) + amount_text(a.current) + amount_text(a.recomputed));
    const double value = a.recomputed;
    if (write_account(a, [&](data::DBFSERVER& t) { t.FIELDPUT(Usual("ACCURBAL"), Usual(value)); })) a.current = value;
  }
  out_.wrong_balances = wrong;
  out_.duplicate_codes = same_code;
  list("List of Accounts having Wrong Current Balances", "Now these balances have been corrected", wrong);
  list("List of Accounts having Same Account Code", "Merge these Accounts or contact QUIM", same_code);
  if (wrong.empty())
    say(money::is_zero(trial_sum_) ? "Balances were already OK." : "Difference in Trial Balance Due to some problems.");
}

}  // namespace

std::string amount_text(double amount, const char* picture) { return util::ACTTRANS(amount, picture); }

BalValidResult validate_balances(const BalValidReport& report) {
  BalValidResult out;
  Run run(report, out);
  if (!run.open()) return out;
  run.opening_balances();
  run.vouchers();
  run.cash_book();
  run.current_balances();
  run.trial_balance();
  run.missing_codes();
  run.matching();
  return out;
}

}  // namespace quim::accounting::datatransfer
