#include "platform/dbf/key_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/runtime/date.h"

namespace quim::dbf {

namespace {

// A small reader of the texts handled here: names, whole numbers, "(", ")",
// "," and "+", blanks between them.
class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}
  void blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool at_end() {
    blanks();
    return i_ == s_.size();
  }
  bool punct(char c) {
    blanks();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  std::string name() {
    blanks();
    std::size_t b = i_;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (i_ < s_.size() && alpha(s_[i_]))
      while (i_ < s_.size() && (alpha(s_[i_]) || digit(s_[i_]))) ++i_;
    std::string n(s_.substr(b, i_ - b));
    for (char& c : n)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return n;
  }
  std::optional<long> whole_number() {
    blanks();
    std::size_t b = i_;
    long v = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9' && i_ - b < 6) v = v * 10 + (s_[i_++] - '0');
    if (i_ == b || (i_ < s_.size() && (s_[i_] == '.' || (s_[i_] >= '0' && s_[i_] <= '9')))) return std::nullopt;
    return v;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

const FieldDesc* find_field(const std::vector<FieldDesc>& fields, const std::string& upper_name) {
  if (upper_name.empty()) return nullptr;
  for (const FieldDesc& f : fields) {
    if (f.name.size() != upper_name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < f.name.size() && same; ++i) {
      char c = f.name[i];
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      same = c == upper_name[i];
    }
    if (same) return &f;
  }
  return nullptr;
}

// A character field, or LEFT() of one: its place and the bytes it gives.
std::optional<std::pair<std::size_t, std::size_t>> char_part(Lexer& lx, const std::vector<FieldDesc>& fields) {
  std::string n = lx.name();
  if (n == "LEFT" && lx.punct('(')) {
    const FieldDesc* f = find_field(fields, lx.name());
    if (!f || f->type != 'C' || !lx.punct(',')) return std::nullopt;
    auto count = lx.whole_number();
    if (!count || !lx.punct(')')) return std::nullopt;
    return std::pair{std::size_t(f->offset), std::min<std::size_t>(std::size_t(*count), std::size_t(f->length))};
  }
  const FieldDesc* f = find_field(fields, n);
  if (!f || f->type != 'C' || lx.punct('(')) return std::nullopt;
  return std::pair{std::size_t(f->offset), std::size_t(f->length)};
}

bool valid_ymd(const char* p) {
  for (int i = 0; i < 8; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
  const int m = (p[4] - '0') * 10 + (p[5] - '0');
  const int d = (p[6] - '0') * 10 + (p[7] - '0');
  return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= rt::Date::days_in_month(y, m);
}

}  // namespace

std::optional<KeyWriter> KeyWriter::compile(std::string_view text, const std::vector<FieldDesc>& fields) {
  KeyWriter w;
  Lexer lx(text);
  do {
    Lexer save = lx;
    std::string n = lx.name();
    if (n == "UPPER" && lx.punct('(')) {
      auto part = char_part(lx, fields);
      if (!part || !lx.punct(')')) return std::nullopt;
      w.steps_.push_back({Op::Upper, part->first, part->second});
    } else if (n == "DTOS" && lx.punct('(')) {
      const FieldDesc* f = find_field(fields, lx.name());
      if (!f || f->type != 'D' || f->length != 8 || !lx.punct(')')) return std::nullopt;
      w.steps_.push_back({Op::Dtos, std::size_t(f->offset), 8});
    } else {
      lx = save;
      auto part = char_part(lx, fields);
      if (!part) return std::nullopt;
      w.steps_.push_back({Op::Copy, part->first, part->second});
    }
    w.length_ += w.steps_.back().length;
  } while (lx.punct('+'));
  if (!lx.at_end() || w.length_ == 0) return std::nullopt;
  std::erase_if(w.steps_, [](const Step& s) { return s.length == 0; });
  return w;
}

void KeyWriter::write(const char* record, char* out) const {
  for (const Step& s : steps_) {
    const char* from = record + s.offset;
    switch (s.op) {
      case Op::Copy:
        std::memcpy(out, from, s.length);
        break;
      case Op::Upper: {
        // Eight bytes at a time: the bytes 'a'..'z' lose their 0x20 bit,
        // every other byte (those above 0x7F included) stays.
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        std::size_t i = 0;
        for (; i + 8 <= s.length; i += 8) {
          std::uint64_t x;
          std::memcpy(&x, from + i, 8);
          const std::uint64_t low = x & (0x7F * kOnes);
          const std::uint64_t from_a = low + (0x80 - 'a') * kOnes;
          const std::uint64_t past_z = low + (0x80 - 'z' - 1) * kOnes;
          const std::uint64_t lower = from_a & ~past_z & ~x & (0x80 * kOnes);
          x ^= lower >> 2;
          std::memcpy(out + i, &x, 8);
        }
        for (; i < s.length; ++i) {
          const char c = from[i];
          out[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
        break;
      }
      case Op::Dtos:
        // The stored digits when they make a date, blanks (the empty date)
        // otherwise, as reading the field and DTOS() give.
        if (valid_ymd(from))
          std::memcpy(out, from, 8);
        else
          std::memset(out, ' ', 8);
        break;
    }
    out += s.length;
  }
}

}  // namespace quim::dbf
