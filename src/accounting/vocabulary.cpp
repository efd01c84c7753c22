#include "accounting/vocabulary.h"

#include "accounting/accounts/registry.h"
#include "accounting/bank/chequereturn.h"
#include "accounting/billlinks.h"
#include "accounting/bank/reconcilewindows.h"
#include "accounting/books/registration.h"
#include "accounting/cashbook/cashbookwindows.h"
#include "accounting/edition/edition.h"
#include "accounting/interest.h"
#include "accounting/ledgerpost.h"
#include "accounting/lookups.h"
#include "accounting/masters/masters.h"
#include "accounting/outstanding.h"
#include "accounting/pdc/pdcregister.h"
#include "accounting/pdc/pdcvoucher.h"
#include "accounting/posting/postingwindow.h"
#include "accounting/purchaseline.h"
#include "accounting/purchasepost.h"
#include "accounting/salesfunctions.h"
#include "accounting/salespost.h"
#include "accounting/schedules/registry.h"
#include "accounting/vouchers/missingwindow.h"
#include "accounting/vouchers/numberwindows.h"
#include "accounting/vouchers/voucherprint.h"
#include "accounting/vouchers/voucherlist.h"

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
  masters::register_master_classes();
  books::register_book_classes();
  register_schedule_classes();
  register_account_master_classes();
  register_posting_windows();
  vouchers::register_missing_number_classes();
  cashbook::register_cash_book_classes();
  vouchers::register_voucher_number_classes();
  vouchers::register_voucher_print_classes();
  vouchers::register_voucher_entry_classes();
  pdc::register_cheque_classes();
  pdc::register_pdc_run_classes();
  bank::register_cheque_return_classes();
  bank::register_reconcile_classes();
  edition::register_edition();
}

}  // namespace quim::accounting
