#pragma once

namespace quim::report::textreport {

// Makes the text-mode report classes (TBREPORT, TBFMTREPORT) known by name.
void register_text_reports();

}  // namespace quim::report::textreport
