#include "report/fmtdoc/fmtreportac.h"

#include "platform/runtime/memvar.h"
#include "report/fmtdoc/fmtconvertac.h"
#include "report/fmtdoc/fmtimportac.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

const std::vector<std::string>& accounting_format_variable_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const std::string& v : format_variable_names())
      if (v != "_ZIPBARFONT") n.push_back(v);
    return n;
  }();
  return names;
}

const std::vector<const char*>& TBWINFMTREPORTAC::accounting_saved_parameter_names() {
  static const std::vector<const char*> names = {
      "MSTATIONARY", "PSTATIONARY",   "MFMTFILE",     "PFMTFILE",   "PAGEWIDTH", "PAGELENGTH",
      "DOSBASED",    "FONTFACE",      "FONTFAMILY",   "FONTSIZE",   "LPRNPROMOLINE", "NORIENTATION",
      "NOOFCOPIES",  "MFMTDESC",      "MFMTID",       "MPORT"};
  return names;
}

TBWINFMTREPORTAC::TBWINFMTREPORTAC() = default;

bool TBWINFMTREPORTAC::DEFINEFMT() {
  CREATEDEFAULTFMTAC(MFMTID, MFMTSR, MFMTDESC);
  return true;
}

bool TBWINFMTREPORTAC::UPDATEFORFORMAT(bool keep_paging) {
  using rt::memvar::set;
  TBWINFMTREPORT::UPDATEFORFORMAT(keep_paging);
  UPDATEFORDOSFORMAT();
  // Text output prints once and the format repeats itself; drawn pages are
  // copied by the print job and the format prints one.
  if (DOSBASED) {
    NCOPIES = 1;
  } else {
    NCOPIES = NOOFCOPIES;
    NOOFCOPIES = 1;
  }
  set(Symbol("COPIES"), Usual(NOOFCOPIES));
  set(Symbol("FIRST"), FIRSTNO);
  set(Symbol("LAST"), LASTNO);
  Usual company;
  if (const std::optional<Usual> c = rt::memvar::find(Symbol("CCOMPANY"))) company = *c;
  set(Symbol("CPCOMPANY"), company);
  std::string remarks;
  if (company.is_object()) {
    rt::Object& o = *company.as_object();
    if (o.has_access(Symbol("REMARKS"))) remarks = rt::text_or_empty(o.get(Symbol("REMARKS")));
  }
  set(Symbol("PREMARKS"), Usual(remarks));
  return true;
}

bool TBWINFMTREPORTAC::ADDDEFAULTFONTS() { return TBWINFMTREPORT::ADDDEFAULTFONTS(); }

std::optional<Array> TBWINFMTREPORTAC::attribute(std::string_view name) const {
  return TBWINFMTREPORT::attribute(name);
}

const rt::ClassInfo& TBWINFMTREPORTAC::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBWINFMTREPORTAC", &TBWINFMTREPORTVX::klass());
  return c;
}

void register_accounting_format_documents() {
  rt::register_class(TBWINFMTREPORTAC::klass());
  register_accounting_format_import();
  register_format_convert_dialog();
}

}  // namespace quim::report::fmtdoc
