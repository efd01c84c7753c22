// The exports that fill the transfer files from a company's books: a
// month's sales (three files), a period's purchases (two files) and the
// batch prices of a period's purchases (one file), from the VX tables or
// the Zorin tables.
//
// Promises:
//  - All files of one run are written under temporary names in the output
//    folder and renamed over the month's files only once the whole run has
//    succeeded. A run that fails or is stopped leaves the old files as they
//    were and no temporary file behind.
//  - A number that does not fit its transfer field is rounded to the
//    field's decimals, half away from zero; one that still does not fit is
//    written as "*" in every position and listed in the warnings. No digit
//    is ever cut silently.
//  - The source tables are opened shared and read only; nothing is written
//    into them (the Zorin invoice headers are ordered in memory).
//  - A missing folder, a damaged or locked table gives ok false and a
//    message naming what failed and where.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "transfer/orx/naming.h"

namespace quim::transfer {

// Where the books come from.
enum class Source { Vx, Zorin };

enum class ExportKind {
  Sales,     // S, P, C files of a month
  Purchase,  // T, D files of a period, named after its end
  Prices,    // M (VX) or R (Zorin) file of a period, named after its end
};

// The four choices of the sales export.
struct SalesOptions {
  bool free_qty = false;   // FREE_UNITS
  bool discount = false;   // DISCOUNTS
  bool address = false;    // CUST_ADD, CUST_ADD1, CUST_ADD2
  bool telephone = false;  // TEL
};

// One step of the progress window.
struct ExportProgress {
  int step = 0;
  int total = 0;
  std::string title;  // "Please Wait"
  std::string text;   // "Creating Files..."
};

struct ExportRequest {
  ExportKind kind = ExportKind::Sales;
  Source source = Source::Vx;
  // The company's data folder: the source tables.
  std::string data_folder;
  // Where the transfer files go; empty: the data folder.
  std::string out_folder;
  std::string stockist_code;
  // Sales: the month exported (1 to 12) and its year.
  int month = 0;
  int year = 0;
  // Purchase and prices: the period. The purchase export starts at the
  // first day of `from`'s month; the file name follows `upto`.
  rt::Date from;
  rt::Date upto;
  SalesOptions options;
  // The current company's state, written into every customer row.
  std::string company_state;
  // The names of the three VX sale types for the progress texts
  // ("Appending Data from " + name + "..."); empty: those the system
  // constants keep (WSALEPRMPT, DISTPRMPT, PKINVNAME).
  std::string sale_type_names[3];
  // Called at each step; answering false stops the run (nothing replaced).
  std::function<bool(const ExportProgress&)> progress;
  // Asked when the period holds no document, before files holding only the
  // count record (sales, purchase) or a price file without rows are
  // written; answering false ends the run with nothing replaced (declined).
  // Unset: such files are written.
  std::function<bool(const std::string& question)> confirm_no_documents;
};

struct ExportResult {
  bool ok = false;
  bool stopped = false;   // the progress callback stopped the run
  bool declined = false;  // the user chose not to write files without documents
  std::string error;     // what failed and where, when !ok
  // The files written, full names, in letter order of the run.
  std::vector<std::string> files;
  // Rows written per file, closing record included, same order as files.
  std::vector<long> rows;
  // Values that did not fit their field ("S012K043.Dbf record 17 QTY:
  // 123456789.5 does not fit 10.2").
  std::vector<std::string> warnings;
};

// The message listing values written as "*" because they did not fit their
// `places` (fields, places): the first twenty, then how many more there are.
std::string misfit_message(const std::vector<std::string>& warnings, std::string_view places = "fields");

// Runs the export the request names.
ExportResult run_export(const ExportRequest& request);

// The three exports on their own (run_export picks one by kind).
ExportResult export_sales(const ExportRequest& request);
ExportResult export_purchase(const ExportRequest& request);
ExportResult export_prices(const ExportRequest& request);

// The last day of a sales month (the end of the sales period).
rt::Date month_end(int month, int year);

// The start values of the price export's window from the working date:
// the 26th of the month before and the 25th of the working date's month.
struct PricePeriod {
  rt::Date from;
  rt::Date upto;
};
PricePeriod price_period_default(rt::Date working_date);

}  // namespace quim::transfer
