// The registers kept beside the books, served by their declarations with a
// few accesses of their own: post-dated cheques (PDCHDR, PDCDTL and the
// view PDCHDRDETAIL), interest lines (IDETAIL), the fringe-benefit,
// depreciation and daily-expense views that read account names (FBTAC,
// DEPDTLSERVER, DLYHDRDETAIL, DLYEXDTL), the pending-posting marks
// (POSTDUE) and the VAT form headers (DXIHDR).
//
// A view that reads account names holds an account server its user opens
// (in AC_SR) and assigns to its slot (OACCOUNT, ACCOUNT or ACCOUNTTBL);
// without one the names read blank.
#pragma once

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

// Registers the classes above. Idempotent.
void register_register_tables();
// Installs the migrations of the declared tables that have one.
void register_migrations();

// The pending-posting mark of a day: "P" adds one pending row unless the
// day has one; any other state turns the day's pending row finished under
// its lock (a row that cannot be locked stays pending). The server is in
// its only order.
bool update_posting_status(DBFSERVER& marks, rt::Date day, std::string_view state);

// The interest of a line: balance times days, over 365 days a year for
// basis "A", else 30 a month, at the rate in per cent; not rounded.
double line_interest(double balance, double days, double rate, std::string_view basis);

}  // namespace quim::data::accounting
