#include "accounting/summaries/figures.h"

#include <cctype>

#include "accounting/statement/statementlines.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "util/strings.h"

namespace quim::accounting::summaries {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

PeriodSums period_sums(data::accounting::GRLEDGER& ledger, std::string_view code, double stored_opening, Date from,
                       Date upto) {
  PeriodSums s;
  data::accounting::OrderKept kept(ledger);
  ledger.SETORDER(Usual("GL_AC"));
  const std::string a = padded(code, 7);
  s.opening = stored_opening + ledger.GETREPBAL(a, from - 1);
  ledger.SEEK(Usual(a + from.dtos()), Usual(true));
  while (!ledger.EOF_() && padded(text_at(ledger, "GLACISNO"), 7) == a && date_at(ledger, "GLDATE") <= upto) {
    // An opening bill repeats a part of the stored opening balance: the
    // period counts the lines the report balance before it counts.
    if (statement::statement_takes(text_at(ledger, "GLVTSERIES"), text_at(ledger, "GLVHNO"), {})) {
      const double amount = number_at(ledger, "GLAMOUNT");
      (amount < kDebitBelow ? s.debit : s.credit) += amount;
    }
    ledger.SKIP(1);
  }
  return s;
}

std::string three_digits(long number) {
  std::string t = std::to_string(number);
  return t.size() < 3 ? std::string(3 - t.size(), '0') + t : t;
}

std::string month_full_name(int month) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return month >= 1 && month <= 12 ? names[month - 1] : std::string();
}

std::vector<FinancialMonth> financial_months(Date start_fy) {
  std::vector<FinancialMonth> out;
  if (start_fy.empty()) return out;
  int month = start_fy.month(), year = start_fy.year();
  for (int i = 0; i < 12; ++i) {
    FinancialMonth m;
    m.month = month;
    m.year = year;
    m.first = Date::from_ymd(year, month, 1);
    m.last = Date::from_ymd(year, month, Date::days_in_month(year, month));
    std::string abbrev = month_full_name(month).substr(0, 3);
    for (char& c : abbrev) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m.label = abbrev + " " + std::to_string(year);
    out.push_back(std::move(m));
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return out;
}

bool balance_admitted(double balance, std::string_view filter) {
  const std::string f = util::trim(std::string(filter));
  const bool debit = f.empty() || f == "B" || f == "D";
  const bool credit = f.empty() || f == "B" || f == "C";
  return (balance < 0 && debit) || (balance > 0 && credit);
}

}  // namespace quim::accounting::summaries
