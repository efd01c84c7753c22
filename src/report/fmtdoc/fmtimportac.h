// The accounting side of format import: the "Import Format" window opened
// from the accounting format list (IMPORTFORMATAC), the guarantee that an
// accounting format has lines (CREATEDEFAULTFMTAC), the text import
// (IMPORTTEXTFORMATAC) and the block list of a document type
// (GETFMTBLOCKSAC).
//
// They are the inventory side's rules under the accounting names: the same
// window (its "Import As" look-up is the accounting format list's), the same
// exchange-table and text import, the same character-mode conversion.
#pragma once

#include <string_view>

#include "report/fmtdoc/createdefault.h"
#include "report/fmtdoc/fmtimport.h"

namespace quim::report::fmtdoc {

DefaultFormat CREATEDEFAULTFMTAC(long format_id, std::string_view type, std::string_view description,
                                 const rt::Usual& create_data = {});
// Always true; the outcome is shown in boxes (import_text_format).
bool IMPORTTEXTFORMATAC(std::string_view type, long format_id, std::string_view file, bool ask = false,
                        std::string_view kind = "W");
// The blocks {{caption, block name}, ...} of the document type; empty for an
// unknown code.
rt::Array GETFMTBLOCKSAC(std::string_view type);

class IMPORTFORMATAC final : public IMPORTFORMAT {
 public:
  IMPORTFORMATAC() : IMPORTFORMAT("EFORMATDESCACSLE") {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

void register_accounting_format_import();

}  // namespace quim::report::fmtdoc
