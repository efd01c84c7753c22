// Last year's company, read only: where its tables are and the period its
// figures are for. Its tables are opened by full path; nothing switches
// the process's data folder.
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/date.h"

namespace quim::accounting::finals {

struct LastYearCompany {
  std::string folder;   // absolute path of its data folder
  rt::Date start, end;  // its financial year
};

// The company named by LASTYEARCOIS, when it is set and its folder can be
// read; otherwise nothing, with the reason in `reason` when given.
std::optional<LastYearCompany> last_year_company(std::string* reason = nullptr);

// A date of this year's period moved back one year, day and month kept:
// an end date on 28 or 29 February becomes the last day of February of
// the year before, and so does a start date on 29 February.
rt::Date previous_year_end(rt::Date upto);
rt::Date previous_year_start(rt::Date from);

}  // namespace quim::accounting::finals
