// Money: how amounts are rounded, compared and summed. Every file that
// rounds an amount or asks whether one is nothing comes here.
//
// The rule. An amount is held in a double, and a double stands for the
// decimal of 15 significant digits nearest it: a product or a sum of stored
// 2- and 3-decimal numbers is that decimal to within a few units in its last
// place (19 x 353.90 less 5% is 6387.8949999999995 as a double and stands
// for 6387.895). Rounding takes that decimal half away from zero to the
// places asked for: 6387.895 -> 6387.90, 1.005 -> 1.01, -1.005 -> -1.01,
// 2.675 -> 2.68. It is the run time's ROUND (rt::round_half_away), so stored
// expressions, table fields and this module round alike.
//
// One tolerance: EPSILON of the global constants, 0.01, one paisa. An
// amount whose size is below it counts as nothing; two amounts are the same
// when their difference counts as nothing. The comparison is on the
// decimals: a difference the doubles leave a hair below 0.01 (0.03 - 0.02
// is 0.009999999999999998) is a paisa and counts, while 0.005 does not.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "platform/runtime/usual.h"

namespace quim::money {

// EPSILON: the smallest amount, or difference of two amounts, that counts.
inline constexpr double kTolerance = 0.01;

// The amount rounded half away from zero to dec places on the decimal it
// stands for (the rule above).
inline double round(double v, int dec) { return rt::round_half_away(v, dec); }
// To paise: round(v, 2), with its common case spelled out so that the
// dozens of sums on every invoice line stay inline. Away from a tie the
// nearest whole number of paise is the answer; ties, values near one (where
// the decimal the double stands for decides), huge and non-finite values go
// to the run time; zero is a plain zero.
[[gnu::always_inline]] inline double round2(double v) {
  if (v == 0) return 0.0;
  const double x = std::fabs(v) * 100.0;
  if (x < 1125899906842624.0) {  // 2^50
    // The nearest whole number of paise, by adding and taking away 1.5 * 2^52.
    constexpr double kShift = 6755399441055744.0;
    const double whole = (x + kShift) - kShift;
    const double d = x - whole;
    if (0.5 - std::fabs(d) > x * 1e-14 && whole != 0) return std::copysign(whole / 100.0, v);
  }
  return rt::detail::round_half_away_any(v, 2);
}

// X += v on a total kept in paise: X := round2(X + v).
inline void add(double& total, double v) { total = round2(total + v); }

// The whole number of paise the amount comes to (rounded as above).
std::int64_t paise(double v);
// The amount of a whole number of paise.
inline double of_paise(std::int64_t p) { return static_cast<double>(p) / 100.0; }
// The sum of the amounts, each taken at its paise: exact whatever their
// number (an integer sum of paise).
double sum2(std::span<const double> amounts);

// Whether the amount counts as nothing: its size below the tolerance. The
// doubles' error (a few units in the last place of the amounts a difference
// came from) does not make a paisa nothing.
inline bool is_zero(double v) { return std::fabs(v) < kTolerance - 1e-9; }
inline bool significant(double v) { return !is_zero(v); }
// Two amounts are the same when they differ by less than the tolerance.
inline bool same(double a, double b) {
  return std::fabs(a - b) < kTolerance - 1e-9 - 4e-16 * std::fmax(std::fabs(a), std::fabs(b));
}
inline bool differ(double a, double b) { return !same(a, b); }
// a < b by at least the tolerance, and the others in that sense.
inline bool less(double a, double b) { return a < b && differ(a, b); }
inline bool greater(double a, double b) { return less(b, a); }
inline bool at_least(double a, double b) { return !less(a, b); }
inline bool at_most(double a, double b) { return !greater(a, b); }

}  // namespace quim::money
