// The list of a register's post-dated cheques, started from the register.
#pragma once

#include <string_view>

#include "ui/browse/table.h"

namespace quim::accounting::pdc {

// Opens the cheque list of `series` ("Rp " or "Ip "), owned by the register.
bool open_cheque_list_print(ui::TBTABLE& register_window, std::string_view series);

}  // namespace quim::accounting::pdc
