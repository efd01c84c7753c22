#include "report/fmtdoc/formateditorac.h"

#include "report/fmtdoc/lineeditorac.h"

namespace quim::report::fmtdoc {

const rt::ClassInfo& FORMATEDITORAC::klass() {
  static const rt::ClassInfo c =
      format_editor_class_info("FORMATEDITORAC", [] { return rt::Ref<rt::Object>(rt::make_ref<FORMATEDITORAC>()); });
  return c;
}

rt::Ref<FORMATDETAIL> FORMATEDITORAC::make_line_window() const { return rt::make_ref<FORMATDETAILAC>(); }
rt::Ref<EDITFORMAT> FORMATEDITORAC::make_line_editor() const { return rt::make_ref<EDITFORMATAC>(); }

const rt::ClassInfo& FORMATDETAILAC::klass() {
  static const rt::ClassInfo c =
      format_detail_class_info("FORMATDETAILAC", [] { return rt::Ref<rt::Object>(rt::make_ref<FORMATDETAILAC>()); });
  return c;
}

void register_accounting_format_editor_classes() {
  rt::register_class(FORMATEDITORAC::klass());
  rt::register_class(FORMATDETAILAC::klass());
  register_accounting_line_editor_classes();
}

}  // namespace quim::report::fmtdoc
