// Date checks: the working date's year at start, and the date field specs
// of entry and report windows.
//
// The prompts themselves (the input box that asks for the date, the
// date-range window, the company prompt) belong to the window layer; what
// they ask and how the answers are checked is here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/fieldspec.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::app {

inline constexpr std::string_view kYearMessage = "Year of the date must be in between 2000 and 2079";

// A working date's year lies from 2000 to 2079 (an empty date never does).
bool year_usable(rt::Date date);

// Asks for a date ("Enter Current Date", starting at the clock's date);
// nothing when cancelled.
using DatePrompt = std::function<std::optional<rt::Date>(std::string_view caption, rt::Date start)>;

// APP:CHECKCURRENTDATE: the clock's date when its year is usable, else the
// prompt's answer, asked again (after the error box) until it is usable.
// The date becomes CURRENTDATE, STMTDATE, TDATE, LDATE and FDATE of the
// global constants object (when there is one) and the working date. With no
// prompt, an unusable clock date is reported once and the result is empty
// (nothing is stored).
rt::Date CHECKCURRENTDATE(const DatePrompt& prompt, rt::Date clock = rt::Date::today());

// A date field spec accepting only dates of the current financial year.
class VALIDWINDOWDATE : public data::DATEFS {
 public:
  VALIDWINDOWDATE() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // VALIDDATE: false (after "Invalid Date. Date out of financial year.")
  // for a date outside STARTFY..ENDFY.
  bool VALIDATE(const rt::Usual& value) const;
};

// A date field spec of report ranges: dates from SDATE to ENDFY. A bad date
// is reported and the focus goes back to the field; the value is kept.
class VALIDREPORTDATE : public data::DATEFS {
 public:
  VALIDREPORTDATE() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // True in every case; `refocus` puts the focus back on the field that had
  // it when the date was refused.
  bool VALIDATE(const rt::Usual& value, const std::function<void()>& refocus = {}) const;
};

// The starting values of the date-range prompt.
struct DateRange {
  rt::Date from;
  rt::Date upto;
  std::string caption;
  int x = 0;
  int y = 428;
};
// Empty dates become the global constants' IDATE and LDATE; an empty
// caption "Enter Date Range".
DateRange date_range_defaults(rt::Date from, rt::Date upto, std::string_view caption = {});

}  // namespace quim::app
