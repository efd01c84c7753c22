#include "accounting/finals/schedruns.h"

namespace quim::accounting::finals {

bool PRSCHEDULEWIN(report::TBWINREPORT&, long, std::string_view, const RunFigures&, rt::Date, double,
                   std::string_view, double) {
  return true;
}

bool PRSCRPRINTWIN(report::TBWINREPORT&, std::string_view, const RunFigures&, rt::Date, double, std::string_view,
                   double) {
  return true;
}

}  // namespace quim::accounting::finals
