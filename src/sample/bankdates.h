// The sample company's bank reconciliation: the bank account's ledger lines
// brought into the bank ledger, and most of them given the date on which the
// bank cleared them (a few days after the voucher); the last days' lines and
// about one in twelve stay uncleared, so the statement has items to list.
#pragma once

#include <cstdint>

#include "platform/runtime/date.h"

namespace quim::sample {

// The bank lines given a bank date; throws std::runtime_error on a failure.
long write_bank_dates(rt::Date start, rt::Date end, std::uint64_t seed);

}  // namespace quim::sample
