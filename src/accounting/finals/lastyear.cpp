#include "accounting/finals/lastyear.h"

namespace quim::accounting::finals {

std::optional<LastYearCompany> last_year_company(std::string* reason) {
  if (reason) *reason = "Path For Last Year Company Not Found";
  return std::nullopt;
}

}  // namespace quim::accounting::finals
