#include "report/textreport/registration.h"

#include "report/textreport/tbreport.h"

namespace quim::report::textreport {

void register_text_reports() {
  rt::register_class(TBREPORT::klass());
  rt::register_class(TBFMTREPORT::klass());
}

}  // namespace quim::report::textreport
