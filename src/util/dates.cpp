#include "util/dates.h"

#include <array>
#include <cstdio>

#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::util {

namespace {

constexpr std::array<const char*, 13> kMonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
constexpr std::array<const char*, 13> kMonthAbbrev = {
    "", "Jan.", "Feb.", "March", "April", "May", "June", "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

std::string month_label(int month, int year) {
  if (month < 1 || month > 12) return {};
  std::string m(kMonthNames[static_cast<std::size_t>(month)], 3);
  for (char& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", year);
  return m + " " + buf;
}

void replace_first(std::string& s, std::string_view what, std::string_view with) {
  std::size_t at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
}

bool within(rt::Date date, rt::Date from, rt::Date to) {
  if (date.empty() || date < from || date > to) {
    error_box(kInvalidDateMessage);
    return false;
  }
  return true;
}

// A date argument of stored text; nil counts as the empty date.
rt::Date date_arg(std::span<rt::Usual> a) {
  const rt::Usual& v = rt::arg(a, 0);
  return v.is_nil() ? rt::Date() : v.as_date();
}

}  // namespace

WorkingDates& working_dates() {
  static WorkingDates dates;
  return dates;
}

std::string SESSION(std::optional<rt::Date> date) {
  rt::Date d = date && !date->empty() ? *date : working_dates().CURRENTDATE;
  int start = d.year();
  if (d.month() >= 1 && d.month() <= 3) --start;
  return two_digits(start) + "-" + two_digits(start + 1);
}

int NOOFDAYS(int month, int year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 30;
  }
}

int NOOFDAYS(int month, const rt::Usual& year) {
  double y = year.is_string() ? read_number(year.as_string()) : year.is_number() ? year.as_double() : 0;
  return NOOFDAYS(month, static_cast<int>(static_cast<long long>(y) % 400));
}

std::string DTOC2(rt::Date date) {
  if (date.empty()) return "  /  /  ";
  std::string s = rt::settings().effective_date_format();
  std::string yy = two_digits(date.year());
  replace_first(s, "DD", two_digits(date.day()));
  replace_first(s, "MM", two_digits(date.month()));
  replace_first(s, "YYYY", yy);
  replace_first(s, "YY", yy);
  return s;
}

bool VALIDDATE(rt::Date date) {
  return within(date, working_dates().STARTFY, working_dates().ENDFY);
}

rt::Date day_in_financial_year(rt::Date date) {
  const WorkingDates& w = working_dates();
  if (date.empty()) return date;
  if (!w.ENDFY.empty() && date > w.ENDFY) return w.ENDFY;
  if (!w.STARTFY.empty() && date < w.STARTFY) return w.STARTFY;
  return date;
}

bool VALIDREPDATE(rt::Date date) {
  return within(date, working_dates().SDATE, working_dates().ENDFY);
}

std::string DTWORDS(rt::Date date) {
  if (date.empty()) return std::string(11, ' ');
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3s %2d,%04d", kMonthNames[static_cast<std::size_t>(date.month())],
                date.day(), date.year());
  return buf;
}

rt::Date LASTDAYOFMONTH(rt::Date date) {
  if (date.empty()) return {};
  int y = date.year(), m = date.month() + 1;
  if (m > 12) {
    m = 1;
    ++y;
  }
  return rt::Date::from_ymd(y, m, 1) - 1;
}

std::string CMONTHABBRIV(rt::Date date) {
  return date.empty() ? std::string() : kMonthAbbrev[static_cast<std::size_t>(date.month())];
}

std::string GETMONTHARRAY(rt::Array& months) {
  const WorkingDates& wd = working_dates();
  int y = wd.SDATE.year();
  int y1 = y + 1;
  static constexpr int kOrder[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
  months.clear();
  for (int m : kOrder) {
    int year = m >= 4 ? y : y1;
    int last = m == 2 ? NOOFDAYS(2, y1) : NOOFDAYS(m, year);
    rt::Date d = rt::Date::from_ymd(year, m, last);
    if (d.empty()) d = rt::Date::from_ymd(year, m, rt::Date::days_in_month(year, m));
    months.add(rt::Array{rt::Usual(month_label(m, year)), rt::Usual(d)});
  }
  if (!wd.LOCKDATE.empty()) {
    rt::Date next = wd.LOCKDATE + 1;
    return month_label(next.month(), next.year());
  }
  return month_label(wd.CURRENTDATE.month(), wd.CURRENTDATE.year());
}

int RTNDAYS(rt::Date date, int months) {
  int days = 0;
  int m = date.month(), y = date.year();
  for (int i = 0; i < months; ++i) {
    if (--m < 1) {
      m = 12;
      --y;
    }
    days += NOOFDAYS(m, y);
  }
  return days;
}

std::string GETNEWSSR(std::string_view series) {
  unsigned char first = series.empty() ? 0 : static_cast<unsigned char>(series.front());
  if (first >= 128) return std::string(series);
  int d = working_dates().STARTFY.year() % 10;
  // Byte arithmetic: a code that passes 255 wraps, as the stored series do.
  auto code = static_cast<unsigned char>(128 + d + first);
  return std::string(1, static_cast<char>(code));
}

void register_dates_functions() {
  using Args = std::span<rt::Usual>;
  rt::register_function("DTOC2", 1, 1, [](Args a) -> rt::Usual {
    return DTOC2(date_arg(a));
  });
  rt::register_function("VALIDDATE", 1, 1, [](Args a) -> rt::Usual {
    return VALIDDATE(date_arg(a));
  });
  rt::register_function("SESSION", 0, 1, [](Args a) -> rt::Usual {
    const rt::Usual& v = rt::arg(a, 0);
    return SESSION(v.is_nil() ? std::nullopt : std::optional<rt::Date>(v.as_date()));
  });
  rt::register_function("DTWORDS", 1, 1, [](Args a) -> rt::Usual {
    return DTWORDS(date_arg(a));
  });
  rt::register_function("NOOFDAYS", 2, 2, [](Args a) -> rt::Usual {
    return NOOFDAYS(static_cast<int>(rt::arg(a, 0).as_long()), rt::arg(a, 1));
  });
}

}  // namespace quim::util
