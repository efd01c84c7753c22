#include "accounting/chequelists/registration.h"

#include "accounting/chequelists/chqdis.h"
#include "accounting/chequelists/missingcheques.h"
#include "accounting/chequelists/pdclists.h"
#include "accounting/chequelists/pdclprint.h"
#include "accounting/chequelists/selfcheques.h"
#include "accounting/pdc/pdcregister.h"

namespace quim::accounting::chequelists {

void register_cheque_list_classes() {
  // View of a pending cheque opens the cheque entry form.
  pdc::register_cheque_classes();
  for (const rt::ClassInfo* c :
       {&CHQDIS::klass(), &SELFCHEQUES::klass(), &MISSINGCHEQUES::klass(), &PDCLPRINT::klass(),
        &PDCLISTBROWSER::klass(), &PDCRECEIPTLISTBROWSER::klass(), &PDCISSUELISTBROWSER::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::chequelists
