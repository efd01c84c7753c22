#include "accounting/vouchers/voucherprint.h"

#include "util/messages.h"

namespace quim::accounting::vouchers {

bool open_voucher_print(ui::TBTABLE&, std::string_view, long) {
  util::info_box("Voucher Print", "This option is not available in this version.");
  return true;
}

}  // namespace quim::accounting::vouchers
