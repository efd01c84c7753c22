#include "data/accounting/registry.h"

#include "data/accounting/schedule.h"

namespace quim::data::accounting {

void register_accounting_tables() { rt::register_class(SCHEDULE::klass()); }

}  // namespace quim::data::accounting
