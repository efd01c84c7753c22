#include "report/fmtdoc/formatdescac.h"

namespace quim::report::fmtdoc {

const rt::ClassInfo& FORMATDESCAC::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("FORMATDESCAC", &FORMATDESC::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<FORMATDESCAC>());
  });
  return c;
}

void register_format_desc_ac_classes() { rt::register_class(FORMATDESCAC::klass()); }

}  // namespace quim::report::fmtdoc
