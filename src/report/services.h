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
  // Sends a finished text file by e-mail (the preview's Email button):
  // title, subject, file.
  std::function<void(const std::string& title, const std::string& subject, const std::string& file)> email_file;
};
ReportServices& report_services();

}  // namespace quim::report
