// TBWINFMTREPORTAC: the base of the accounting documents that print through
// a print format (purchase invoices, order forms, scheme circulars, returns
// to supplier, credit/debit notes, cheques, reminder letters ...).
//
// It shares the whole flow of TBWINFMTREPORTVX (format identity, the
// standard parameter rows, their storage per user, the guarantee that the
// format has lines, the run's frame of format variables) and differs only
// where the accounting documents differ:
//  - the range row never asks for a series;
//  - the page orientation is saved with the other parameters (sixteen
//    values);
//  - the run declares no bar-code font and leaves the settings variables,
//    SCONST, VCONST and the principal company's alias and address empty
//    for the document to fill; CPCOMPANY is the current company and
//    PREMARKS its remarks;
//  - a format without lines is made through CREATEDEFAULTFMTAC.
#pragma once

#include <string>
#include <vector>

#include "report/fmtdoc/fmtreportvx.h"

namespace quim::report::fmtdoc {

// The names the accounting documents' run declares for the format, in
// declaration order.
const std::vector<std::string>& accounting_format_variable_names();

class TBWINFMTREPORTAC : public TBWINFMTREPORTVX {
 public:
  TBWINFMTREPORTAC();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DEFINEFMT() override;
  bool UPDATEFORFORMAT(bool keep_paging = false) override;
  bool ADDDEFAULTFONTS() override;
  std::optional<rt::Array> attribute(std::string_view name) const override;

  // The sixteen values saved per user under PARAMFILENAME, in order.
  static const std::vector<const char*>& accounting_saved_parameter_names();

 protected:
  const std::vector<const char*>& saved_parameters() const override { return accounting_saved_parameter_names(); }
  const std::vector<std::string>& format_variables() const override { return accounting_format_variable_names(); }
  bool asks_series() const override { return false; }
};

void register_accounting_format_documents();

}  // namespace quim::report::fmtdoc
