// The block editor of the accounting formats, FORMATEDITORAC, and its line
// form FORMATDETAILAC: the shared format block editor and line form on the
// accounting window resources. The accounting format list opens the block
// editor as its entry window (Edit); F2 there opens EDITFORMATAC.
#pragma once

#include "report/fmtdoc/formateditor.h"

namespace quim::report::fmtdoc {

class FORMATEDITORAC : public FORMATEDITOR {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string_view resource_name() const override { return "FormatEditorAc"; }

 protected:
  rt::Ref<FORMATDETAIL> make_line_window() const override;
  rt::Ref<EDITFORMAT> make_line_editor() const override;
};

class FORMATDETAILAC : public FORMATDETAIL {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string_view resource_name() const override { return "FormatDetailAc"; }
};

// The accounting block editor, its line form and its statement line editor.
void register_accounting_format_editor_classes();

}  // namespace quim::report::fmtdoc
