// What the report engine asks of the program. Each entry is optional: the
// program installs them at start (app/hooks.cpp); tests install what they
// watch.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace quim::report {

struct ReportServices {
  // The current company's name and address, for page headings.
  std::function<std::pair<std::string, std::string>()> current_company;
};
ReportServices& report_services();

}  // namespace quim::report
