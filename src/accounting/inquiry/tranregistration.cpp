#include "accounting/inquiry/tranregistration.h"

#include "accounting/inquiry/tranprint.h"
#include "accounting/inquiry/traninquiry.h"

namespace quim::accounting::inquiry {

void register_transaction_inquiry_classes() {
  register_transaction_inquiry_window();
  register_transaction_inquiry_print();
}

}  // namespace quim::accounting::inquiry
