#include "accounting/books/registration.h"

#include "accounting/books/amountcolumn.h"
#include "accounting/books/daybookwindows.h"
#include "accounting/books/vntypewindows.h"

namespace quim::accounting::books {

void register_book_classes() {
  static const bool once = [] {
    rt::register_class(BKAMTCOL::klass());
    register_voucher_type_classes();
    register_day_book_classes();
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::books
