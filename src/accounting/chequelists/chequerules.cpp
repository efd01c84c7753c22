#include "accounting/chequelists/chequerules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::chequelists {

double cheque_number_value(std::string_view reference) {
  const std::string t = util::trim(reference);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
    while (i < t.size() && t[i] == ' ') ++i;
  }
  std::string digits;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) digits += t[i];
  if (i < t.size() && t[i] == '.') {
    digits += '.';
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) digits += t[i];
  }
  if (digits.empty() || digits == ".") return 0;
  const double v = std::strtod(digits.c_str(), nullptr);
  return negative ? -v : v;
}

std::string cheque_reference(std::string_view reference) {
  return cheque_number_value(reference) != 0 ? util::trim(reference) : std::string();
}

std::vector<ChequeGap> missing_cheque_gaps(std::vector<double> used, long long first, long long last) {
  std::vector<ChequeGap> out;
  if (first > last) return out;
  std::vector<long long> taken;
  taken.reserve(used.size() + 1);
  for (double v : used)
    if (std::floor(v) == v && v >= static_cast<double>(first) && v <= static_cast<double>(last))
      taken.push_back(static_cast<long long>(v));
  // 0 ends a run as a used number does.
  if (first <= 0 && 0 <= last) taken.push_back(0);
  std::sort(taken.begin(), taken.end());
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  long long next = first;  // the lowest number not yet accounted for
  for (long long n : taken) {
    if (n > next) out.push_back({next, n - 1});
    next = n + 1;
  }
  if (next <= last) out.push_back({next, last});
  return out;
}

std::string gap_text(const ChequeGap& gap) {
  auto padded = [](long long n) {
    std::string s = std::to_string(n);
    if (s.size() < 10) s.resize(10, ' ');
    return s;
  };
  std::string t = padded(gap.first);
  if (gap.last != gap.first) t += " To " + padded(gap.last);
  return t;
}

bool marks_dishonoured(std::string_view narration_line) {
  return rt::upper_ascii(std::string(narration_line)).find("CHEQUE DISHONORED") != std::string::npos;
}

bool pdc_in_period(rt::Date entry_date, rt::Date cheque_date, bool by_entry_date, rt::Date from, rt::Date upto) {
  if (upto.empty()) return true;
  const rt::Date d = by_entry_date ? entry_date : cheque_date;
  return !(d < from) && !(upto < d);
}

}  // namespace quim::accounting::chequelists
