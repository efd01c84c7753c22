#include "util/ean13.h"

#include <array>

#include "platform/runtime/functions.h"
#include "util/strings.h"

namespace quim::util {

namespace {

// Left-half character sets by first digit (the right half is always set C).
constexpr std::array<std::string_view, 10> kPatterns = {
    "AAAAAACCCCCC", "AABABBCCCCCC", "AABBABCCCCCC", "AABBBACCCCCC", "ABAABBCCCCCC",
    "ABBAABCCCCCC", "ABBBAACCCCCC", "ABABABCCCCCC", "ABABBACCCCCC", "ABBABACCCCCC"};

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A character moved from the digits to a set of the font (byte arithmetic).
char shifted(char c, int base) {
  return static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(c) - '0' + base));
}

}  // namespace

int ean13_check_digit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (std::size_t i = digits.size(); i-- > 0;) {
    sum += digit_value(digits[i]) * weight;
    weight = weight == 3 ? 1 : 3;
  }
  int r = sum % 10;
  return r == 0 ? 0 : 10 - r;
}

std::string EAN13(std::string_view number) {
  std::string text = trim(number);
  if (text.size() > 12) text.resize(12);
  if (text.empty()) return {};

  std::string_view pattern = kPatterns[static_cast<std::size_t>(digit_value(text[0]))];
  std::string to_encode = text.substr(1);
  to_encode.push_back(static_cast<char>('0' + ean13_check_digit(text)));

  std::string out;
  out.push_back(shifted(text[0], 33));
  for (std::size_t i = 0; i < to_encode.size(); ++i) {
    char c = to_encode[i];
    switch (pattern[i]) {
      case 'A': out.push_back(shifted(c, 65)); break;
      case 'B': out.push_back(shifted(c, 81)); break;
      default: out.push_back(c); break;
    }
    if (i + 1 == 6) out.push_back('|');
    if (i + 1 == 12) out.push_back(']');
  }
  return out;
}

void register_ean13_functions() {
  rt::register_function("EAN13", 1, 1, [](std::span<rt::Usual> a) -> rt::Usual {
    const rt::Usual& v = rt::arg(a, 0);
    return EAN13(v.is_nil() ? std::string() : v.str());
  });
}

}  // namespace quim::util
