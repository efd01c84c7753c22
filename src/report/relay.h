// The go-between of a report and the windows that call back into it (the
// wait window's Quit, the preview's buttons): it passes those calls on
// while the report lives and answers true once the report has gone, so a
// report and its wait window never keep each other alive.
#pragma once

#include "platform/runtime/object.h"

namespace quim::report {

class ReportRelay final : public rt::Object {
 public:
  explicit ReportRelay(rt::Object* r) : report(r) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Object* report;  // cleared by the report's destructor
};

}  // namespace quim::report
