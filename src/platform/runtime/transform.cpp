// TRANSFORM(): a value shown through an xBase picture.
//
// A picture is an optional function part ("@" and letters up to the first
// blank) and a template. Functions: B left-justify, C " CR" after a
// positive number, X " DB" after a negative one (shown without its sign),
// Z blanks for zero (or an empty text or date), ( and ) negative numbers in
// parentheses (before the leading blanks / around the digits), E British
// form (point and comma swapped, dates DD/MM/YY), R template literals
// inserted into texts, ! upper case, S<n> at most n characters, D date in the
// run's format, Y logicals as Y/N.
//
// Number templates: 9 # digits, $ * digits whose leading blanks show as $ or
// *, "." the decimal point, "," a group separator shown only between digits;
// every other character stands as it is. A number with more digits than the
// template holds shows asterisks in the digit places.
//
// Text templates: A N X 9 # L Y take the next character, ! takes it in upper
// case; other characters overlay the text's character at that place, or with
// @R are inserted between the text's characters. The result has the
// template's length.
#include "platform/runtime/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"

namespace quim::rt {

namespace {

struct Picture {
  bool B = false, C = false, X = false, Z = false, paren = false, paren_tight = false;
  bool E = false, R = false, upper = false, D = false, Y = false;
  std::size_t S = 0;  // 0: no limit
  std::string_view tmpl;
};

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

Picture parse(std::string_view pic) {
  Picture p;
  if (pic.empty() || pic[0] != '@') {
    p.tmpl = pic;
    return p;
  }
  std::size_t i = 1;
  for (; i < pic.size() && pic[i] != ' '; ++i) {
    switch (ascii_upper(pic[i])) {
      case 'B':
        p.B = true;
        break;
      case 'C':
        p.C = true;
        break;
      case 'X':
        p.X = true;
        break;
      case 'Z':
        p.Z = true;
        break;
      case '(':
        p.paren = true;
        break;
      case ')':
        p.paren_tight = true;
        break;
      case 'E':
        p.E = true;
        break;
      case 'R':
        p.R = true;
        break;
      case '!':
        p.upper = true;
        break;
      case 'D':
        p.D = true;
        break;
      case 'Y':
        p.Y = true;
        break;
      case 'S': {
        std::size_t n = 0;
        while (i + 1 < pic.size() && pic[i + 1] >= '0' && pic[i + 1] <= '9') {
          n = std::min<std::size_t>(n * 10 + static_cast<std::size_t>(pic[i + 1] - '0'), 65535);
          ++i;
        }
        p.S = n;
        break;
      }
      default:
        break;  // A, K and the like matter only to data entry
    }
  }
  if (i < pic.size()) ++i;  // the blank that ends the function part
  p.tmpl = pic.substr(i);
  return p;
}

bool digit_slot(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }

char slot_fill(char c) { return (c == '$' || c == '*') ? c : ' '; }

// The number placed in a template; false when it does not fit.
bool place_number(std::string_view t, std::string_view int_digits, std::string_view dec_digits, bool sign,
                  bool british, std::string& out) {
  out.assign(t);
  std::size_t point = t.find('.');
  std::size_t end_int = point == std::string_view::npos ? t.size() : point;
  std::size_t k = int_digits.size();
  std::size_t leftmost = end_int;  // leftmost position holding a digit
  for (std::size_t i = end_int; i-- > 0;) {
    char c = t[i];
    if (digit_slot(c)) {
      if (k > 0) {
        out[i] = int_digits[--k];
        leftmost = i;
      } else {
        out[i] = slot_fill(c);
      }
    } else if (c == ',') {
      if (k > 0)
        out[i] = british ? '.' : ',';
      else
        out[i] = (i + 1 < t.size() && digit_slot(t[i + 1])) ? slot_fill(t[i + 1]) : ' ';
    }
  }
  if (k > 0) return false;
  if (sign) {
    bool placed = false;
    for (std::size_t j = leftmost; j-- > 0;) {
      if (digit_slot(t[j]) || t[j] == ',') {
        out[j] = '-';
        placed = true;
        break;
      }
    }
    if (!placed) return false;
  }
  if (point != std::string_view::npos) {
    out[point] = british ? ',' : '.';
    std::size_t d = 0;
    for (std::size_t i = point + 1; i < t.size(); ++i)
      if (digit_slot(t[i])) out[i] = d < dec_digits.size() ? dec_digits[d++] : '0';
  }
  return true;
}

std::string overflow(std::string_view t, bool british) {
  std::string out(t);
  std::size_t point = t.find('.');
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i == point)
      out[i] = british ? ',' : '.';
    else if (digit_slot(t[i]) || t[i] == ',')
      out[i] = '*';
  }
  return out;
}

std::string number_in_template(double v, const Picture& p) {
  std::string_view t = p.tmpl;
  std::size_t point = t.find('.');
  int dec = 0;
  if (point != std::string_view::npos)
    for (std::size_t i = point + 1; i < t.size(); ++i) dec += digit_slot(t[i]) ? 1 : 0;
  dec = std::min(dec, 15);
  if (!std::isfinite(v)) return overflow(t, p.E);
  double r = round_half_away(std::fabs(v), dec);
  if (!std::isfinite(r)) r = std::fabs(v);  // beyond the precision of decimals
  bool negative = v < 0 && r != 0;
  bool sign = negative && !p.X && !p.paren && !p.paren_tight;
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", dec, r);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return overflow(t, p.E);
  std::string_view text(buf, static_cast<std::size_t>(n));
  std::size_t dot = text.find('.');
  std::string_view int_digits = text.substr(0, dot);
  std::string_view dec_digits = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  std::string out;
  if (place_number(t, int_digits, dec_digits, sign, p.E, out)) return out;
  // A zero whole part gives way to the sign or to a template without whole
  // digits (".99" shows 0.5 as ".50").
  if (int_digits == "0" && place_number(t, "", dec_digits, sign, p.E, out)) return out;
  return overflow(t, p.E);
}

std::string number_text(const Usual& value, const Picture& p) {
  double v = value.as_double();
  if (!p.tmpl.empty()) return number_in_template(v, p);
  bool strip = p.X || p.paren || p.paren_tight;
  std::string s;
  if (strip && v < 0) {
    s = str_number(Usual::number(-v, value.width(), value.decimals()));
  } else {
    s = str_number(value);
  }
  if (p.E)
    for (char& c : s) c = c == '.' ? ',' : (c == ',' ? '.' : c);
  return s;
}

bool string_slot(char c) {
  switch (ascii_upper(c)) {
    case 'A':
    case 'N':
    case 'X':
    case '9':
    case '#':
    case 'L':
    case 'Y':
    case '!':
      return true;
    default:
      return false;
  }
}

std::string string_text(std::string_view s, const Picture& p) {
  std::string out;
  if (p.tmpl.empty()) {
    out.assign(s);
  } else {
    std::size_t k = 0;
    for (char c : p.tmpl) {
      if (string_slot(c)) {
        char v = k < s.size() ? s[k] : ' ';
        ++k;
        out += c == '!' ? ascii_upper(v) : v;
      } else {
        out += c;
        if (!p.R) ++k;  // the literal stands in place of the text's character
      }
    }
  }
  if (p.upper)
    for (char& c : out) c = ascii_upper(c);
  return out;
}

std::string date_text(Date d, const Picture& p) {
  if (p.E) return d.dtoc(settings().century ? "DD/MM/YYYY" : "DD/MM/YY");
  return d.dtoc();
}

std::string logic_text(bool b, const Picture& p) {
  char yes = p.Y ? 'Y' : 'T', no = p.Y ? 'N' : 'F';
  if (p.tmpl.empty()) return std::string(1, b ? yes : no);
  std::string out(p.tmpl);
  bool done = false;
  for (char& c : out) {
    char u = ascii_upper(c);
    if (done || !(u == 'L' || u == 'Y' || u == '#')) continue;
    c = u == 'Y' ? (b ? 'Y' : 'N') : (b ? yes : no);
    done = true;
  }
  return out;
}

}  // namespace

std::string transform(const Usual& value, std::string_view picture) {
  Picture p = parse(picture);
  std::string out;
  bool blank = false;
  switch (value.type()) {
    case Type::Nil:
      return {};
    case Type::Long:
    case Type::Float: {
      out = number_text(value, p);
      double v = value.as_double();
      if (p.Z && v == 0) {
        blank = true;
        break;
      }
      if (v < 0 && (p.paren || p.paren_tight)) {
        std::size_t first = out.find_first_not_of(' ');
        if (p.paren_tight && first != std::string::npos && first > 0)
          out[first - 1] = '(';
        else if (!p.paren_tight && !out.empty() && out[0] == ' ')
          out[0] = '(';
        else
          out.insert(out.begin(), '(');
        out += ')';
      } else if (p.paren || p.paren_tight) {
        out += ' ';
      }
      if (p.B) {
        std::size_t first = out.find_first_not_of(' ');
        if (first != std::string::npos && first > 0) out = out.substr(first) + std::string(first, ' ');
      }
      if (p.C && v > 0) out += " CR";
      if (p.X && v < 0) out += " DB";
      break;
    }
    case Type::String:
      out = string_text(value.as_string(), p);
      blank = p.Z && value.empty();
      break;
    case Type::Date:
      out = date_text(value.as_date(), p);
      blank = p.Z && value.as_date().empty();
      break;
    case Type::Logic:
      out = logic_text(value.as_logic(), p);
      break;
    default:
      arg_error("TRANSFORM", 1, value);
  }
  if (blank) out.assign(out.size(), ' ');
  if (p.S > 0 && out.size() > p.S) out.resize(p.S);
  return out;
}

}  // namespace quim::rt
