// The export run for the outside accounting product: the masters into
// "QuimMas.xml" and, for every chosen voucher series, its vouchers followed
// by its receipts ("Rc") or invoice postings into "<series>_QmTrn.xml", all
// in one folder.
//
// Promises:
//  - Each file is one XML document: one envelope, one message per object.
//  - A file is written under a temporary name and renamed only when it is
//    complete; one that cannot be built or written leaves no file behind
//    (an older one of that name stays as it was) and is named in the
//    result's errors. The other files are still written.
//  - A series code's "/", "\" and ".." never reach the file name's folder
//    part: they become "_".
//  - An empty folder is refused before anything is written.
//  - A receipt or deposit series ("RC ", "DP ") gets the invoice export
//    after its vouchers, as receipts against their bills (Agst Ref) under
//    REMOTEIDs of their own.
#pragma once

#include <string>
#include <vector>

#include "accounting/interchange/tallywriters.h"

namespace quim::accounting::interchange {

struct TallySeries {
  std::string code;  // VTSERIES as stored (three characters)
  bool chosen = false;
  std::string name;  // VTNAME
};

struct TallyExportRequest {
  std::string path;  // the folder as typed
  bool masters = true;
  bool vouchers = false;
  std::vector<TallySeries> series;  // in the order of the pick list
  TallySettings settings;           // with the voucher range
};

struct TallyExportResult {
  bool ok() const { return errors.empty(); }
  std::vector<std::string> written;  // full names of the files written
  std::vector<std::string> errors;   // what failed, naming the file or table
  std::vector<long> receipts_without_lines;
};

// "QuimMas.xml"; the file of a series: the code with its blanks, then
// "_QmTrn.xml" ("Rc _QmTrn.xml").
std::string tally_masters_file_name();
std::string tally_series_file_name(std::string_view code);
// Why the request cannot run (an empty folder); empty when it can.
std::string tally_export_problem(const TallyExportRequest& r);
// The full name of a file in the typed folder.
std::string tally_file_path(std::string_view folder, std::string_view name);

// Which further export follows a series' vouchers.
enum class SeriesFollowUp { None, Receipts, Invoices };
SeriesFollowUp tally_follow_up(std::string_view code);

TallyExportResult run_tally_export(const TallyExportRequest& r);

// The messages of the completion box.
std::string tally_export_summary(const TallyExportResult& r);

}  // namespace quim::accounting::interchange
