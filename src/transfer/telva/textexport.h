// The second collector's plain sales export from the VX tables: for every
// product of the chosen groups its opening stock, the movements of the
// period by kind and its closing stock; its batches with their quantities;
// and the purchase and transfer-in documents of the period. The file is
// written whole at the end, then packed into an archive beside it.
//
// Promises:
//  - The tables are opened shared and read only; nothing is written into
//    them.
//  - A missing folder, a damaged or locked table, a file that cannot be
//    written: ok false with a message naming what failed and where, and no
//    packing. The text file is written under a temporary name and renamed
//    only when complete.
//  - The plain text file is erased only after the archive has been made and
//    read back; without an archive maker the file stays and the run answers
//    false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "transfer/telva/textfiles.h"

namespace quim::transfer {

// One file to put into an archive: where it is on disk, and the name it is
// stored under (folders separated by "/").
struct PackMember {
  std::string path;
  std::string name;
};

// Makes `archive` holding `members`, replacing an archive of that name, and
// reads it back to check every member is there whole. False with `error`
// when any step fails; a failed archive is not left behind. The program
// installs it where an archive library is built in.
using ArchiveMaker =
    std::function<bool(const std::string& archive, const std::vector<PackMember>& members, std::string& error)>;
ArchiveMaker& archive_maker();

struct TextExportRequest {
  std::string data_folder;    // the company's VX tables
  std::string path;           // destination folder as typed
  std::string stockist_code;  // as the window holds it (padded)
  TextPeriod period;
  // The chosen groups: "/" then each group code followed by "/".
  std::string groups;
  // The status-bar texts of the run ("Generate Data For Product P1").
  std::function<void(const std::string&)> status;
  // Rural: asked when the period holds no transaction line, before files
  // whose transaction file holds none are written; false ends the run with
  // nothing written (declined). Unset: such files are written.
  std::function<bool(const std::string& question)> confirm_no_documents;
};

struct TextExportResult {
  bool ok = false;      // the file was written and packed
  std::string error;    // what failed and where, when !ok
  std::string text_file;  // full name of the text file
  std::string archive;    // full name of the archive, once made
  long products = 0, batches = 0, documents = 0;
  std::vector<std::string> warnings;
};

// The folder of a typed destination (surrounding blanks removed).
std::string destination_folder(const std::string& typed);

// The steps every source's plain export shares. Failures are thrown as
// ExportFailure with what failed and where.
class SourceTable;

// Checks the period and the typed destination folder, sets
// result.text_file to the plain file's full name there, and gives the
// folder.
std::string plain_destination(const TextExportRequest& request, TextExportResult& result);

// Stands `products` (order PD_GP) on each product of the chosen groups in
// turn and calls `product`: "/G1/G2/" gives G1's products, then G2's.
void for_each_group_product(SourceTable& products, const std::string& groups, const std::function<void()>& product);

// The group and the tax rate (tax and surcharge) of the product `products`
// stands on, from the group and tax tables; left as they are when not found.
void add_group_and_tax(ProductRecord& rec, SourceTable& products, SourceTable& groups, SourceTable& taxes);

// Counts the file's records into `result`, writes `bytes` (the file's
// lines scrambled) to result.text_file and packs it in `folder`.
void write_and_pack_plain(const PlainSalesFile& file, const std::string& bytes, const std::string& folder,
                          const TextPeriod& period, TextExportResult& result,
                          const std::function<void(const std::string&)>& status);

// The plain sales export of the period from the VX tables, then packing.
TextExportResult export_plain_text(const TextExportRequest& request);

// Packs one plain text file into "S" + code + ".zip" in its folder and
// erases the text file once the archive is made. False with `error` when
// there is no archive maker or it fails; the text file then stays.
bool pack_plain_text(const std::string& folder, const TextPeriod& period, std::string& archive, std::string& error);

}  // namespace quim::transfer
