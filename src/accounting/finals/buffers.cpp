#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::PRINTDETAILLINE(const rt::Usual&, const rt::Usual&, const rt::Usual&, const rt::Usual&,
                                const rt::Usual&) {
  return true;
}

bool STATEMENT::PRINTDETAILLLINE(const rt::Usual&, const rt::Usual&, const rt::Usual&, const rt::Usual&,
                                 const rt::Usual&) {
  return true;
}

bool STATEMENT::SEPSSERVER() { return true; }

bool STATEMENT::FILLBALDATA() { return true; }

bool STATEMENT::PRINTBALDETAILLINE(const ComparisonLine&) { return true; }

bool STATEMENT::PRINTBALDETAILLINE1(const ComparisonLine&) { return true; }

bool STATEMENT::PRINTBALSERVER() { return true; }

}  // namespace quim::accounting::finals
