// What the report engine asks of the program. Each entry is optional: the
// program installs them at start (app/hooks.cpp); tests install what they
// watch.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"

namespace quim::report {

struct ReportServices {
  // The current company's name and address, for page headings.
  std::function<std::pair<std::string, std::string>()> current_company;
  // One detail of the current company by its name (NAME, ADDRESS1,
  // STATION, PANNO, TDSACNO...), for prints that show more than the
  // heading does; empty when there is no such detail.
  std::function<std::string(std::string_view field)> company_value;
  // The e-mail composer with a report file attached (title, subject, file);
  // true when it opened. Unset: nothing is sent.
  std::function<bool(rt::Ref<gui::Window> owner, std::string_view title, std::string_view subject,
                     std::string_view file)>
      email_file;
};
ReportServices& report_services();

// A report's output file handed to the e-mail composer through the
// services; false when no composer is installed or it did not open.
bool email_report_file(rt::Ref<gui::Window> owner, std::string_view title, std::string_view subject,
                       std::string_view file);

}  // namespace quim::report
