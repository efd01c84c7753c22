// Interest on an account from its ledger lines, on an annual basis (a
// yearly rate on day-products) or a monthly one (a monthly rate on
// amount-months, months of 30 days), and the 30-day month count.
//
// The interest statement calls INTERESTAMT once per account; the interest
// window and the payment-performance report call MDAYS; stored text
// reaches both by name.
#pragma once

#include <string_view>

#include "platform/runtime/date.h"

namespace quim::data::accounting {
class GRLEDGER;
}

namespace quim::accounting {

// Days from `earlier` to `later`, a whole month counted as 30 days and only
// a borrowed month at its calendar length.
long MDAYS(rt::Date later, rt::Date earlier);

// The interest of the account from `from` to `to`, rounded to 2 decimals.
// `balance` holds the opening balance on entry (opening bills stand in for
// it when the account has them) and the balance at `to` on return. Basis
// "A": annual; anything else: monthly. The amounts bear interest from
// their value dates (the due date, else the date) in value-date order;
// lines due after `to` are left out. The ledger is left in GL_AC.
double INTERESTAMT(data::accounting::GRLEDGER& ledger, std::string_view account, rt::Date from, rt::Date to,
                   double& balance, std::string_view basis, double rate);

// Enters INTERESTAMT and MDAYS for stored text. Idempotent.
void register_interest_functions();

}  // namespace quim::accounting
