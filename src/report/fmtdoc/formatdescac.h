// The accounting side's description form FORMATDESCAC: the description form
// built from the "FormatDescAc" layout, whose new formats get their default
// lines from the accounting documents' CREATEDEFAULTFMTAC.
#pragma once

#include "report/fmtdoc/formatdesc.h"

namespace quim::report::fmtdoc {

class FORMATDESCAC : public FORMATDESC {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string_view resource_name() const override { return "FormatDescAc"; }
  rt::Symbol default_lines_function() const override { return rt::Symbol("CREATEDEFAULTFMTAC"); }
};

void register_format_desc_ac_classes();

}  // namespace quim::report::fmtdoc
