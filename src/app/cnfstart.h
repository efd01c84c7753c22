// The C&F start-up: applies the principal set-up in force to the run each time
// a company is opened in C&F mode (and again once its principal is current).
#pragma once

#include <optional>
#include <string>

#include "platform/runtime/date.h"

namespace quim::app {

// DEFINECNFCONST: the set-up's settings, the working period (a depot works
// within one calendar month), then the identity (ASSIGNCNFADDRESS). Acts on
// the program-wide settings, current company, current principal and identity.
void define_cnf_constants();

// ASSIGNCNFADDRESS: the depot table of the set-up in force, then the company
// name, address and remark, the principal's name and depot code, the depot's
// town and godown address and the heading. A depot whose station matches no
// row of the table keeps the identity it had; an error box names the station
// (once per company opening, though the start-up runs more than once).
// False when the identity was left unchanged.
bool assign_cnf_address();
// A new company is being opened: a station of no depot is reported again.
void forget_reported_station();

// The latest invoice date of the sales-invoice header table at `path` (by its
// invoice-date order); empty when it has no invoices. None when the table
// cannot be read, which an error box reports.
std::optional<rt::Date> last_sales_invoice_date(const std::string& path);

}  // namespace quim::app
