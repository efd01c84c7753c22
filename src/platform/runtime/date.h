// Dates as Julian day numbers, as the xBase run time keeps them. Day number 0
// is the empty date. Text forms follow the run-wide settings (British order
// DD/MM/YY or DD/MM/YYYY with the century switch, epoch 1950) unless a format
// is passed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quim::rt {

class Date {
 public:
  constexpr Date() noexcept = default;  // the empty date
  static constexpr Date from_julian(std::int32_t j) noexcept {
    Date d;
    d.j_ = j;
    return d;
  }
  // An impossible day, month or year gives the empty date.
  static Date from_ymd(int year, int month, int day) noexcept;
  static Date today();

  constexpr std::int32_t julian() const noexcept { return j_; }
  constexpr bool empty() const noexcept { return j_ == 0; }
  int year() const noexcept;   // 0 for the empty date
  int month() const noexcept;  // 0 for the empty date
  int day() const noexcept;    // 0 for the empty date
  int dow() const noexcept;    // DOW(): 1 Sunday .. 7 Saturday; 0 for empty

  // A day number beyond what a date holds (none before day 1) gives the
  // empty date.
  constexpr Date operator+(std::int64_t days) const noexcept {
    if (empty() || days > INT32_MAX || days < INT32_MIN) return Date();
    const std::int64_t j = std::int64_t(j_) + days;
    return j > INT32_MAX || j <= 0 ? Date() : from_julian(static_cast<std::int32_t>(j));
  }
  constexpr Date operator-(std::int64_t days) const noexcept {
    return days < -INT32_MAX ? Date() : *this + (-days);
  }
  constexpr std::int64_t operator-(Date o) const noexcept { return std::int64_t(j_) - o.j_; }
  friend constexpr bool operator==(Date a, Date b) noexcept { return a.j_ == b.j_; }
  friend constexpr auto operator<=>(Date a, Date b) noexcept { return a.j_ <=> b.j_; }

  // DTOS(): "YYYYMMDD", eight blanks for the empty date.
  std::string dtos() const;
  // STOD(): from "YYYYMMDD"; anything else gives the empty date.
  static Date stod(std::string_view s) noexcept;
  // DTOC() with the run-wide format; blanks with the separators for empty.
  std::string dtoc() const;
  // DTOC() in a given format made of DD, MM, YY or YYYY and separators.
  std::string dtoc(std::string_view format) const;
  // CTOD() with the run-wide format and epoch; impossible text gives empty.
  static Date ctod(std::string_view s) noexcept;
  static Date ctod(std::string_view s, std::string_view format, int epoch) noexcept;

  static bool is_leap(int year) noexcept;
  static int days_in_month(int year, int month) noexcept;  // 0 for a bad month

 private:
  std::int32_t j_ = 0;
};

}  // namespace quim::rt
