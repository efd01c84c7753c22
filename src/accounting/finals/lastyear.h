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

}  // namespace quim::accounting::finals
