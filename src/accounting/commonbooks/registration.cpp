#include "accounting/commonbooks/registration.h"

#include "accounting/commonbooks/cashbankbook.h"
#include "accounting/commonbooks/commondaybook.h"

namespace quim::accounting::commonbooks {

void register_common_book_classes() {
  register_common_day_book();
  register_cash_bank_book();
}

}  // namespace quim::accounting::commonbooks
