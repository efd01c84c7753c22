// Dates and financial years.
//
// Free functions that turn dates into the texts printed on reports and
// screens, test dates against the current financial year (1 April to 31
// March; its label is "13-14"), and compute month lengths, month ends, the
// month list of a financial year and the year code of carried-forward
// document series. They read the working dates of the current company, which
// making a company current fills in (tests set them directly).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::util {

// The working dates of the current company.
struct WorkingDates {
  rt::Date STARTFY;      // first date of the current financial year
  rt::Date ENDFY;        // last date of the current financial year
  rt::Date SDATE;        // earliest date accepted for reports
  rt::Date CURRENTDATE;  // the working date
  rt::Date LOCKDATE;     // entries up to this date are locked; empty: none
};

WorkingDates& working_dates();

// The financial-year label of the date ("13-14"); an empty or missing date
// means CURRENTDATE.
std::string SESSION(std::optional<rt::Date> date = std::nullopt);
// Days in the month; February by divisibility of the year by 4 alone; any
// month number other than 1-12 gives 30. The year may be a number or a text.
int NOOFDAYS(int month, const rt::Usual& year);
int NOOFDAYS(int month, int year);
// The date in the run-wide date format with a two-digit year; "  /  /  " for
// an empty date.
std::string DTOC2(rt::Date date);
// The date lies within STARTFY..ENDFY; otherwise an error box, and false.
bool VALIDDATE(rt::Date date);
// The date moved into STARTFY..ENDFY: the nearer end of the year for a date
// outside it, the date itself inside it or when the year is not known.
rt::Date day_in_financial_year(rt::Date date);
// The date lies within SDATE..ENDFY; otherwise an error box, and false.
bool VALIDREPDATE(rt::Date date);
// "Oct  7,2013" (11 characters); 11 blanks for an empty date.
std::string DTWORDS(rt::Date date);
rt::Date LASTDAYOFMONTH(rt::Date date);
// "Jan.", "Feb.", "March", ... ; "" for an empty date.
std::string CMONTHABBRIV(rt::Date date);
// Fills the array with twelve rows {"APR 2013", 30/04/2013} ... {"MAR 2014",
// 31/03/2014} for the financial year of SDATE; returns the label of the
// default month (the month after LOCKDATE, else that of CURRENTDATE).
std::string GETMONTHARRAY(rt::Array& months);
// Days in the `months` whole calendar months before the date's month.
int RTNDAYS(rt::Date date, int months);
// The series code year-coded for carrying documents into the next year.
std::string GETNEWSSR(std::string_view series);

inline constexpr std::string_view kInvalidDateMessage = "Invalid Date. Date out of financial year.";

void register_dates_functions();

}  // namespace quim::util
