#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/fmtconvert.h"
#include "report/fmtdoc/fmtimport.h"
#include "report/fmtdoc/statements.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
  register_format_conversion();
  register_format_import();
}

}  // namespace quim::report::fmtdoc
