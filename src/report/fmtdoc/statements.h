// The statement set of print formats: the functions that format lines call
// by name (ROUT, RROUT, BAROUT, ...), registered for user-written text.
#pragma once

namespace quim::report::fmtdoc {

void register_statement_set();

}  // namespace quim::report::fmtdoc
