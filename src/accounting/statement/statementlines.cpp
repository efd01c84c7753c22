#include "accounting/statement/statementlines.h"

#include <cmath>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/symbol.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::statement {

using data::accounting::date_at;
using data::accounting::GRLEDGER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

namespace {

bool keep_going(const StatementWalk& w) { return !w.go_on || w.go_on(); }

StatementLine brought_forward(const StatementWalk& w, double balance) {
  StatementLine l;
  l.kind = StatementLine::Kind::BroughtForward;
  l.date = w.from;
  l.voucher = std::string(11, ' ');
  l.prefix = balance < 0 ? "To" : "By";
  l.particulars = "Balance b/f";
  l.debit = util::ABSIFNEGATIVE(balance);
  l.credit = util::ABSIFPOSITIVE(balance);
  l.balance = balance;
  return l;
}

// The ledger on the account's first line dated on or after the day.
void seek_from(GRLEDGER& ledger, const std::string& account, Date day) {
  ledger.SEEK(Usual(account + day.dtos()), Usual(true));
}

bool on_account(GRLEDGER& ledger, const std::string& account, Date last) {
  return !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == account && date_at(ledger, "GLDATE") <= last;
}

}  // namespace

bool statement_takes(std::string_view series, std::string_view number, std::string_view selection) {
  const bool selected = !util::trim(selection).empty();
  if (selected && !data::accounting::series_listed(util::trim(series), selection)) return false;
  const bool blank_number = number.empty() || static_cast<unsigned char>(number[0]) <= ' ';
  if (blank_number) return !selected && padded(series, 3) == "CB ";
  return true;
}

double statement_opening(GRLEDGER& ledger, std::string_view account, double stored_opening, Date from,
                         std::string_view selection) {
  ledger.SETORDER(Usual("GL_AC"));
  const bool selected = !util::trim(selection).empty();
  return (selected ? 0.0 : stored_opening) + ledger.GETREPBAL(padded(account, 7), from - 1, selection);
}

std::vector<std::pair<Date, Date>> statement_months(Date from, Date to) {
  std::vector<std::pair<Date, Date>> months;
  if (from.empty() || to.empty()) return months;
  for (Date first = from; first <= to;) {
    Date last = util::LASTDAYOFMONTH(first);
    months.emplace_back(first, last < to ? last : to);
    first = last + 1;
  }
  return months;
}

std::string month_name(Date date) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  if (date.empty() || date.month() < 1 || date.month() > 12) return {};
  return names[date.month() - 1];
}

Statement detailed_statement(GRLEDGER& ledger, const StatementWalk& w) {
  Statement s;
  const std::string account = padded(w.account, 7);
  double b = w.opening;
  s.opening = b;
  seek_from(ledger, account, w.from);
  s.has_entries = on_account(ledger, account, w.to);
  if (money::significant(b)) s.lines.push_back(brought_forward(w, b));
  while (on_account(ledger, account, w.to) && keep_going(w)) {
    const std::string series = text_at(ledger, "GLVTSERIES");
    const std::string number = text_at(ledger, "GLVHNO");
    const double amount = number_at(ledger, "GLAMOUNT");
    if (statement_takes(series, number, w.series) && money::significant(amount)) {
      b += amount;
      StatementLine l;
      l.date = date_at(ledger, "GLDATE");
      l.voucher = ledger.VOUCHERNUMBERTOPRINT();
      l.prefix = amount < 0 ? "To" : "By";
      l.particulars = util::trim(ledger.GLNARRATION());
      if (w.adjustment) l.particulars += w.adjustment(series, number);
      l.debit = util::ABSIFNEGATIVE(amount);
      l.credit = util::ABSIFPOSITIVE(amount);
      l.balance = b;
      l.series = series;
      l.number = number;
      l.item = text_at(ledger, "GLISNO");
      s.lines.push_back(std::move(l));
    }
    ledger.SKIP(1);
  }
  s.closing = b;
  return s;
}

Statement monthly_statement(GRLEDGER& ledger, const StatementWalk& w) {
  Statement s;
  const std::string account = padded(w.account, 7);
  double b = w.opening;
  s.opening = b;
  if (money::significant(b)) s.lines.push_back(brought_forward(w, b));
  for (const auto& [first, last] : statement_months(w.from, w.to)) {
    if (!keep_going(w)) break;
    seek_from(ledger, account, first);
    const bool moved = on_account(ledger, account, last);
    s.has_entries = s.has_entries || moved;
    if (!moved && b == 0) continue;
    double debits = 0, credits = 0;
    while (on_account(ledger, account, last) && keep_going(w)) {
      if (statement_takes(text_at(ledger, "GLVTSERIES"), text_at(ledger, "GLVHNO"), w.series)) {
        const double amount = number_at(ledger, "GLAMOUNT");
        b += amount;
        // Split by sign: a small credit is still a credit.
        if (amount < 0)
          debits += amount;
        else
          credits += amount;
      }
      ledger.SKIP(1);
    }
    if (debits == 0 && credits == 0) continue;
    StatementLine l;
    l.kind = StatementLine::Kind::Month;
    l.particulars = month_name(first);
    l.debit = util::ABSIFNEGATIVE(debits);
    l.credit = util::ABSIFPOSITIVE(credits);
    l.balance = b;
    l.month_start = first;
    l.month_account = account;
    s.lines.push_back(std::move(l));
  }
  s.closing = b;
  return s;
}

std::string statement_account_code(data::DBFSERVER& accounts, std::string_view returned, std::string_view name) {
  data::accounting::OrderKept kept(accounts);
  const std::string code = util::trim(returned);
  if (!code.empty()) {
    accounts.SETORDER(Usual("AC_SR"));
    if (accounts.SEEK(Usual(padded(code, 7))) && !accounts.EOF_()) return util::trim(text_at(accounts, "ACISNO"));
  }
  const std::string upper = rt::upper_ascii(util::trim(name));
  if (upper.empty()) return {};
  accounts.SETORDER(Usual("AC_NM"));
  if (accounts.SEEK(Usual(upper)) && !accounts.EOF_() && rt::upper_ascii(util::trim(text_at(accounts, "ACNAME"))) == upper)
    return util::trim(text_at(accounts, "ACISNO"));
  return {};
}

std::string closing_text(Date to, double balance) {
  return "Balance as on " + util::DTWORDS(to) + " : " + util::ACTTRANS(balance, "999999999.99");
}

std::vector<std::string> wrapped_lines(std::string_view text, int width) {
  std::vector<std::string> out;
  const std::string t = util::rtrim(std::string(text));
  if (t.empty()) return out;
  for (int n = 1; n <= static_cast<int>(t.size()) + 1; ++n) {
    const std::string line = util::NMEMOLINE(t, width, n);
    if (line.empty()) break;
    out.push_back(util::rtrim(line));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace quim::accounting::statement
