#include "accounting/statutory/registration.h"

#include "accounting/statutory/form16a.h"
#include "accounting/statutory/tdscert.h"
#include "accounting/statutory/tdsreg.h"
#include "accounting/statutory/tdslists.h"
#include "accounting/statutory/fbtheads.h"
#include "accounting/statutory/fbtreport.h"
#include "accounting/statutory/dailytemplates.h"
#include "accounting/statutory/vatpay.h"
#include "accounting/statutory/depprint.h"
#include "accounting/statutory/depwindows.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_tds_certificate_form();
  register_form16a_class();
  register_tds_register_class();
  register_tds_list_classes();
  register_fbt_head_classes();
  register_fbt_report_class();
  register_daily_classes();
  register_vat_payment_classes();
  register_depreciation_windows();
  register_depreciation_print();
}

}  // namespace quim::accounting::statutory
