#include "sample/ledger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "accounting/posting/documentpost.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "sample/sample.h"
#include "sample/vouchers.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::sample {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("the ledger: " + what); }

using money::round2;
std::string six(long n) {
  std::string t = std::to_string(n);
  return std::string(6 - std::min<std::size_t>(6, t.size()), '0') + t;
}

data::OpenAs alone(const char* order) {
  data::OpenAs how;
  how.access = data::Access::Exclusive;
  if (order) how.order = Usual(order);
  return how;
}

// A ledger line that a payment may settle.
struct Bill {
  std::string series, number, line, account;
  double amount = 0;  // negative: a customer's bill (debit)
  Date date, due;
};

// The parties of the account table: customers and suppliers by schedule.
struct Parties {
  std::vector<std::string> customers, suppliers;
};

Parties read_parties() {
  Parties p;
  data::OpenedTable<data::accounting::ACCOUNT> a(alone("AC_SR"));
  if (!a) fail("the account table could not be opened");
  for (a->GOTOP(); !a->EOF_(); a->SKIP(1)) {
    const long schedule = static_cast<long>(number_at(*a, "ACSCISNO"));
    const std::string code = text_at(*a, "ACISNO");
    if (schedule == 3 && util::trim(code) != "CASH") p.customers.push_back(code);
    if (schedule == 4) p.suppliers.push_back(code);
  }
  return p;
}

// Opening balances: the capital stands against the bank, the cash and the
// opening bills of some parties, so that they sum to zero. The bills are
// ledger lines dated the day before the year, their voucher numbers
// beginning with a blank.
long write_opening(Date start, Random& rng, const Parties& parties) {
  std::map<std::string, double> opening;
  std::vector<Bill> bills;
  long n = 0;
  auto bill = [&](const std::string& account, const char* series, double amount, int credit_days) {
    ++n;
    Bill b;
    b.series = series;
    b.number = " " + six(n).substr(1);
    b.line = accounting::kMainLine;
    b.account = account;
    b.amount = amount;
    b.date = start - rng.between(5, 60);
    b.due = b.date + credit_days;
    bills.push_back(b);
    opening[account] += amount;
  };
  for (const std::string& c : parties.customers)
    if (rng.chance(0.3))
      for (long i = rng.between(1, 3); i > 0; --i)
        bill(c, "1SA", -static_cast<double>(rng.between(800, 25000)), 21);
  for (const std::string& s : parties.suppliers)
    if (rng.chance(0.6))
      for (long i = rng.between(1, 2); i > 0; --i)
        bill(s, "1PA", static_cast<double>(rng.between(5000, 90000)), 30);
  opening["BANK"] += -450000;
  opening["CASH"] += -25000;
  // The stock in trade brought forward, as the stock values hold it.
  opening["STOCK"] += -185000;
  double sum = 0;
  for (const auto& [code, amount] : opening) sum += amount;
  opening["CAPITAL"] += -sum;

  {
    data::OpenedTable<data::accounting::GRLEDGER> g(alone("GL_SR"));
    if (!g) fail("the ledger could not be opened");
    for (const Bill& b : bills) {
      if (!g->APPEND()) fail("an opening bill could not be added");
      g->FIELDPUT(Usual("GLVTSERIES"), Usual(b.series));
      g->FIELDPUT(Usual("GLVHNO"), Usual(b.number));
      g->FIELDPUT(Usual("GLISNO"), Usual(b.line));
      g->FIELDPUT(Usual("GLDATE"), Usual(b.date));
      g->FIELDPUT(Usual("GLACISNO"), Usual(padded(b.account, 7)));
      g->FIELDPUT(Usual("GLAMOUNT"), Usual(b.amount));
      g->FIELDPUT(Usual("GLREFVNO"), Usual("OP/" + util::trim(b.number)));
      g->FIELDPUT(Usual("GLDUEDATE"), Usual(b.due));
      if (!g->COMMITANDUNLOCK()) fail("an opening bill could not be written");
    }
  }
  data::OpenedTable<data::accounting::ACCOUNT> a(alone("AC_SR"));
  if (!a) fail("the account table could not be opened");
  for (const auto& [code, amount] : opening) {
    if (!a->SEEK(Usual(padded(code, 7)))) fail("there is no account " + code + " for its opening balance");
    a->FIELDPUT(Usual("ACOPBAL"), Usual(round2(amount)));
    a->FIELDPUT(Usual("ACCURBAL"), Usual(round2(number_at(*a, "ACCURBAL") + amount)));
    if (!a->COMMITANDUNLOCK()) fail("the opening balance of " + code + " could not be written");
  }
  return static_cast<long>(bills.size());
}

// The bills still open: the parties' lines of invoices, purchases and
// opening bills, in date order per account.
std::map<std::string, std::vector<Bill>> read_bills(const Parties& parties) {
  std::set<std::string> customers(parties.customers.begin(), parties.customers.end());
  std::set<std::string> suppliers(parties.suppliers.begin(), parties.suppliers.end());
  std::map<std::string, std::vector<Bill>> out;
  data::OpenedTable<data::accounting::GRLEDGER> g(alone("GL_SR"));
  if (!g) fail("the ledger could not be opened");
  for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
    const std::string account = text_at(*g, "GLACISNO");
    const double amount = number_at(*g, "GLAMOUNT");
    const bool bill = (customers.count(account) && amount < 0) || (suppliers.count(account) && amount > 0);
    if (!bill) continue;
    Bill b{padded(text_at(*g, "GLVTSERIES"), 3),
           padded(text_at(*g, "GLVHNO"), 6),
           padded(text_at(*g, "GLISNO"), 2),
           account,
           amount,
           date_at(*g, "GLDATE"),
           date_at(*g, "GLDUEDATE")};
    if (b.due.empty()) b.due = b.date;
    out[account].push_back(b);
  }
  for (auto& [account, bills] : out)
    std::stable_sort(bills.begin(), bills.end(),
                     [](const Bill& x, const Bill& y) { return x.date < y.date; });
  return out;
}

struct Link {
  std::string from_series, from_number, from_line;
  Bill bill;
};

// Receipts and payments: each party settles the bills that fell due in a
// fortnight with a bank voucher, paid on the fortnight's last day; about
// one bill in eight is left outstanding. Nothing is paid before the year
// begins (an opening bill due before it is paid in its first days), and a
// fortnight whose links would not all fit the settling line's link copy is
// paid with as many vouchers as it takes.
void settle(const std::map<std::string, std::vector<Bill>>& bills, Date start, Date end, Random& rng,
            LedgerSummary& out, std::vector<Link>& links, VoucherBook& book) {
  long receipt = 0, payment = 0;
  auto pay = [&](const std::string& account, Date day, const std::vector<const Bill*>& settled) {
    double total = 0;
    for (const Bill* b : settled) total += b->amount;
    const bool customer = total < 0;
    accounting::Voucher v;
    v.series = customer ? "DP" : "WD";
    v.number = std::to_string(customer ? ++receipt : ++payment);
    v.date = day;
    v.accounts = {account, "BANK"};
    v.amounts = {round2(-total), round2(total)};
    v.narration = customer ? "Cheque received against bills" : "Cheque paid against bills";
    v.reference = customer ? "CHQ" : "PAY";
    if (accounting::Posted p = accounting::LEDGERPOST(book.entered(v)); !p) fail(p.reason);
    ++out.vouchers;
    ++(customer ? out.receipts : out.payments);
    for (const Bill* b : settled)
      links.push_back({padded(v.series, 3), accounting::voucher_number(v.number), accounting::kMainLine, *b});
  };
  for (const auto& [account, list] : bills) {
    std::map<long, std::vector<const Bill*>> by_fortnight;
    for (const Bill& b : list) {
      if (rng.chance(0.12)) continue;
      const Date paid = std::max(start, b.due + rng.between(0, 10));
      if (end < paid) continue;
      by_fortnight[(paid - Date::from_ymd(2000, 1, 1)) / 14].push_back(&b);
    }
    for (const auto& [fortnight, settled] : by_fortnight) {
      Date day = Date::from_ymd(2000, 1, 1) + (fortnight * 14 + 13);
      if (end < day) day = end;
      std::vector<const Bill*> voucher;
      std::size_t width = 0;
      for (const Bill* b : settled) {
        const std::size_t piece =
            accounting::link_piece({padded(b->series, 3), padded(b->number, 6), padded(b->line, 2), b->amount}).size();
        if (!voucher.empty() && width + piece > accounting::kLinkCopyWidth) {
          pay(account, day, voucher);
          voucher.clear();
          width = 0;
        }
        voucher.push_back(b);
        width += piece;
      }
      if (!voucher.empty()) pay(account, day, voucher);
    }
  }
}

// The links as the bill-link window leaves them: a LINK row each, the
// settling line's GLLINK and the bill's GLLINKED, then the packed copies.
void write_links(const std::vector<Link>& links) {
  std::map<std::string, double> gllink, gllinked;
  {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("LINK"), data::unopened()),
                                         alone("LINK_SR"));
    if (!t) fail("the link table could not be opened");
    for (const Link& l : links) {
      if (!t->APPEND()) fail("a link could not be added");
      t->FIELDPUT(Usual("LINKGLSR"), Usual(l.from_series));
      t->FIELDPUT(Usual("LINKGLVN"), Usual(l.from_number));
      t->FIELDPUT(Usual("LINKGLIS"), Usual(l.from_line));
      t->FIELDPUT(Usual("LINKEDGLSR"), Usual(l.bill.series));
      t->FIELDPUT(Usual("LINKEDGLVN"), Usual(l.bill.number));
      t->FIELDPUT(Usual("LINKEDGLIS"), Usual(l.bill.line));
      t->FIELDPUT(Usual("LINKAMOUNT"), Usual(l.bill.amount));
      if (!t->COMMITANDUNLOCK()) fail("a link could not be written");
      gllink[l.from_series + l.from_number + l.from_line] += l.bill.amount;
      gllinked[l.bill.series + l.bill.number + l.bill.line] -= l.bill.amount;
    }
  }
  {
    data::OpenedTable<data::accounting::GRLEDGER> g(alone("GL_SR"));
    if (!g) fail("the ledger could not be opened");
    auto put = [&](const std::map<std::string, double>& totals, const char* field) {
      for (const auto& [key, amount] : totals) {
        if (!g->SEEK(Usual(key))) fail("the linked line " + key + " is not in the ledger");
        g->FIELDPUT(Usual(field), Usual(round2(number_at(*g, field) + amount)));
        if (!g->COMMITANDUNLOCK()) fail("the link totals of " + key + " could not be written");
      }
    };
    put(gllink, "GLLINK");
    put(gllinked, "GLLINKED");
  }
  if (accounting::Posted p = accounting::GLLINKUPD(true); !p) fail(p.reason);
}

// The cash account as the ledger holds it so far: its opening cash in
// hand and what came in each day (its debits less its credits).
struct CashInHand {
  std::string account;
  double opening = 0;
  std::map<Date, double> in;
};

CashInHand read_cash() {
  CashInHand c;
  c.account = settings::global_text("CASH");
  const std::string code = padded(c.account, 7);
  {
    data::OpenedTable<data::accounting::ACCOUNT> a(alone("AC_SR"));
    if (!a) fail("the account table could not be opened");
    if (!a->SEEK(Usual(code))) fail("there is no cash account " + c.account);
    c.opening = -number_at(*a, "ACOPBAL");
  }
  data::OpenedTable<data::accounting::GRLEDGER> g(alone("GL_SR"));
  if (!g) fail("the ledger could not be opened");
  for (g->GOTOP(); !g->EOF_(); g->SKIP(1))
    if (!g->DELETED() && padded(text_at(*g, "GLACISNO"), 7) == code)
      c.in[date_at(*g, "GLDATE")] -= number_at(*g, "GLAMOUNT");
  return c;
}

// Rent and salaries each month; the cash of each week paid into the bank.
void write_journals(Date start, Date end, const CashInHand& cash, Random& rng, LedgerSummary& out,
                    VoucherBook& book) {
  long jv = 0;
  for (Date month = start; month <= end;
       month = Date::from_ymd(month.year() + (month.month() == 12), month.month() % 12 + 1, 1)) {
    const Date last =
        std::min(end, Date::from_ymd(month.year() + (month.month() == 12), month.month() % 12 + 1, 1) - 1);
    for (const auto& [account, amount, text] :
         {std::tuple{"RENT", 18000.0, "Rent of the godown"},
          std::tuple{"SALARY", 64000.0 + rng.between(0, 4000), "Salaries of the month"}}) {
      accounting::Voucher v;
      v.series = "JV";
      v.number = std::to_string(++jv);
      v.date = last;
      v.accounts = {account, "BANK"};
      v.amounts = {-amount, amount};
      v.narration = text;
      if (accounting::Posted p = accounting::LEDGERPOST(book.entered(v)); !p) fail(p.reason);
      ++out.vouchers;
      ++out.journals;
    }
  }
  // The cash of the memos piles up in the cash account: every Saturday what
  // it holds above a float, in whole thousands, is paid into the bank, a
  // payment of the cash book's day: no more is paid in than the cash holds.
  constexpr double kFloat = 5000;
  double held = cash.opening;
  auto in_on = [&](Date d) {
    const auto it = cash.in.find(d);
    return it == cash.in.end() ? 0.0 : it->second;
  };
  for (Date d = start; d <= end; d = d + 1) {
    held += in_on(d);
    if (d.dow() != 7) continue;
    const double amount = std::floor((held - kFloat) / 1000) * 1000;
    if (amount < 1000) continue;
    const accounting::Voucher v = cash_book_day(d, {{"BANK", -amount, "", "Cash paid into the bank"}}, cash.account);
    if (accounting::Posted p = accounting::LEDGERPOST(v); !p) fail(p.reason);
    held -= amount;
    ++out.vouchers;
    ++out.cash_book;
  }
}

}  // namespace

void make_ledger_tables() {
  data::check_tables(
      {{"GRLEDGER", ""}, {"GLPART", ""}, {"LINK", ""}, {"GLLINK", ""}, {"POSTDUE", ""}, {"CASHDTL", ""}},
      false);
}

LedgerSummary post_ledger(Date start, Date end, std::uint64_t seed) {
  LedgerSummary out;
  Random rng(seed ^ 0x1ed9e5ULL);
  const Parties parties = read_parties();
  out.opening_bills = write_opening(start, rng, parties);

  const auto t0 = Clock::now();
  const accounting::DocumentPosting d = accounting::post_documents(start, end, {"A"}, true);
  out.documents_seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!d) fail(d.stopped);
  if (!d.refused.empty()) fail(d.refused.front());
  out.vouchers += d.invoices + d.purchases + d.memos.vouchers;

  const auto t1 = Clock::now();
  VoucherBook book;
  std::vector<Link> links;
  const auto bills = read_bills(parties);
  {
    accounting::PostingSession session(true);
    if (!session.failure().empty()) fail(session.failure());
    settle(bills, start, end, rng, out, links, book);
  }
  write_links(links);
  out.links = static_cast<long>(links.size());
  const CashInHand cash = read_cash();
  {
    accounting::PostingSession session(true);
    if (!session.failure().empty()) fail(session.failure());
    write_journals(start, end, cash, rng, out, book);
  }
  book.write_headers();
  out.other_seconds = std::chrono::duration<double>(Clock::now() - t1).count();
  return out;
}

}  // namespace quim::sample
