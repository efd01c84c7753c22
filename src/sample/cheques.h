// The sample company's post-dated cheques: a few received from customers
// and issued to suppliers, dated after the year's end and allocated
// against the parties' open bills, saved as the cheque registers save
// them (pending: no voucher yet). Issued cheques take leaves of a cheque
// book on the bank account, which keeps a few leaves free.
#pragma once

#include <cstdint>

#include "platform/runtime/date.h"

namespace quim::sample {

struct ChequeSummary {
  long received = 0, issued = 0, lines = 0;
};

// Works on the tables of the default folder once the ledger is posted;
// throws std::runtime_error with what failed.
ChequeSummary write_pending_cheques(rt::Date end, std::uint64_t seed);

}  // namespace quim::sample
