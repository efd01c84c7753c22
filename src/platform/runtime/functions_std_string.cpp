// Standard text functions: case, trimming, padding, parts of texts,
// searching and replacing, character codes and memo lines.
//
// Texts are bytes: positions count bytes, and case changes touch the ASCII
// letters only, so bytes 128-255 (marks, counters, OEM letters) pass through.
#include <algorithm>
#include <string>

#include "platform/runtime/functions_std_internal.h"
#include "platform/runtime/transform.h"

namespace quim::rt::stdfn {

namespace {

using Args = std::span<Usual>;

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view rtrim_view(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view ltrim_view(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  return s.substr(i);
}

Usual fn_upper(Args a) {
  std::string s(need_string(a, 0, "UPPER"));
  for (char& c : s) c = ascii_upper(c);
  return Usual(s);
}

Usual fn_lower(Args a) {
  std::string s(need_string(a, 0, "LOWER"));
  for (char& c : s) c = ascii_lower(c);
  return Usual(s);
}

Usual fn_trim(Args a) { return Usual(rtrim_view(need_string(a, 0, "TRIM"))); }
Usual fn_rtrim(Args a) { return Usual(rtrim_view(need_string(a, 0, "RTRIM"))); }
Usual fn_ltrim(Args a) { return Usual(ltrim_view(need_string(a, 0, "LTRIM"))); }
Usual fn_alltrim(Args a) { return Usual(ltrim_view(rtrim_view(need_string(a, 0, "ALLTRIM")))); }

enum class Side { Left, Right, Centre };

Usual pad(Args a, std::string_view fn, Side side) {
  std::string text = pad_text(arg(a, 0));
  std::int64_t n = need_int(a, 1, fn);
  if (n <= 0) return Usual("");
  check_length(n, fn, arg(a, 1));
  char fill = ' ';
  if (given(a, 2)) {
    std::string_view f = need_string(a, 2, fn);
    if (!f.empty()) fill = f[0];
  }
  auto width = static_cast<std::size_t>(n);
  if (text.size() >= width) return Usual(std::string_view(text).substr(0, width));
  std::size_t room = width - text.size();
  switch (side) {
    case Side::Left:
      return Usual(std::string(room, fill) + text);
    case Side::Right:
      return Usual(text + std::string(room, fill));
    case Side::Centre: {
      std::size_t left = room / 2;
      return Usual(std::string(left, fill) + text + std::string(room - left, fill));
    }
  }
  return Usual("");
}

Usual fn_padl(Args a) { return pad(a, "PADL", Side::Left); }
Usual fn_padr(Args a) { return pad(a, "PADR", Side::Right); }
Usual fn_padc(Args a) { return pad(a, "PADC", Side::Centre); }

Usual fn_left(Args a) {
  std::string_view s = need_string(a, 0, "LEFT");
  std::int64_t n = need_int(a, 1, "LEFT");
  if (n <= 0) return Usual("");
  return Usual(s.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(n, std::int64_t(s.size())))));
}

Usual fn_right(Args a) {
  std::string_view s = need_string(a, 0, "RIGHT");
  std::int64_t n = need_int(a, 1, "RIGHT");
  if (n <= 0) return Usual("");
  auto k = static_cast<std::size_t>(std::min<std::int64_t>(n, std::int64_t(s.size())));
  return Usual(s.substr(s.size() - k));
}

// SUBSTR(text, start, [count]): a start of 0 is the first byte; a negative
// start counts from the end (-1 is the last byte).
Usual fn_substr(Args a) {
  std::string_view s = need_string(a, 0, "SUBSTR");
  std::int64_t len = static_cast<std::int64_t>(s.size());
  std::int64_t from = need_int(a, 1, "SUBSTR");
  if (from < 0) {
    from += len;
    if (from < 0) from = 0;
  } else if (from > 0) {
    --from;
  }
  if (from >= len) return Usual("");
  std::int64_t count = len - from;
  if (given(a, 2)) {
    std::int64_t c = need_int(a, 2, "SUBSTR");
    if (c <= 0) return Usual("");
    count = std::min(count, c);
  }
  return Usual(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
}

Usual fn_at(Args a) {
  std::string_view what = need_string(a, 0, "AT");
  std::string_view in = need_string(a, 1, "AT");
  if (what.empty()) return Usual(0);
  std::size_t p = in.find(what);
  return Usual(p == std::string_view::npos ? 0LL : static_cast<long long>(p + 1));
}

Usual fn_rat(Args a) {
  std::string_view what = need_string(a, 0, "RAT");
  std::string_view in = need_string(a, 1, "RAT");
  if (what.empty()) return Usual(0);
  std::size_t p = in.rfind(what);
  return Usual(p == std::string_view::npos ? 0LL : static_cast<long long>(p + 1));
}

Usual fn_len(Args a) {
  const Usual& v = arg(a, 0);
  if (v.is_string()) return Usual(static_cast<long long>(v.as_string().size()));
  if (v.is_array()) return Usual(static_cast<long long>(v.as_array().size()));
  arg_error("LEN", 1, v, Type::String);
}

Usual fn_empty(Args a) { return Usual(arg(a, 0).empty()); }

Usual fn_chr(Args a) {
  std::int64_t n = need_int(a, 0, "CHR");
  char c = static_cast<char>(static_cast<unsigned char>(((n % 256) + 256) % 256));
  return Usual(std::string_view(&c, 1));
}

Usual fn_asc(Args a) {
  std::string_view s = need_string(a, 0, "ASC");
  return Usual(s.empty() ? 0LL : static_cast<long long>(static_cast<unsigned char>(s[0])));
}

Usual fn_space(Args a) {
  std::int64_t n = need_int(a, 0, "SPACE");
  if (n <= 0) return Usual("");
  check_length(n, "SPACE", arg(a, 0));
  return Usual(std::string(static_cast<std::size_t>(n), ' '));
}

Usual fn_replicate(Args a) {
  std::string_view s = need_string(a, 0, "REPLICATE");
  std::int64_t n = need_int(a, 1, "REPLICATE");
  if (n <= 0 || s.empty()) return Usual("");
  if (n > kMaxString / static_cast<std::int64_t>(s.size())) string_overflow("REPLICATE", arg(a, 1));
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) out += s;
  return Usual(out);
}

// STRTRAN(text, search, [replacement], [first occurrence], [how many]).
Usual fn_strtran(Args a) {
  std::string_view s = need_string(a, 0, "STRTRAN");
  std::string_view what = need_string(a, 1, "STRTRAN");
  std::string_view with = given(a, 2) ? need_string(a, 2, "STRTRAN") : std::string_view();
  std::int64_t first = opt_int(a, 3, "STRTRAN", 1);
  std::int64_t count = opt_int(a, 4, "STRTRAN", -1);
  if (first < 1) first = 1;
  if (what.empty() || (given(a, 4) && count <= 0)) return Usual(s);
  std::string out;
  std::int64_t seen = 0, done = 0;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t p = s.find(what, pos);
    if (p == std::string_view::npos) break;
    ++seen;
    out.append(s.substr(pos, p - pos));
    if (seen >= first && (count < 0 || done < count)) {
      out.append(with);
      ++done;
    } else {
      out.append(what);
    }
    pos = p + what.size();
    if (static_cast<std::int64_t>(out.size()) > kMaxString) string_overflow("STRTRAN", arg(a, 0));
  }
  out.append(s.substr(std::min(pos, s.size())));
  return Usual(out);
}

// STUFF(text, start, delete count, insertion).
Usual fn_stuff(Args a) {
  std::string_view s = need_string(a, 0, "STUFF");
  std::int64_t len = static_cast<std::int64_t>(s.size());
  std::int64_t start = need_int(a, 1, "STUFF");
  std::int64_t del = need_int(a, 2, "STUFF");
  std::string_view ins = given(a, 3) ? need_string(a, 3, "STUFF") : std::string_view();
  if (start < 1) start = 1;
  if (start > len + 1) start = len + 1;
  std::int64_t from = start - 1;
  if (del < 0) del = 0;
  if (del > len - from) del = len - from;
  std::string out(s.substr(0, static_cast<std::size_t>(from)));
  out.append(ins);
  out.append(s.substr(static_cast<std::size_t>(from + del)));
  return Usual(out);
}

template <bool (*Test)(unsigned char)>
Usual char_class(Args a, std::string_view fn) {
  std::string_view s = need_string(a, 0, fn);
  return Usual(!s.empty() && Test(static_cast<unsigned char>(s[0])));
}

bool alpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool lower(unsigned char c) { return c >= 'a' && c <= 'z'; }

Usual fn_isalpha(Args a) { return char_class<alpha>(a, "ISALPHA"); }
Usual fn_isdigit(Args a) { return char_class<digit>(a, "ISDIGIT"); }
Usual fn_isupper(Args a) { return char_class<upper>(a, "ISUPPER"); }
Usual fn_islower(Args a) { return char_class<lower>(a, "ISLOWER"); }

// DESCEND(value): a value whose order is the reverse of the argument's, for
// descending index keys.
Usual fn_descend(Args a) {
  const Usual& v = arg(a, 0);
  switch (v.type()) {
    case Type::String: {
      std::string s(v.as_string());
      for (char& c : s)
        c = static_cast<char>(static_cast<unsigned char>(256 - static_cast<unsigned char>(c)));
      return Usual(s);
    }
    case Type::Long:
      return Usual(-v.as_long());
    case Type::Float: {
      Usual r = Usual::number(-v.as_double(), v.width(), v.decimals());
      return r;
    }
    case Type::Date:
      return Usual(5231808LL - v.as_date().julian());
    case Type::Logic:
      return Usual(!v.as_logic());
    default:
      arg_error("DESCEND", 1, v);
  }
}

// HARDCR(text): soft line ends (141, 10) become hard ones (13, 10).
Usual fn_hardcr(Args a) {
  std::string s(need_string(a, 0, "HARDCR"));
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 141 && s[i + 1] == '\n') s[i] = '\r';
  return Usual(s);
}

// Memo lines: the text split at hard (13, 10) and soft (141, 10) line ends
// and, with word wrap, at the last blank that keeps a line within its
// length; a word longer than a line is cut at the length. Tabs advance to
// the next tab stop. Each line is padded with blanks to the line length.
struct MemoLines {
  std::string_view text;
  std::size_t width;
  std::size_t tab;
  bool wrap;
  std::size_t pos = 0;

  bool at_line_end(std::size_t i) const {
    if (i + 1 >= text.size()) return false;
    unsigned char c = static_cast<unsigned char>(text[i]);
    return (c == 13 || c == 141) && text[i + 1] == '\n';
  }

  // The next line (without padding); false when the text is used up.
  bool next(std::string& line) {
    line.clear();
    if (pos >= text.size()) return false;
    std::size_t i = pos;
    std::size_t last_blank_out = std::string::npos;  // length of line before the blank
    std::size_t last_blank_in = 0;                   // input position after the blank
    while (i < text.size()) {
      if (at_line_end(i)) {
        pos = i + 2;
        return true;
      }
      char c = text[i];
      std::string piece;
      if (c == '\t') {
        std::size_t stop = tab > 0 ? (line.size() / tab + 1) * tab : line.size() + 1;
        piece.assign(stop - line.size(), ' ');
      } else {
        piece.assign(1, c);
      }
      if (line.size() + piece.size() > width) {
        if (c == ' ' || c == '\t') {
          // A blank at the break is swallowed.
          pos = i + 1;
          return true;
        }
        if (wrap && last_blank_out != std::string::npos && last_blank_out > 0) {
          line.resize(last_blank_out);
          pos = last_blank_in;
          return true;
        }
        pos = i;
        if (line.empty()) {  // a line too narrow for one character
          line += c;
          pos = i + 1;
        }
        return true;
      }
      line += piece;
      ++i;
      if (c == ' ' || c == '\t') {
        last_blank_out = line.size() - piece.size();
        last_blank_in = i;
      }
    }
    pos = i;
    return true;
  }
};

std::size_t memo_width(Args a, std::size_t i, std::string_view fn) {
  std::int64_t w = opt_int(a, i, fn, 79);
  if (w < 4) w = 4;
  if (w > 254) w = 254;
  return static_cast<std::size_t>(w);
}

std::size_t memo_tab(Args a, std::size_t i, std::string_view fn, std::size_t width) {
  std::int64_t t = opt_int(a, i, fn, 4);
  if (t < 1) t = 1;
  if (t > static_cast<std::int64_t>(width) - 1) t = static_cast<std::int64_t>(width) - 1;
  return static_cast<std::size_t>(t);
}

bool opt_wrap(Args a, std::size_t i, std::string_view fn) {
  if (!given(a, i)) return true;
  const Usual& v = arg(a, i);
  if (!v.is_logic()) arg_error(fn, static_cast<int>(i + 1), v, Type::Logic);
  return v.as_logic();
}

// MEMOLINE(text, [line length 79], [line number 1], [tab size 4], [word wrap .T.]).
Usual fn_memoline(Args a) {
  std::string_view s = need_string(a, 0, "MEMOLINE");
  std::size_t width = memo_width(a, 1, "MEMOLINE");
  std::int64_t n = opt_int(a, 2, "MEMOLINE", 1);
  std::size_t tab = memo_tab(a, 3, "MEMOLINE", width);
  bool wrap = opt_wrap(a, 4, "MEMOLINE");
  if (n < 1) return Usual("");
  MemoLines ml{s, width, tab, wrap};
  std::string line;
  for (std::int64_t k = 1; ml.next(line); ++k) {
    if (k == n) {
      line.resize(width, ' ');
      return Usual(line);
    }
  }
  return Usual("");
}

// MLCOUNT(text, [line length 79], [tab size 4], [word wrap .T.]).
Usual fn_mlcount(Args a) {
  std::string_view s = need_string(a, 0, "MLCOUNT");
  std::size_t width = memo_width(a, 1, "MLCOUNT");
  std::size_t tab = memo_tab(a, 2, "MLCOUNT", width);
  bool wrap = opt_wrap(a, 3, "MLCOUNT");
  MemoLines ml{s, width, tab, wrap};
  std::string line;
  long long n = 0;
  while (ml.next(line)) ++n;
  return Usual(n);
}

Usual fn_transform(Args a) {
  const Usual& pic = arg(a, 1);
  if (!pic.is_string() && !pic.is_nil()) arg_error("TRANSFORM", 2, pic, Type::String);
  return Usual(transform(arg(a, 0), pic.is_nil() ? std::string_view() : pic.as_string()));
}

}  // namespace

std::string pad_text(const Usual& v) {
  switch (v.type()) {
    case Type::String:
      return std::string(v.as_string());
    case Type::Long:
    case Type::Float: {
      std::string s = str_number(v);
      std::size_t i = s.find_first_not_of(' ');
      return i == std::string::npos ? std::string() : s.substr(i);
    }
    case Type::Date:
      return v.as_date().dtoc();
    default:
      return {};
  }
}

void register_string_functions() {
  register_function("UPPER", 1, 1, fn_upper);
  register_function("LOWER", 1, 1, fn_lower);
  register_function("TRIM", 1, 1, fn_trim);
  register_function("RTRIM", 1, 1, fn_rtrim);
  register_function("LTRIM", 1, 1, fn_ltrim);
  register_function("ALLTRIM", 1, 1, fn_alltrim);
  register_function("PADL", 2, 3, fn_padl);
  register_function("PADR", 2, 3, fn_padr);
  register_function("PADC", 2, 3, fn_padc);
  register_function("LEFT", 2, 2, fn_left);
  register_function("RIGHT", 2, 2, fn_right);
  register_function("SUBSTR", 2, 3, fn_substr);
  register_function("AT", 2, 2, fn_at);
  register_function("RAT", 2, 2, fn_rat);
  register_function("LEN", 1, 1, fn_len);
  register_function("EMPTY", 1, 1, fn_empty);
  register_function("CHR", 1, 1, fn_chr);
  register_function("ASC", 1, 1, fn_asc);
  register_function("SPACE", 1, 1, fn_space);
  register_function("REPLICATE", 2, 2, fn_replicate);
  register_function("STRTRAN", 2, 5, fn_strtran);
  register_function("STUFF", 4, 4, fn_stuff);
  register_function("ISALPHA", 1, 1, fn_isalpha);
  register_function("ISDIGIT", 1, 1, fn_isdigit);
  register_function("ISUPPER", 1, 1, fn_isupper);
  register_function("ISLOWER", 1, 1, fn_islower);
  register_function("DESCEND", 1, 1, fn_descend);
  register_function("HARDCR", 1, 1, fn_hardcr);
  register_function("MEMOLINE", 1, 5, fn_memoline);
  register_function("MLCOUNT", 1, 4, fn_mlcount);
  register_function("TRANSFORM", 2, 2, fn_transform);
}

}  // namespace quim::rt::stdfn
