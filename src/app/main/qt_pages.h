// Drawn report pages on Qt's paint devices: a printer queue (through the
// system's printing) or a PDF file.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/host.h"
#include "report/pages.h"

namespace quim::app {

// A printer device for a print job on the set-up's printer (empty: the
// default queue); null with the reason when the station has no such printer.
std::unique_ptr<report::Plotter> qt_page_printer(const gui::PrinterSetup& setup, const std::string& job,
                                                 std::string& why);
// A PDF file in place of a printer: written beside its place and moved
// there only when the document is finished.
std::unique_ptr<report::Plotter> qt_page_pdf(const std::string& path, const gui::PrinterSetup& setup,
                                             const std::string& job, std::string& why);

}  // namespace quim::app
