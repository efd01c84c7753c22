#include "accounting/datatransfer/registration.h"

namespace quim::accounting::datatransfer {

void register_datatransfer_classes() {}

}  // namespace quim::accounting::datatransfer
