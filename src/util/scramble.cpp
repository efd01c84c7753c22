#include "util/scramble.h"

#include "platform/runtime/functions.h"

namespace quim::util {

namespace {

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string ENCRYPT(std::string_view text, std::string_view /*key*/) {
  std::string out(text);
  if (blank(text)) return out;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x80u);
  return out;
}

std::string ENCRYPT2(std::string_view text, bool scramble) {
  std::string out(text);
  if (blank(text)) return out;
  std::size_t b = text.find_first_not_of(' ');
  std::size_t e = text.find_last_not_of(' ');
  const unsigned len = static_cast<unsigned>(e - b + 1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned c = static_cast<unsigned char>(out[i]);
    unsigned pos = static_cast<unsigned>(i + 1);
    // Unsigned arithmetic modulo 256 throughout.
    unsigned n = scramble ? c + pos - len + 128u : c - pos + len - 128u;
    out[i] = static_cast<char>(static_cast<unsigned char>(n & 0xFFu));
  }
  return out;
}

void register_scramble_functions() {
  rt::register_function("ENCRYPT", 1, 2, [](std::span<rt::Usual> a) -> rt::Usual {
    return ENCRYPT(rt::arg(a, 0).as_string());
  });
}

}  // namespace quim::util
