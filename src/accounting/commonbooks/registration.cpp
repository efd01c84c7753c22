#include "accounting/commonbooks/registration.h"

namespace quim::accounting::commonbooks {

void register_common_book_classes() {}

}  // namespace quim::accounting::commonbooks
