// The default accounting data of a company: the chart of schedules, the
// cash, bank and tax accounts, the standard voucher types and the three
// day books, so that a new company can post vouchers at once.
//
// It may run again on a company that has data: the schedules, and the
// cash and bank accounts, are written only into an empty table; every
// other account and day book only when its code is missing; the voucher
// types go through VNTYPE::APPENDRECORD, which only completes an existing
// series whose block is blank.
#pragma once

#include <string_view>

namespace quim::data::accounting {

// Writes the defaults into the company of the default folder. `cash` is
// the cash account's code (the CASH setting). False when a table could not
// be opened or a row not written (said in the error log); what could be
// written is kept.
bool create_default_accounting_data(std::string_view cash);

}  // namespace quim::data::accounting
