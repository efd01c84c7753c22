#include "util/strings.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/functions.h"
#include "platform/runtime/transform.h"
#include "util/money.h"

namespace quim::util {

namespace rt = quim::rt;

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// PADR that cuts: the text cut or padded on the right to the width.
std::string pad_right_cut(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.append(width - r.size(), ' ');
  return r;
}

// The text of a value as the padding functions take it.
std::string value_text(const rt::Usual& v) {
  switch (v.type()) {
    case rt::Type::String: return v.str();
    case rt::Type::Long:
    case rt::Type::Float: return trim(rt::str_number(v));
    case rt::Type::Date: return v.as_date().dtoc();
    case rt::Type::Logic: return v.as_logic() ? "T" : "F";
    default: return {};
  }
}

std::string remove_special(std::string_view text, bool keep_comma) {
  std::string r;
  r.reserve(text.size());
  for (unsigned char c : text) {
    bool drop = (c >= 33 && c <= 47 && c != '.' && (c != ',' || !keep_comma)) ||
                (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) ||
                c == 26;
    if (!drop) r.push_back(static_cast<char>(c));
  }
  return r;
}

// Calls a standard function of the run time by name and returns its text.
std::string call_standard(std::string_view name, std::initializer_list<rt::Usual> args) {
  const rt::FunctionInfo* f = rt::find_function(rt::Symbol(name), rt::Trust::Program);
  std::vector<rt::Usual> a(args);
  return f->fn(a).str();
}

}  // namespace

std::string rtrim(std::string_view s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// ---- helpers ------------------------------------------------------------

double read_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string buf;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) buf.push_back(text[i++]);
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_digit(c)) {
      digits = true;
      buf.push_back(static_cast<char>(c));
    } else if (c == '.' && !point) {
      point = true;
      buf.push_back('.');
    } else {
      break;
    }
  }
  if (!digits) return 0;
  return std::strtod(buf.c_str(), nullptr);
}

double field_number(const rt::Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return read_number(trim(v.str()));
  return 0;
}

std::string trim(std::string_view text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string pad_left(std::string_view text, std::size_t width, char fill) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), fill) + std::string(text);
}

// ---- formatting ---------------------------------------------------------

std::string REPL(std::string_view text, std::int64_t count) {
  // The run time's REPLICATE refuses a text too long to build.
  return call_standard("REPLICATE", {rt::Usual(text), rt::Usual(static_cast<long long>(count))});
}

std::string TRAN(const rt::Usual& value, std::string_view picture) {
  return rt::transform(value, picture);
}

std::string TRANS(const rt::Usual& value, std::string_view picture) { return TRAN(value, picture); }

std::string TRANSFORMZ(double number, std::string_view picture) {
  if (number == 0) return std::string(picture.size(), ' ');
  return TRAN(number, picture);
}

std::string TRANSFORMN(double number, std::string_view picture) {
  std::string up = upper(picture);
  if (money::is_zero(number) && up.find("@Z") != std::string::npos) {
    std::size_t less = up.find("@Z ") != std::string::npos ? 3 : 2;
    return std::string(picture.size() > less ? picture.size() - less : 0, ' ');
  }
  return TRAN(number, picture);
}

std::string ACCRDRPROMPT(double amount) { return amount < 0 ? "Dr" : "Cr"; }

std::string CACTTRAN(double amount, std::string_view picture) {
  double a = std::fabs(amount);
  std::string text = trim(TRAN(a, picture));
  if (text.size() + 2 > picture.size()) {
    std::string shorter(picture);
    if (picture.find(".99") != std::string_view::npos && picture.size() >= 3)
      shorter = std::string(picture.substr(0, picture.size() - 3)) + "9";
    text = trim(TRAN(a, shorter));
  }
  return pad_left(text + ACCRDRPROMPT(amount), picture.size());
}

std::string ACTTRANS(double amount, std::string_view picture) {
  return TRAN(std::fabs(amount), picture) + " " + ACCRDRPROMPT(amount);
}

std::string AMTSTR(double amount, const rt::Usual& brackets, int width,
                   std::string_view mark_not_above_zero, std::string_view mark_above_zero) {
  std::string text = trim(TRANSFORMZ(std::fabs(amount), "##########.##"));
  bool use;
  if (brackets.is_nil()) {
    use = (amount > 0 ? mark_above_zero : mark_not_above_zero) == "B";
  } else {
    bool flag = brackets.as_logic();
    use = amount > 0 ? flag : !flag;
  }
  if (use && !text.empty()) text = "(" + text + ")";
  return pad_left(text, width > 0 ? static_cast<std::size_t>(width) : 0);
}

// ---- memo lines ---------------------------------------------------------

std::string NMEMOLINE(std::string_view text, int line_length, int line_number, int tab_size,
                      bool word_wrap) {
  return call_standard("MEMOLINE", {rt::Usual(text), rt::Usual(line_length), rt::Usual(line_number),
                                    rt::Usual(tab_size), rt::Usual(word_wrap)});
}

// ---- values -------------------------------------------------------------

bool EMPTYDEFAULT(rt::Usual& var, const rt::Usual& def) {
  if (var.is_nil() || var.empty()) var = def;
  return true;
}

double MODULO(double dividend, double divisor) {
  if (divisor == 0) return dividend;
  double r = std::fmod(dividend, divisor);
  if (r != 0 && ((r < 0) != (divisor < 0))) r += divisor;
  return r;
}

double NMOD(double dividend, double divisor) { return MODULO(dividend, divisor); }

double ABSIFNEGATIVE(double number) { return number < 0 ? -number : 0; }
double ABSIFPOSITIVE(double number) { return number > 0 ? number : 0; }

std::string NPROPER(std::string_view text) {
  std::string r(text);
  bool in_word = false;
  for (char& ch : r) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (is_alpha(c)) {
      if (in_word) {
        if (c >= 'A' && c <= 'Z') ch = static_cast<char>(c - 'A' + 'a');
      } else {
        if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 'a' + 'A');
      }
      in_word = true;
    } else {
      // A digit starts or continues a word (1st); an apostrophe continues one (o'clock).
      in_word = is_digit(c) || (c == '\'' && in_word);
    }
  }
  return r;
}

std::string NTOCDEC(double number) {
  std::string s = trim(rt::str_number(number, 12, 2));
  if (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string CONVERTINTOSTR(const rt::Usual& value, std::string_view type_letter) {
  if (type_letter == "L") return value.is_logic() ? (value.as_logic() ? "T" : "F") : "";
  if (type_letter == "N") return value.is_number() ? trim(rt::str_number(value)) : "";
  if (type_letter == "S") return value.is_string() ? trim(value.as_string()) : "";
  if (type_letter == "D") return value.is_date() ? trim(value.as_date().dtoc()) : "";
  return {};
}

std::string NPADC(const rt::Usual& value, int width, std::string_view fill) {
  if (width <= 0) return {};
  std::size_t w = static_cast<std::size_t>(width);
  std::string t = trim(pad_right_cut(value_text(value), w));
  char f = fill.empty() ? ' ' : fill.front();
  std::size_t left = (w - t.size()) / 2;
  return std::string(left, f) + t + std::string(w - t.size() - left, f);
}

int DW2I(double number) {
  double t = std::trunc(number);
  // Taken as an unsigned 32-bit value: only the low 16 bits matter.
  double m = std::fmod(t, 65536.0);
  if (m < 0) m += 65536.0;
  auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(m));
  return static_cast<std::int16_t>(low);
}

double DECPART(double number) {
  // Rounded on the decimal the number stands for: the fraction of 2.505 is
  // .505, which gives .51, though the binary difference 2.505 - 2 lies
  // just below .505.
  const double frac = rt::round_half_away(number, 2) - std::trunc(number);
  return rt::round_half_away(frac, 2);
}

double ADVDIV(double dividend, double divisor) { return divisor == 0 ? 0 : dividend / divisor; }

double RVAL(std::string_view text) {
  std::string t = trim(text);
  std::string collected;
  for (std::size_t i = t.size(); i-- > 0;) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (is_digit(c) || c == '.') {
      collected.insert(collected.begin(), static_cast<char>(c));
    } else {
      if (c == '-') collected.insert(collected.begin(), '-');
      break;
    }
  }
  return read_number(collected);
}

bool ISDIGITALL(std::string_view text) {
  for (unsigned char c : rtrim(text))
    if (!is_digit(c) && c != '.') return false;
  return true;
}

std::string CHKSPLCHAR(std::string_view text) { return remove_special(text, true); }
std::string CHKSPLCHARWITHCOMMA(std::string_view text) { return remove_special(text, false); }

std::vector<std::string> STRARRAYFROMSTRING(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  std::string_view rest = text;
  while (!trim(rest).empty()) {
    std::size_t at = separator.empty() ? std::string_view::npos : rest.find(separator);
    if (at == std::string_view::npos) {
      out.emplace_back(rest);
      break;
    }
    out.emplace_back(rest.substr(0, at));
    rest = rest.substr(at + separator.size());
  }
  return out;
}

bool INCHRSTR(std::string_view chars, std::string_view text) {
  for (char c : chars)
    if (text.find(c) != std::string_view::npos) return true;
  return false;
}

// ---- registration -------------------------------------------------------

namespace {

using rt::arg;
using Args = std::span<rt::Usual>;

// A number result keeps the whole-number type when the inputs were whole.
rt::Usual num(double v, bool whole) {
  if (whole && std::trunc(v) == v && std::fabs(v) < 9.0e15) return rt::Usual(static_cast<long long>(v));
  return rt::Usual(v);
}

std::string text_arg(Args a, std::size_t i) { return arg(a, i).is_nil() ? std::string() : arg(a, i).str(); }
double num_arg(Args a, std::size_t i, double def = 0) {
  return arg(a, i).is_nil() ? def : arg(a, i).as_double();
}
int int_arg(Args a, std::size_t i, int def) {
  return arg(a, i).is_nil() ? def : static_cast<int>(arg(a, i).as_long());
}

}  // namespace

void register_strings_functions() {
  rt::register_function("REPL", 2, 2, [](Args a) -> rt::Usual {
    return REPL(text_arg(a, 0), arg(a, 1).as_long());
  });
  rt::register_function("TRAN", 2, 2, [](Args a) -> rt::Usual {
    return TRAN(arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("TRANS", 2, 2, [](Args a) -> rt::Usual {
    return TRANS(arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("TRANSFORMZ", 2, 2, [](Args a) -> rt::Usual {
    return TRANSFORMZ(num_arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("TRANSFORMN", 2, 2, [](Args a) -> rt::Usual {
    return TRANSFORMN(num_arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("CACTTRAN", 2, 2, [](Args a) -> rt::Usual {
    return CACTTRAN(num_arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("ACCRDRPROMPT", 1, 1, [](Args a) -> rt::Usual {
    return ACCRDRPROMPT(num_arg(a, 0));
  });
  rt::register_function("ACTTRANS", 2, 2, [](Args a) -> rt::Usual {
    return ACTTRANS(num_arg(a, 0), text_arg(a, 1));
  });
  rt::register_function("AMTSTR", 1, 5, [](Args a) -> rt::Usual {
    return AMTSTR(num_arg(a, 0), arg(a, 1), int_arg(a, 2, 0), text_arg(a, 3), text_arg(a, 4));
  });
  rt::register_function("NMEMOLINE", 1, 5, [](Args a) -> rt::Usual {
    return NMEMOLINE(text_arg(a, 0), int_arg(a, 1, 79), int_arg(a, 2, 1), int_arg(a, 3, 4),
                     arg(a, 4).is_nil() ? true : arg(a, 4).as_logic());
  });
  rt::register_function("EMPTYDEFAULT", 2, 2, [](Args a) -> rt::Usual {
    return EMPTYDEFAULT(a[0], a[1]);
  });
  rt::register_function("NMOD", 2, 2, [](Args a) -> rt::Usual {
    return num(NMOD(num_arg(a, 0), num_arg(a, 1)), arg(a, 0).is_long() && arg(a, 1).is_long());
  });
  rt::register_function("ABSIFNEGATIVE", 1, 1, [](Args a) -> rt::Usual {
    return num(ABSIFNEGATIVE(num_arg(a, 0)), arg(a, 0).is_long());
  });
  rt::register_function("ABSIFPOSITIVE", 1, 1, [](Args a) -> rt::Usual {
    return num(ABSIFPOSITIVE(num_arg(a, 0)), arg(a, 0).is_long());
  });
  rt::register_function("NPROPER", 1, 1, [](Args a) -> rt::Usual { return NPROPER(text_arg(a, 0)); });
  rt::register_function("NTOCDEC", 1, 1, [](Args a) -> rt::Usual { return NTOCDEC(num_arg(a, 0)); });
  rt::register_function("NPADC", 2, 3, [](Args a) -> rt::Usual {
    return NPADC(arg(a, 0), int_arg(a, 1, 0), arg(a, 2).is_nil() ? std::string(" ") : text_arg(a, 2));
  });
  rt::register_function("DW2I", 1, 1, [](Args a) -> rt::Usual { return DW2I(num_arg(a, 0)); });
  rt::register_function("DECPART", 1, 1, [](Args a) -> rt::Usual { return DECPART(num_arg(a, 0)); });
  rt::register_function("ADVDIV", 2, 2, [](Args a) -> rt::Usual {
    return ADVDIV(num_arg(a, 0), num_arg(a, 1));
  });
  rt::register_function("RVAL", 1, 1, [](Args a) -> rt::Usual { return RVAL(text_arg(a, 0)); });
}

}  // namespace quim::util
