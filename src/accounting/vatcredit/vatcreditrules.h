// The rules of a VAT input-credit entry, apart from its form: the months a
// type is spread over, the monthly part of a credit, the last day of its
// span and the checks a row must pass before it is written.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"

namespace quim::accounting::vatcredit {

// The entry types: code stored, text shown, months given to an entry whose
// months are 0.
struct CreditType {
  const char* code;
  const char* text;
  int months;
};
inline constexpr CreditType kCreditTypes[] = {
    {"CG", "CG-PURCHASE OF CAPITAL GOODS", 36},
    {"IC", "IC-INPUT CREDIT BROUGHT FORWARD", 1},
    {"OS", "OS-INPUT CREDIT ON OP. STOCK", 6},
};
// The months of a type code (trimmed); 36 for an unknown code.
int type_months(std::string_view code);

// The part adjusted in each month: the total divided by the months, to two
// decimals; 0 when the months are 0. No month takes a remainder.
double monthly_amount(double total, double months);

// The last day of a span of `months` months from `from`: each month adds
// the number of days of the calendar month the running date is in, then
// one day comes off. 0 months gives the day before `from`. An empty `from`
// gives the empty date.
rt::Date adjustable_upto(rt::Date from, int months);

struct CreditEntry {
  rt::Date date;
  std::string type;
  std::string description;
  double total = 0;
  double months = 0;
  double monthly = 0;
  rt::Date from, upto;
};

// The field a failed check sends the user back to.
enum class CreditField { None, Date, Description, Total, Monthly, From };
struct CreditFault {
  CreditField field = CreditField::None;
  std::string message;  // empty: the row may be written
};
// The checks in order: entry date, description, total, monthly amount,
// adjustable-from. The months, the last day and the signs are not checked:
// a span that holds no whole month adds nothing to any month of the
// summary.
CreditFault credit_entry_fault(const CreditEntry& e);

}  // namespace quim::accounting::vatcredit
