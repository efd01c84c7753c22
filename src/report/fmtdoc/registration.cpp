#include "report/fmtdoc/registration.h"

#include "report/fmtdoc/fmtconvert.h"
#include "report/fmtdoc/fmtimport.h"
#include "report/fmtdoc/fmttransfer.h"
#include "report/fmtdoc/formateditorac.h"
#include "report/fmtdoc/formatlist.h"
#include "report/fmtdoc/formatlistac.h"
#include "report/fmtdoc/createdefault.h"
#include "report/fmtdoc/fmtreport.h"
#include "report/fmtdoc/fmtreportvx.h"
#include "report/fmtdoc/fmtreportac.h"
#include "report/fmtdoc/statements.h"
#include "report/fmtdoc/varlist.h"
#include "report/textreport/registration.h"

namespace quim::report::fmtdoc {

void register_format_documents() {
  register_statement_set();
  register_format_conversion();
  register_format_import();
  register_format_transfer();
  register_variable_list();
  register_format_list_classes();
  register_accounting_format_editor_classes();
  register_format_list_ac_classes();
  register_createdefault_functions();
  // A document meeting a format without lines imports the legacy text file
  // of its name as a Windows text format.
  set_text_format_importer([](std::string_view type, long format_id, const std::string& file, bool ask) {
    return import_text_format(type, format_id, file, ask, "W").outcome == TextImport::Stored;
  });
  rt::register_class(TBWINFMTREPORT::klass());
  rt::register_class(TBWINFMTREPORTVX::klass());
  register_accounting_format_documents();
  textreport::register_text_reports();
}

}  // namespace quim::report::fmtdoc
