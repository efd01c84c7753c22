#include "accounting/finals/schedprint.h"

namespace quim::accounting::finals {

bool SCRPRINTWIN(report::TBWINREPORT&, data::accounting::SCHEDULE&, long, const RunFigures&, rt::Date, double,
                 std::string_view, bool) {
  return true;
}

}  // namespace quim::accounting::finals
