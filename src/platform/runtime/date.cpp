#include "platform/runtime/date.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/runtime/settings.h"

namespace quim::rt {

namespace {

// Gregorian calendar to Julian day number and back (Fliegel and Van Flandern).
std::int32_t to_julian(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void from_julian(std::int32_t j, int& y, int& m, int& d) {
  std::int64_t a = std::int64_t(j) + 32044;
  std::int64_t b = (4 * a + 3) / 146097;
  std::int64_t c = a - 146097 * b / 4;
  std::int64_t dd = (4 * c + 3) / 1461;
  std::int64_t e = c - 1461 * dd / 4;
  std::int64_t mm = (5 * e + 2) / 153;
  d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
  m = static_cast<int>(mm + 3 - 12 * (mm / 10));
  y = static_cast<int>(100 * b + dd - 4800 + mm / 10);
}

void put2(std::string& out, int v) {
  out += static_cast<char>('0' + (v / 10) % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

bool Date::is_leap(int y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Date::days_in_month(int y, int m) noexcept {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

Date Date::from_ymd(int y, int m, int d) noexcept {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return Date();
  return from_julian(to_julian(y, m, d));
}

Date Date::today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int Date::year() const noexcept {
  if (empty()) return 0;
  int y, m, d;
  quim::rt::from_julian(j_, y, m, d);
  return y;
}

int Date::month() const noexcept {
  if (empty()) return 0;
  int y, m, d;
  quim::rt::from_julian(j_, y, m, d);
  return m;
}

int Date::day() const noexcept {
  if (empty()) return 0;
  int y, m, d;
  quim::rt::from_julian(j_, y, m, d);
  return d;
}

int Date::dow() const noexcept {
  if (empty()) return 0;
  // Julian day 0 was a Monday; DOW() counts Sunday as 1.
  return static_cast<int>(((std::int64_t(j_) + 1) % 7 + 7) % 7) + 1;
}

std::string Date::dtos() const {
  if (empty()) return std::string(8, ' ');
  int y, m, d;
  quim::rt::from_julian(j_, y, m, d);
  std::string s;
  put2(s, y / 100);
  put2(s, y % 100);
  put2(s, m);
  put2(s, d);
  return s;
}

Date Date::stod(std::string_view s) noexcept {
  if (s.size() < 8) return Date();
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (s[i] < '0' || s[i] > '9') return Date();
    v[i] = s[i] - '0';
  }
  int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  return from_ymd(y, v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

std::string Date::dtoc() const { return dtoc(settings().effective_date_format()); }

std::string Date::dtoc(std::string_view f) const {
  int y = 0, m = 0, d = 0;
  if (!empty()) quim::rt::from_julian(j_, y, m, d);
  std::string out;
  for (std::size_t i = 0; i < f.size();) {
    char c = static_cast<char>(f[i] & ~0x20);
    if (c == 'Y' && f.substr(i, 4) == "YYYY") {
      if (empty()) out += "    ";
      else { put2(out, y / 100); put2(out, y % 100); }
      i += 4;
    } else if ((c == 'Y' || c == 'M' || c == 'D') && i + 1 < f.size() &&
               static_cast<char>(f[i + 1] & ~0x20) == c) {
      int v = c == 'Y' ? y % 100 : c == 'M' ? m : d;
      if (empty()) out += "  ";
      else put2(out, v);
      i += 2;
    } else {
      out += f[i];
      ++i;
    }
  }
  return out;
}

Date Date::ctod(std::string_view s) noexcept {
  return ctod(s, settings().effective_date_format(), settings().epoch);
}

Date Date::ctod(std::string_view s, std::string_view f, int epoch) noexcept {
  // Order of the parts as the format names them.
  std::vector<char> order;
  for (std::size_t i = 0; i < f.size(); ++i) {
    char c = static_cast<char>(f[i] & ~0x20);
    if ((c == 'D' || c == 'M' || c == 'Y') && (order.empty() || order.back() != c)) order.push_back(c);
    else if (c != 'D' && c != 'M' && c != 'Y' && !order.empty() && order.back() != '/')
      order.push_back('/');
  }
  std::vector<char> parts;
  for (char c : order)
    if (c != '/') parts.push_back(c);
  // Numeric groups of the text, in order.
  std::vector<int> nums, widths;
  bool any_digit = false;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] >= '0' && s[i] <= '9') {
      int v = 0, w = 0;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        if (w < 9) v = v * 10 + (s[i] - '0');
        ++w;
        ++i;
      }
      nums.push_back(v);
      widths.push_back(w);
      any_digit = true;
    } else {
      ++i;
    }
  }
  if (!any_digit || nums.size() < parts.size()) return Date();
  int y = 0, m = 0, d = 0, yw = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (parts[k] == 'D') d = nums[k];
    else if (parts[k] == 'M') m = nums[k];
    else { y = nums[k]; yw = widths[k]; }
  }
  if (yw <= 2) {
    int century = epoch / 100 * 100;
    y += century;
    if (y < epoch) y += 100;
  }
  return from_ymd(y, m, d);
}

}  // namespace quim::rt
