#include "accounting/pdc/chequeprint.h"

#include "util/messages.h"

namespace quim::accounting::pdc {

bool open_cheque_list_print(ui::TBTABLE&, std::string_view) {
  util::info_box("Cheque List", "This option is not available in this version.");
  return true;
}

}  // namespace quim::accounting::pdc
