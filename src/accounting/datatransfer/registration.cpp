#include "accounting/datatransfer/registration.h"

#include "accounting/datatransfer/importdata.h"
#include "accounting/datatransfer/infotext.h"
#include "accounting/datatransfer/netuse.h"
#include "accounting/datatransfer/vtransfer.h"
#include "accounting/datatransfer/balvalid.h"
#include "accounting/datatransfer/opbaldiff.h"

namespace quim::accounting::datatransfer {

void register_datatransfer_classes() {
  rt::register_class(IMPORTDATA::klass());
  rt::register_class(PRAXIMPORT::klass());
  rt::register_class(NETUSEWIN::klass());
  register_info_text_classes();
  register_balvalid_classes();
  register_opbaldiff_classes();
}

}  // namespace quim::accounting::datatransfer
