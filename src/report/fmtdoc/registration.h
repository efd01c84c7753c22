#pragma once

namespace quim::report::fmtdoc {

// The format-driven document classes, the format list and its windows, and
// the statement set of format lines.
void register_format_documents();

}  // namespace quim::report::fmtdoc
