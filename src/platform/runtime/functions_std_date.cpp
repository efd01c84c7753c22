// Standard date and time functions. Date texts follow the run-wide settings
// (British order, epoch, century switch) through date.h.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/runtime/functions_std_internal.h"

namespace quim::rt::stdfn {

namespace {

using Args = std::span<Usual>;

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

Usual fn_dtos(Args a) { return Usual(need_date(a, 0, "DTOS").dtos()); }

Usual fn_stod(Args a) {
  if (!given(a, 0)) return Usual(Date());
  return Usual(Date::stod(need_string(a, 0, "STOD")));
}

Usual fn_dtoc(Args a) { return Usual(need_date(a, 0, "DTOC").dtoc()); }
Usual fn_ctod(Args a) { return Usual(Date::ctod(need_string(a, 0, "CTOD"))); }

Usual sized(long long v, int width) {
  Usual u(v);
  u.set_format(width, 0);
  return u;
}

Usual fn_day(Args a) { return sized(need_date(a, 0, "DAY").day(), 3); }
Usual fn_month(Args a) { return sized(need_date(a, 0, "MONTH").month(), 3); }
Usual fn_year(Args a) { return sized(need_date(a, 0, "YEAR").year(), 5); }
Usual fn_dow(Args a) { return sized(need_date(a, 0, "DOW").dow(), 3); }

Usual fn_cdow(Args a) {
  Date d = need_date(a, 0, "CDOW");
  return Usual(d.empty() ? "" : kDayNames[d.dow() - 1]);
}

Usual fn_cmonth(Args a) {
  Date d = need_date(a, 0, "CMONTH");
  return Usual(d.empty() ? "" : kMonthNames[d.month() - 1]);
}

Usual fn_date(Args) { return Usual(Date::today()); }

// Seconds since midnight of the local clock, with hundredths.
double seconds_now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms / 10) / 100.0;
}

std::string hhmmss(long long secs) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}

Usual fn_time(Args) { return Usual(hhmmss(static_cast<long long>(seconds_now()))); }
Usual fn_seconds(Args) { return Usual::number(seconds_now(), 0, 2); }

// "HH:MM:SS" text to seconds; false when the text is not such a time.
bool time_seconds(std::string_view s, long long& out) {
  if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
  int parts[3];
  for (int k = 0; k < 3; ++k) {
    char c1 = s[k * 3], c2 = s[k * 3 + 1];
    if (c1 < '0' || c1 > '9' || c2 < '0' || c2 > '9') return false;
    parts[k] = (c1 - '0') * 10 + (c2 - '0');
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  out = parts[0] * 3600LL + parts[1] * 60LL + parts[2];
  return true;
}

// ELAPTIME(start, end): the time from start to end as "HH:MM:SS"; an end
// before the start is taken as the next day.
Usual fn_elaptime(Args a) {
  long long s, e;
  if (!time_seconds(need_string(a, 0, "ELAPTIME"), s)) arg_error("ELAPTIME", 1, arg(a, 0), Type::String);
  if (!time_seconds(need_string(a, 1, "ELAPTIME"), e)) arg_error("ELAPTIME", 2, arg(a, 1), Type::String);
  long long d = e - s;
  if (d < 0) d += 86400;
  return Usual(hhmmss(d));
}

}  // namespace

void register_date_functions() {
  register_function("DTOS", 1, 1, fn_dtos);
  register_function("STOD", 0, 1, fn_stod);
  register_function("DTOC", 1, 1, fn_dtoc);
  register_function("CTOD", 1, 1, fn_ctod);
  register_function("DAY", 1, 1, fn_day);
  register_function("MONTH", 1, 1, fn_month);
  register_function("YEAR", 1, 1, fn_year);
  register_function("DOW", 1, 1, fn_dow);
  register_function("CDOW", 1, 1, fn_cdow);
  register_function("CMONTH", 1, 1, fn_cmonth);
  register_function("DATE", 0, 0, fn_date);
  register_function("TIME", 0, 0, fn_time);
  register_function("SECONDS", 0, 0, fn_seconds);
  register_function("ELAPTIME", 2, 2, fn_elaptime);
}

}  // namespace quim::rt::stdfn
