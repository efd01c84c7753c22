// The general ledger and the voucher check list: their classes registered by name.
#pragma once

namespace quim::accounting::ledger {

void register_ledger_classes();

}  // namespace quim::accounting::ledger
