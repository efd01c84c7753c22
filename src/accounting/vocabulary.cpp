#include "accounting/vocabulary.h"

#include "accounting/billlinks.h"
#include "accounting/edition/edition.h"
#include "accounting/interest.h"
#include "accounting/ledgerpost.h"
#include "accounting/lookups.h"
#include "accounting/outstanding.h"
#include "accounting/purchaseline.h"
#include "accounting/purchasepost.h"
#include "accounting/salesfunctions.h"
#include "accounting/salespost.h"

namespace quim::accounting {

void register_accounting_functions() {
  register_purchase_line_functions();
  register_posting_functions();
  register_link_functions();
  register_lookup_functions();
  register_outstanding_functions();
  register_sales_posting_functions();
  register_purchase_posting_functions();
  register_sales_functions();
  register_interest_functions();
  edition::register_edition();
}

}  // namespace quim::accounting
