#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/statements.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
}

}  // namespace quim::report::fmtdoc
