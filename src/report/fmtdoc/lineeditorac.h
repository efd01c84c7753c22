// The statement line editor of the accounting formats, EDITFORMATAC: the
// shared statement line editor on the accounting window resource. The
// accounting block editor opens it with F2, and each of its levels opens
// the next one of the same class.
#pragma once

#include "report/fmtdoc/lineeditor.h"

namespace quim::report::fmtdoc {

class EDITFORMATAC : public EDITFORMAT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string_view resource_name() const override { return "EditFormatAc"; }

 protected:
  rt::Ref<EDITFORMAT> make_nested() const override;
};

void register_accounting_line_editor_classes();

}  // namespace quim::report::fmtdoc
