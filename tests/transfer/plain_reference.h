// The plain sales file as the export wrote it before it read the stock
// table in one pass: a seek of the date index per product, of the batch
// index per stock row and a walk of the stock for every opening and batch
// quantity. The tests compare the export's file with this one.
#pragma once

#include <string>

#include "transfer/telva/textexport.h"

namespace quim::test {

// The scrambled bytes of the plain file for `r` (no file written); throws
// what the export would report.
std::string reference_plain_text(const transfer::TextExportRequest& r);

}  // namespace quim::test
