// The second collector's rural export from the VX tables: every customer,
// every product, and one line per document line of the period's sales,
// purchases and credit/debit notes, in three text files in a folder of the
// period's own; then the folder is packed into one archive beside it and
// the files and folders are removed.
//
// Promises:
//  - The tables are opened shared and read only; the note lines are put in
//    date order in memory, never through an order written into the tables'
//    shared index files.
//  - A folder or file that cannot be made: ok false with the path, and no
//    packing. The files are written under temporary names and renamed only
//    when complete.
//  - The files and folders are removed only after the archive has been made
//    and read back; otherwise they stay and the run answers false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/masters/purmas.h"
#include "transfer/telva/textexport.h"
#include "transfer/telva/textfiles.h"

namespace quim::transfer {

// What the tax of a transaction line is asked for: the line's table stands
// on the line; the batch table on its batch (or at end when it has none).
struct RuralTaxQuery {
  enum class Kind { Sale, Purchase, CustomerNote, SupplierNote };
  Kind kind = Kind::Sale;
  data::DBFSERVER* line = nullptr;      // STOCK, CRDRDTL or CR2DTL
  data::DBFSERVER* batches = nullptr;   // BATCH, order BH_PB
  data::DBFSERVER* tax_types = nullptr; // TAXTYPE, order TX_NO
  std::string purchase_method;          // the invoice's PIPMNAME (purchases)
  const data::inventory::PMINFO* method = nullptr;  // its rules (purchases)
};

// The tax of one line as the program's tax calculations work it out: the
// sales tax of a sales line, the purchase tax of a purchase line, the total
// tax (tax, surcharge, additional surcharge) of a note line.
using RuralTaxOfLine = std::function<double(const RuralTaxQuery&)>;
// Makes the line-tax calculation of one run over the run's tax-type table:
// its tax calculators live for the whole run, so a tax type they do not
// know is reported once. Installed by the program with its tax engine;
// without it the rural export refuses to run rather than write wrong taxes.
using RuralLineTax = std::function<RuralTaxOfLine(data::DBFSERVER& tax_types)>;
RuralLineTax& rural_line_tax();

// The program's line taxes: the sales tax system's line mode for a sales
// line, the purchase tax system's PCALCAMTTX for a purchase line, the note
// amounts' total tax for a note line.
RuralTaxOfLine tax_engine_line_tax(data::DBFSERVER& tax_types);

struct RuralExportResult {
  bool ok = false;
  std::string error;
  std::string outer_folder;  // the export folder joined with the folder code
  std::string archive;       // outer folder + ".zip", once made
  long customers = 0, products = 0, lines = 0;
  bool declined = false;  // the user chose not to write a period without lines
};

// The period's folder in the export folder and the folder of the same name
// inside it, both made (an existing one is kept). Throws ExportFailure
// naming a folder that cannot be made.
struct RuralFolders {
  std::string outer, inner;
};
RuralFolders make_rural_folders(const std::string& folder, const RuralNames& names);

// The bytes of the three rural files, in the order the names give them.
struct RuralFileBytes {
  std::string customers, products, transactions;
};

// Writes the three files into the inner folder, clears the status text,
// packs the outer folder into an archive beside it (result.archive) and
// removes the files and folders once packed. Throws ExportFailure with what
// failed; the files then stay where they were written.
void write_and_pack_rural(const RuralFolders& folders, const RuralNames& names, const RuralFileBytes& bytes,
                          RuralExportResult& result, const std::function<void(const std::string&)>& status);

// The steps every source's rural export shares: the entries checked and
// the period's two folders made; the customer and product files from their
// tables; the three files written, packed, and removed once packed.
// Failures are thrown as ExportFailure with what failed and where.
class SourceTable;
using RuralRows = std::vector<std::vector<std::string>>;
class RuralOutput {
 public:
  RuralOutput(const TextExportRequest& request, RuralExportResult& result);
  const RuralNames& names() const { return names_; }
  // The stockist code as the files carry it (trimmed).
  const std::string& code() const { return code_; }
  RuralRows customers(SourceTable& customers);
  RuralRows products(SourceTable& products, SourceTable& groups);
  // Writes and packs the three files. A period without transaction lines
  // is asked about first; declined, the period's folders made by this run
  // are removed again and RuralDeclined is thrown.
  void finish(const RuralRows& customers, const RuralRows& products, const RuralRows& transactions,
              std::size_t batch_width);

 private:
  void status(const std::string& text) const;
  const TextExportRequest& r_;
  RuralExportResult& result_;
  RuralNames names_;
  std::string code_;
  RuralFolders folders_;
  bool made_outer_ = false;  // the period's folder was not there before the run
};

// The user chose not to write a period without transaction lines.
class RuralDeclined {};
// Runs a rural export's body: its failure becomes result.error, a decline
// result.declined with a message that nothing was written.
void run_rural(RuralExportResult& result, const std::function<void()>& body);

// The width of the batch number in the batch table's key (BHNOWIDTH).
std::size_t batch_key_width(SourceTable& batches);

// The rural export of the period from the VX tables (the groups of the
// request play no part), then packing.
RuralExportResult export_rural_text(const TextExportRequest& request);

// The note lines of one note table in a period and of the wanted types, in
// date order (rows of one date in table order): their record numbers.
std::vector<std::int64_t> note_lines_in_order(class SourceTable& notes, const TextPeriod& period,
                                              const std::string& types);

}  // namespace quim::transfer
