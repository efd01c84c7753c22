#include "accounting/daybook/registration.h"

namespace quim::accounting::daybook {

void register_day_book_classes() {}

}  // namespace quim::accounting::daybook
