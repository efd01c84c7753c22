#include "accounting/books/registration.h"

#include "accounting/books/amountcolumn.h"

namespace quim::accounting::books {

void register_book_classes() {
  static const bool once = [] {
    rt::register_class(BKAMTCOL::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::accounting::books
