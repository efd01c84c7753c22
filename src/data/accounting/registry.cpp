#include "data/accounting/registry.h"

#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/glpart.h"
#include "data/accounting/registers.h"
#include "data/accounting/schedule.h"
#include "data/accounting/tables.h"
#include "data/accounting/vatregister.h"
#include "data/accounting/vatsum.h"
#include "data/accounting/vntype.h"

namespace quim::data::accounting {

void register_accounting_tables() {
  rt::register_class(SCHEDULE::klass());
  rt::register_class(ACCOUNT::klass());
  rt::register_class(GRLEDGER::klass());
  rt::register_class(GLPART::klass());
  rt::register_class(VNTYPE::klass());
  rt::register_class(VHEADER::klass());
  rt::register_class(LINK::klass());
  rt::register_class(BLEDGER::klass());
  rt::register_class(BKTYPE::klass());
  rt::register_class(BKDETAIL::klass());
  rt::register_class(ACADDRES::klass());
  rt::register_class(GLHDR::klass());
  rt::register_class(VATHDR::klass());
  rt::register_class(VATSUM::klass());
  register_register_tables();
  register_narration_function();
  register_migrations();
  for (const TableDecl& d : table_decls())
    if (!rt::find_class(rt::Symbol(d.name))) declared_class(d.name);
}

}  // namespace quim::data::accounting
