#include "accounting/datatransfer/registration.h"

#include "accounting/datatransfer/balvalid.h"
#include "accounting/datatransfer/opbaldiff.h"

namespace quim::accounting::datatransfer {

void register_datatransfer_classes() {
  register_balvalid_classes();
  register_opbaldiff_classes();
}

}  // namespace quim::accounting::datatransfer
