#include "accounting/chequelists/registration.h"

namespace quim::accounting::chequelists {

void register_cheque_list_classes() {}

}  // namespace quim::accounting::chequelists
