#include "accounting/interest.h"

#include "accounting/postingtools.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "util/money.h"

namespace quim::accounting {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

int month_length(int month, int year) {
  switch (month) {
    case 2: return year % 4 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

}  // namespace

long MDAYS(Date later, Date earlier) {
  int y1 = later.year(), m1 = later.month(), d1 = later.day();
  const int y2 = earlier.year(), m2 = earlier.month(), d2 = earlier.day();
  if (d1 < d2) {
    m1 -= 1;
    d1 += month_length(m2, y2);
  }
  if (m1 < m2) {
    m1 += 12;
    y1 -= 1;
  }
  return ((y1 - y2) * 12L + (m1 - m2)) * 30L + d1 - d2;
}

double INTERESTAMT(data::accounting::GRLEDGER& g, std::string_view account, Date from, Date to, double& balance,
                   std::string_view basis, double rate) {
  const std::string code = padded(account, 7);
  const bool annual = basis == "A";
  g.SETORDER(Usual("GL_AC"));
  g.SEEK(Usual(code), Usual(true));
  auto belongs = [&] { return !g.EOF_() && padded(text_at(g, "GLACISNO"), 7) == code; };
  const Usual s = data::global_setting(Symbol("SDATE"));
  const Date start = s.is_date() ? s.as_date() : Date();
  if (belongs() && text_at(g, "GLVHNO").substr(0, 1) == " " && padded(text_at(g, "GLVTSERIES"), 3) != "CB " &&
      date_at(g, "GLDATE") < start)
    balance = 0;  // the opening bills stand in for the opening balance
  std::vector<std::pair<Date, double>> entries;
  while (belongs() && date_at(g, "GLDATE") < from) {
    balance += number_at(g, "GLAMOUNT");
    g.SKIP(1);
  }
  if (money::significant(balance)) entries.emplace_back(from - 1, balance);
  for (; belongs() && !(date_at(g, "GLDATE") > to); g.SKIP(1)) {
    const Date due = date_at(g, "GLDUEDATE");
    if (!due.empty() && due > to) continue;
    entries.emplace_back(due.empty() ? date_at(g, "GLDATE") : due, number_at(g, "GLAMOUNT"));
  }
  // Each amount bears interest from its value date to the next one's: in
  // value-date order, so that no period counts backwards.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  balance = 0;
  double products = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Date next = i + 1 < entries.size() ? entries[i + 1].first : to;
    const double days = annual ? static_cast<double>(next - entries[i].first) : MDAYS(next, entries[i].first);
    balance += entries[i].second;
    products += money::round(balance * days / (annual ? 1 : 30), 0);
  }
  return money::round(products / (annual ? 365 : 1) * rate / 100, 2);
}

namespace {

using data::inventory::number_of;
using data::inventory::text_of;

Usual fn_mdays(std::span<Usual> a) {
  return Usual(MDAYS(data::accounting::date_of(rt::arg(a, 0)), data::accounting::date_of(rt::arg(a, 1))));
}

Usual fn_interestamt(std::span<Usual> a) {
  const Usual& t = rt::arg(a, 0);
  auto* g = t.is_object() ? dynamic_cast<data::accounting::GRLEDGER*>(t.as_object().get()) : nullptr;
  if (!g) return Usual(0.0);
  double balance = number_of(rt::arg(a, 4));
  const double interest = INTERESTAMT(*g, text_of(rt::arg(a, 1)), data::accounting::date_of(rt::arg(a, 2)),
                                      data::accounting::date_of(rt::arg(a, 3)), balance, text_of(rt::arg(a, 5)),
                                      number_of(rt::arg(a, 6)));
  if (a.size() > 4) a[4] = Usual(balance);
  return Usual(interest);
}

}  // namespace

void register_interest_functions() {
  rt::register_function("MDAYS", 2, 2, fn_mdays);
  rt::register_function("INTERESTAMT", 7, 7, fn_interestamt);
}

}  // namespace quim::accounting
