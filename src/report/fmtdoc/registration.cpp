#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/statements.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
  register_format_list_classes();
}

}  // namespace quim::report::fmtdoc
