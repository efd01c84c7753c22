#include "util/money.h"

namespace quim::money {

std::int64_t paise(double v) { return std::llround(round2(v) * 100.0); }

double sum2(std::span<const double> amounts) {
  std::int64_t total = 0;
  for (double a : amounts) total += paise(a);
  return of_paise(total);
}

}  // namespace quim::money
