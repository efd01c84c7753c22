#include "report/fmtdoc/lineeditorac.h"

namespace quim::report::fmtdoc {

const rt::ClassInfo& EDITFORMATAC::klass() {
  static const rt::ClassInfo c =
      line_editor_class_info("EDITFORMATAC", [] { return rt::Ref<rt::Object>(rt::make_ref<EDITFORMATAC>()); });
  return c;
}

rt::Ref<EDITFORMAT> EDITFORMATAC::make_nested() const { return rt::make_ref<EDITFORMATAC>(); }

void register_accounting_line_editor_classes() { rt::register_class(EDITFORMATAC::klass()); }

}  // namespace quim::report::fmtdoc
