#include "util/words.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::util {

namespace {

constexpr std::array<const char*, 20> kUnits = {
    "",        "One",     "Two",       "Three",    "Four",     "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<const char*, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// The largest amount written: beyond this a double no longer holds paise.
constexpr double kLargest = 1e13;

std::string words_0_99(std::int64_t n) {
  if (n <= 0) return {};
  if (n < 20) return std::string(" ") + kUnits[static_cast<std::size_t>(n)];
  std::string r = std::string(" ") + kTens[static_cast<std::size_t>(n / 10)];
  auto u = static_cast<std::size_t>(MODULO(static_cast<double>(n), 10));
  if (u != 0) r += std::string(" ") + kUnits[u];
  return r;
}

std::string with_group(const std::string& words, const char* group) {
  return words.empty() ? words : words + group;
}

// The rupee words of a whole number of rupees.
std::string rupee_words(std::int64_t n) {
  std::int64_t crore = n / 10000000;
  std::int64_t rest = n % 10000000;
  std::string r;
  r += with_group(crore <= 99 ? words_0_99(crore) : rupee_words(crore), " Crore");
  r += with_group(words_0_99(rest / 100000), " Lakh");
  r += with_group(words_0_99(rest / 1000 % 100), " Thousand");
  r += with_group(words_0_99(rest / 100 % 10), " Hundred");
  r += words_0_99(rest % 100);
  return r;
}

}  // namespace

std::string NTOW(int number) {
  if (number < 0 || number > 99)
    rt::arg_error("NTOW", 1, rt::Usual(number), rt::Type::Long, "Number out of range 0 to 99");
  return words_0_99(number);
}

std::string AMTW(double amount, bool rupees) {
  if (!std::isfinite(amount) || std::fabs(amount) >= kLargest)
    rt::arg_error("AMTW", 1, rt::Usual(amount), rt::Type::Float, "Amount too large to write in words");
  const std::int64_t paise_total = money::paise(std::fabs(amount));
  std::string rupee = rupee_words(paise_total / 100);
  std::string paise = words_0_99(paise_total % 100);

  std::string r;
  if (amount < 0 && paise_total > 0) r = "(-)";  // not for an amount that rounds to nil
  r += rupee;
  if (rupees && !rupee.empty()) r += " Rupees";
  if (!paise.empty()) r += " and Paise" + paise;
  return r;
}

std::string AMTW(const rt::Usual& amount, bool rupees) {
  if (amount.is_string()) return AMTW(read_number(trim(amount.as_string())), rupees);
  if (amount.is_number()) return AMTW(amount.as_double(), rupees);
  rt::arg_error("AMTW", 1, amount, rt::Type::Float);
}

void register_words_functions() {
  using Args = std::span<rt::Usual>;
  rt::register_function("AMTW", 1, 2, [](Args a) -> rt::Usual {
    const rt::Usual& flag = rt::arg(a, 1);
    return AMTW(rt::arg(a, 0), flag.is_nil() ? false : flag.as_logic());
  });
  rt::register_function("NTOW", 1, 1, [](Args a) -> rt::Usual {
    std::int64_t n = rt::arg(a, 0).as_long();
    return NTOW(n < 0 ? -1 : n > 99 ? 100 : static_cast<int>(n));
  });
}

}  // namespace quim::util
