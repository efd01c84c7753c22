#include "accounting/interest/interestlines.h"

#include <cctype>
#include <cmath>

#include "accounting/interest.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::interest {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;

namespace {

bool annual(std::string_view basis) { return basis == "A"; }

// An opening bill brought forward: a voucher number that begins with a
// blank, not a cash-book line, dated before the books' start.
bool opening_bill(const Posting& p, Date books_start) {
  return !p.voucher.empty() && p.voucher[0] == ' ' && padded(p.series, 3) != "CB " && p.date < books_start;
}

}  // namespace

double opening_amount(double opening_balance, const std::vector<Posting>& postings, Date from, Date books_start) {
  double opening = opening_balance;
  if (!postings.empty() && opening_bill(postings.front(), books_start)) opening = 0;
  for (const Posting& p : postings) {
    if (!(p.date < from)) break;
    opening += p.amount;
  }
  return round2(opening);
}

std::vector<Line> build_lines(double opening_balance, const std::vector<Posting>& postings, Date from, Date upto,
                              Date books_start, double rate) {
  std::vector<Line> lines;
  const double opening = opening_amount(opening_balance, postings, from, books_start);
  if (significant(opening)) {
    Line l;
    l.date = from - 1;
    l.particulars = kOpeningParticulars;
    l.amount = opening;
    l.rate = rate;
    lines.push_back(l);
  }
  for (const Posting& p : postings) {
    if (p.date < from) continue;
    if (p.date > upto) break;
    Line l;
    l.date = p.due.empty() ? p.date : p.due;
    l.particulars = p.narration;
    l.amount = p.amount;
    l.rate = rate;
    l.series = p.series;
    l.voucher = p.voucher;
    l.reference = p.reference;
    l.posted_amount = p.amount;
    l.posted = p.date;
    lines.push_back(l);
  }
  return lines;
}

long line_days(Date date, Date next, std::string_view basis) {
  if (date.empty() || next.empty()) return 0;
  const long days = annual(basis) ? static_cast<long>(next - date) : MDAYS(next, date);
  return days < 0 ? 0 : days;
}

double line_product(double balance, long days, std::string_view basis) {
  return money::round(balance * static_cast<double>(days) / (annual(basis) ? 1.0 : 30.0), 0);
}

double line_interest(double product, double rate, std::string_view basis) {
  return round2(product / (annual(basis) ? 365.0 : 1.0) * rate / 100.0);
}

double statement_product(double balance, long days) { return balance * static_cast<double>(days); }

double statement_interest(double product, double rate, std::string_view basis) {
  return product / (annual(basis) ? 365.0 : 30.0) * rate / 100.0;
}

Totals calculate(std::vector<Line>& lines, std::string_view basis, std::string_view entry_type, Date upto) {
  Totals t;
  double running = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line& l = lines[i];
    const Date next = i + 1 < lines.size() ? lines[i + 1].date : upto;
    running = round2(running + l.amount);
    l.balance = running;
    l.days = line_days(l.date, next, basis);
    if ((entry_type == "D" && running > money::kTolerance) || (entry_type == "C" && running < money::kTolerance)) l.rate = 0;
    const double product = line_product(l.balance, l.days, basis);
    t.product += product;
    t.interest += line_interest(product, l.rate, basis);
  }
  t.interest = round2(t.interest);
  return t;
}

std::string shift_series(std::string_view entered) { return padded(rt::upper_ascii(util::rtrim(entered)), 3); }

bool shift_applies(std::string_view line_series, std::string_view entered) {
  return padded(line_series, 3) == shift_series(entered);
}

std::string shift_refusal(std::string_view series, std::string_view days) {
  if (util::trim(series).empty()) return "Empty Series";
  const std::string d = util::trim(days);
  if (d.empty()) return {};
  if (d.size() > 3) return "Invalid No. of Days";
  for (char c : d)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "Invalid No. of Days";
  return {};
}

long shift_days(std::string_view days) {
  const std::string d = util::trim(days);
  long n = 0;
  for (char c : d) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
    if (n > 999) return 999;
  }
  return n;
}

std::vector<Posting> read_postings(data::DBFSERVER& ledger, std::string_view account, Date upto) {
  std::vector<Posting> out;
  const std::string code = padded(account, 7);
  auto* general = dynamic_cast<data::accounting::GRLEDGER*>(&ledger);
  ledger.SEEK(rt::Usual(code), rt::Usual(true));
  for (; !ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == code; ledger.SKIP(1)) {
    Posting p;
    p.date = date_at(ledger, "GLDATE");
    if (p.date > upto) break;
    p.due = date_at(ledger, "GLDUEDATE");
    p.amount = number_at(ledger, "GLAMOUNT");
    p.series = text_at(ledger, "GLVTSERIES");
    p.voucher = text_at(ledger, "GLVHNO");
    p.reference = text_at(ledger, "GLREFVNO");
    p.narration = general ? general->GLNARRATION() : text_at(ledger, "GLPART");
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace quim::accounting::interest
