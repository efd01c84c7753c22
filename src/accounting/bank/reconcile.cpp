#include "accounting/bank/reconcile.h"

#include <cmath>
#include <cstdlib>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/dbfcreate.h"
#include "data/opened_table.h"
#include "settings/globalvalues.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::bank {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

namespace {

constexpr std::size_t kAccountWidth = 7;

bool same_account(data::DBFSERVER& s, const std::string& account) {
  return padded(text_at(s, "GLACISNO"), kAccountWidth) == account;
}

std::string line_key(data::DBFSERVER& s) {
  return padded(text_at(s, "GLVTSERIES"), 3) + padded(text_at(s, "GLVHNO"), 6) + padded(text_at(s, "GLISNO"), 2);
}

// How a held line is named in the report of a synchronisation.
std::string shown_key(std::string_view key) {
  std::string out;
  for (char c : key) out += static_cast<unsigned char>(c) >= 128 ? '#' : c;
  return util::rtrim(out);
}

}  // namespace

std::string extra_voucher_type() { return std::string(2, '\x80'); }

bool is_bank_own_series(std::string_view series) { return util::rtrim(series) == extra_voucher_type(); }

rt::Ref<data::accounting::BLEDGER> open_bank_ledger(const char* order, bool read_only) {
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::accounting::BLEDGER>(closed);
    data::CREATEIFNOTEXIST(*t);
  }
  data::InitArgs a;
  a.order = Usual(order);
  a.shared = Usual(true);
  if (read_only) a.read_only = Usual(true);
  return data::open_table<data::accounting::BLEDGER>(a);
}

std::vector<BankLine> read_bank_lines(data::DBFSERVER& bledger, std::string_view account) {
  std::vector<BankLine> out;
  if (!bledger.USED()) return out;
  util::PreservedServer kept(bledger);
  bledger.CLEARFILTER();
  bledger.SETORDER(Usual("BGL_AC"));
  const std::string code = padded(account, kAccountWidth);
  bledger.SEEK(Usual(code), Usual(true));
  for (; !bledger.EOF_() && same_account(bledger, code); bledger.SKIP(1)) {
    BankLine l;
    l.series = text_at(bledger, "GLVTSERIES");
    l.voucher = text_at(bledger, "GLVHNO");
    l.item = text_at(bledger, "GLISNO");
    l.book = date_at(bledger, "GLDATE");
    l.bank = date_at(bledger, "GLBDATE");
    l.amount = number_at(bledger, "GLAMOUNT");
    l.narration = text_at(bledger, "GLPART");
    out.push_back(std::move(l));
  }
  return out;
}

Balances reconcile_balances(std::span<const BankLine> lines, double opening, Date from, Date to, Date year_start) {
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  for (const BankLine& l : lines) {
    const bool booked = !l.book.empty(), cleared = !l.bank.empty();
    if (booked && l.book < from && l.book < year_start) s1 += l.amount;
    if (cleared && l.bank < from && l.bank >= year_start) s2 += l.amount;
    if (booked && l.book < from && l.book >= year_start) s3 += l.amount;
    if (cleared && l.bank >= from && l.bank <= to) s4 += l.amount;
    if (booked && l.book >= from && l.book <= to) s5 += l.amount;
  }
  Balances b;
  b.bank_opening = opening - s1 + s2;
  b.ledger_opening = opening + s3;
  b.bank = b.bank_opening + s4;
  b.ledger = b.ledger_opening + s5;
  return b;
}

bool line_listed(Date book, Date bank, Date from, Date to) {
  // Empty dates are the smallest dates, so "before" takes them in.
  if (!book.empty() && book >= from && book <= to) return true;
  if (!bank.empty() && bank >= from && bank <= to) return true;
  if (book < from && (bank > to || bank.empty())) return true;
  // Cleared before the period: a line the bank has not cleared is not one.
  if (!bank.empty() && bank < from && (book > to || book.empty())) return true;
  return false;
}

Contribution line_contribution(double signed_amount, Date book, Date bank, Date year_start) {
  Contribution c;
  const bool in_year = !book.empty() && book >= year_start;
  if (in_year) c.books = signed_amount;
  if (in_year && !bank.empty()) c.bank = signed_amount;
  return c;
}

std::string written_voucher_number(std::string_view number, Date book, Date year_start) {
  const std::string n = padded(number, 6);
  if (book.empty() || book < year_start) return " " + n.substr(1);
  return n;
}

std::string next_own_number(std::string_view last) {
  const long n = std::atol(util::trim(last).c_str());
  const std::string t = std::to_string(n + 1);
  return std::string(t.size() < 6 ? 6 - t.size() : 0, '0') + t;
}

Statement reconciliation_statement(std::span<const BankLine> lines, double opening, Date from, Date to,
                                   Date year_start) {
  Statement s;
  s.book_balance = opening;
  // Cleared means cleared in this year's reconciliation up to the period's
  // end, on the window's own bounds.
  const Date cleared_from = from < year_start ? from : year_start;
  auto cleared = [&](const BankLine& l) { return !l.bank.empty() && l.bank >= cleared_from && l.bank <= to; };
  auto bank_side = [&](const BankLine& l) {
    if (!cleared(l)) return;
    (l.amount < 0 ? s.credits : s.charges).push_back({l.narration, l.amount});
  };
  for (const BankLine& l : lines) {
    if (l.book.empty() || l.book > to) {
      bank_side(l);
      continue;
    }
    if (l.book >= year_start) s.book_balance += l.amount;
    if (cleared(l)) continue;
    if (l.amount < 0) s.deposits.push_back({l.narration, l.amount});
    if (l.amount > 0) s.cheques.push_back({l.narration, l.amount});
  }
  const bool debit = s.book_balance < 0;
  s.first_prefix = debit ? "Less :" : "Add :";
  s.second_prefix = debit ? "Add  :" : "Less  :";
  double running = s.book_balance;
  for (const auto* list : {&s.deposits, &s.cheques})
    for (const StatementItem& i : *list) running -= i.amount;
  for (const auto* list : {&s.charges, &s.credits})
    for (const StatementItem& i : *list) running += i.amount;
  s.bank_balance = running;
  return s;
}

std::string bank_line_fault(const BankLineEntry& e) {
  if (util::trim(e.series).empty()) return "Blank Voucher Series";
  if (util::trim(e.number).empty() || !e.number_ok) return "Blank or Invalid Voucher No.";
  if (!is_bank_own_series(e.series) && e.book.empty()) return "Blank Voucher Date";
  if (e.amount <= 0) return "Blank Amount";
  if (e.book.empty() && e.bank.empty()) return "Both Voucher Date can not be Blank";
  return {};
}

bool may_change_bank_lines() { return !settings::global_logic("REPORTSONLY"); }

SyncOutcome update_bank_ledger(data::DBFSERVER& bledger, std::string_view account, Date from, Date to,
                               Date books_start) {
  SyncOutcome out;
  if (!bledger.USED() || bledger.READONLY()) {
    out.failure = "The bank ledger (BLEDGER) is not open for writing.";
    return out;
  }
  data::accounting::OrderKept order(bledger);
  util::NotificationPause quiet(bledger);
  data::OpenedTable<data::accounting::GRLEDGER> ledger(
      {.access = data::Access::ReadOnly, .order = Usual("GL_AC"), .quiet = true});
  if (!ledger) {
    out.failure = "The ledger (GRLEDGER) could not be opened" +
                  (ledger.failure().empty() ? std::string(".") : ": " + ledger.failure());
    return out;
  }
  const std::string code = padded(account, kAccountWidth);

  // Pass 1: the period's ledger lines into the bank ledger.
  bledger.SETORDER(Usual("BGL_SR"));
  ledger->SEEK(Usual(code + from.dtos()), Usual(true));
  for (; !ledger->EOF_() && same_account(*ledger, code) && date_at(*ledger, "GLDATE") <= to; ledger->SKIP(1)) {
    const std::string key = line_key(*ledger);
    const bool known = bledger.SEEK(Usual(key)) && line_key(bledger) == key;
    if (known) {
      if (!bledger.RECLOCK(Usual(1L))) {
        out.held.push_back(shown_key(key));
        continue;
      }
    } else {
      if (!bledger.APPEND()) {
        out.held.push_back(shown_key(key));
        continue;
      }
      bledger.FIELDPUT(Usual("GLVTSERIES"), ledger->FIELDGET(Usual("GLVTSERIES")));
      bledger.FIELDPUT(Usual("GLVHNO"), ledger->FIELDGET(Usual("GLVHNO")));
      bledger.FIELDPUT(Usual("GLISNO"), ledger->FIELDGET(Usual("GLISNO")));
    }
    for (const char* f : {"GLDATE", "GLACISNO", "GLAMOUNT", "GLREFVNO", "GLLINK", "GLLINKED", "GLDUEDATE", "GLEXPORTED"})
      bledger.FIELDPUT(Usual(f), ledger->FIELDGET(Usual(f)));
    bledger.FIELDPUT(Usual("GLPART"), Usual(padded(ledger->GLNARRATION(), 80)));
    if (!bledger.COMMITANDUNLOCK()) {
      out.held.push_back(shown_key(key));
      continue;
    }
    ++(known ? out.refreshed : out.added);
  }

  // Pass 2: every line of the account whose voucher line is gone.
  ledger->SETORDER(Usual("GL_SR"));
  bledger.SETORDER(Usual("BGL_AC"));
  std::vector<std::int64_t> gone;
  bledger.SEEK(Usual(code), Usual(true));
  for (; !bledger.EOF_() && same_account(bledger, code); bledger.SKIP(1)) {
    if (is_bank_own_series(text_at(bledger, "GLVTSERIES"))) continue;
    const Date d = date_at(bledger, "GLDATE");
    if (d.empty() || d < books_start) continue;
    const std::string key = line_key(bledger);
    if (ledger->SEEK(Usual(key)) && line_key(*ledger) == key && same_account(*ledger, code)) continue;
    gone.push_back(bledger.RECNO());
  }
  // Deleted after the scan, so the scan never skips a line.
  for (std::int64_t recno : gone) {
    bledger.GOTO(recno);
    const std::string key = line_key(bledger);
    if (!bledger.RECLOCK(Usual(1L))) {
      out.held.push_back(shown_key(key));
      continue;
    }
    const bool deleted = bledger.DELETE_();
    bledger.COMMITANDUNLOCK();
    if (deleted)
      ++out.removed;
    else
      out.held.push_back(shown_key(key));
  }
  return out;
}

}  // namespace quim::accounting::bank
