#include "accounting/vocabulary.h"

#include "accounting/accounts/registry.h"
#include "accounting/bank/chequereturn.h"
#include "accounting/billlinks.h"
#include "accounting/bank/reconcilewindows.h"
#include "accounting/books/registration.h"
#include "accounting/cashbook/cashbookwindows.h"
#include "accounting/edition/edition.h"
#include "accounting/interest.h"
#include "accounting/trialbal/registration.h"
#include "accounting/finals/registration.h"
#include "accounting/receivables/registration.h"
#include "accounting/statutory/registration.h"
#include "accounting/interchange/registration.h"
#include "accounting/yearend/registration.h"
#include "accounting/datatransfer/registration.h"
#include "accounting/summaries/registration.h"
#include "accounting/inquiry/tranregistration.h"
#include "accounting/inquiry/balregistration.h"
#include "accounting/vatcredit/registration.h"
#include "accounting/interest/registration.h"
#include "accounting/ledger/registration.h"
#include "accounting/statement/registration.h"
#include "accounting/daybook/registration.h"
#include "accounting/commonbooks/registration.h"
#include "accounting/chequelists/registration.h"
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
  inquiry::register_transaction_inquiry_classes();
  inquiry::register_balance_inquiry_classes();
  vatcredit::register_vat_credit_classes();
  interest::register_interest_classes();
  ledger::register_ledger_classes();
  statement::register_statement_classes();
  daybook::register_day_book_classes();
  commonbooks::register_common_book_classes();
  chequelists::register_cheque_list_classes();
  trialbal::register_trial_balance_classes();
  summaries::register_schedule_summary_classes();
  finals::register_final_accounts_classes();
  receivables::register_receivables_classes();
  statutory::register_statutory_classes();
  interchange::register_interchange_classes();
  yearend::register_yearend_classes();
  datatransfer::register_datatransfer_classes();
  edition::register_edition();
}

}  // namespace quim::accounting
