#include "accounting/vatcredit/vatcreditrules.h"

#include "accounting/postingtools.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::accounting::vatcredit {

int type_months(std::string_view code) {
  const std::string c = util::trim(code);
  for (const CreditType& t : kCreditTypes)
    if (c == t.code) return t.months;
  return 36;
}

double monthly_amount(double total, double months) {
  if (months == 0) return 0;
  return round2(util::ADVDIV(total, months));
}

rt::Date adjustable_upto(rt::Date from, int months) {
  if (from.empty()) return {};
  rt::Date d = from;
  for (int i = 0; i < months && !d.empty(); ++i) d = d + util::NOOFDAYS(d.month(), d.year());
  return d.empty() ? d : d - 1;
}

CreditFault credit_entry_fault(const CreditEntry& e) {
  if (e.date.empty()) return {CreditField::Date, "Empty Date"};
  if (util::trim(e.description).empty()) return {CreditField::Description, "Empty Description"};
  if (round2(e.total) == 0) return {CreditField::Total, "Empty Amount"};
  if (round2(e.monthly) == 0) return {CreditField::Monthly, "Empty Amount"};
  if (e.from.empty()) return {CreditField::From, "Empty Date"};
  return {};
}

}  // namespace quim::accounting::vatcredit
