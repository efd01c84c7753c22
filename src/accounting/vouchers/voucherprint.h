// The voucher print, started from the voucher list for the voucher under
// its cursor; the user may widen the number range before it runs.
#pragma once

#include <string_view>

#include "ui/browse/table.h"

namespace quim::accounting::vouchers {

// Opens the print of one series from `number` on, owned by the list.
bool open_voucher_print(ui::TBTABLE& list, std::string_view series, long number);

}  // namespace quim::accounting::vouchers
