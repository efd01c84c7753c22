#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/statements.h"
#include "report/textreport/registration.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
  register_format_list_classes();
  textreport::register_text_reports();
}

}  // namespace quim::report::fmtdoc
