#include "accounting/daybook/registration.h"

#include "accounting/daybook/bookprint.h"
#include "accounting/daybook/columnbook.h"
#include "accounting/daybook/journalbook.h"

namespace quim::accounting::daybook {

void register_day_book_classes() {
  register_journal_book_class();
  register_column_book_classes();
  register_book_print_function();
}

}  // namespace quim::accounting::daybook
