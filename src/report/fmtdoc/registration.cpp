#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/statements.h"
#include "report/textreport/registration.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
  textreport::register_text_reports();
}

}  // namespace quim::report::fmtdoc
