#include "accounting/finals/schedlines.h"

namespace quim::accounting::finals {

bool SCRTPRINTWIN(data::accounting::SCHEDULE&, long, const std::string&, const RunFigures&, SCACARRAYSERVER&,
                  rt::Date, double, std::string_view) {
  return true;
}

}  // namespace quim::accounting::finals
