// Every stock line made to carry the date and the party of its document's
// header, found by the line's letter, series and entry number; lines whose
// header is missing are listed in "ChKInv.PRN" in the company folder,
// which is then opened in the text viewer.
//
// Lines are walked by record number, so each is visited once even when its
// date moves it within the date orders. A wholesale line ("C") made from a
// challan is left alone; a purchase or transfer-in line ("P", "I") made
// from a challan is looked up (and listed when its header is missing) but
// not changed. Letters without a header table are passed over.
#pragma once

#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "maintenance/validation/balvalid_run.h"

namespace quim::maintenance::validation {

struct StockDateResult {
  int lines_written = 0;
  std::vector<std::string> missing;  // the report's lines, sorted
  std::string report;                // the file written; empty when none
  std::string failure;               // the report could not be written
};

// The report's name.
inline constexpr const char* kMissingHeaderReport = "ChKInv.PRN";

// `stock`: the task's STOCK server (its order is kept). `open_viewer`:
// open the report in the text viewer when one was written.
StockDateResult update_stock_dates(data::DBFSERVER& stock, JobContext& ctx, bool open_viewer = true);

}  // namespace quim::maintenance::validation
