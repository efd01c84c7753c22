// The second collector's text files from the Vendra database: the plain
// sales file of a period from the database's stock statement procedure (one
// product record per row it returns), and the three rural files from four
// queries (every customer, every product, the period's sales and purchase
// lines). Layouts, names and packing are those of the VX exports
// (textfiles.h); what differs is where the values come from and how the
// plain file's lines are scrambled.
//
// Promises:
//  - The period reaches the database only as bound dates with four-digit
//    years; no typed text enters a statement.
//  - The connection is opened once, everything is read into memory, and the
//    connection is closed before a file is written. A refused connection or
//    a failed query writes nothing and leaves no folder behind; the message
//    carries the driver's words, never the password.
//  - Files are written under temporary names, packed, the archive read
//    back, and only then are the text files (and the rural folders)
//    removed. Without an archive the files stay and the run answers false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sql/odbc.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "transfer/telva/textfiles.h"
#include "transfer/vendra/vendra.h"

namespace quim::transfer {

struct VendraTextRequest {
  VendraSettings settings;    // the connection and the export folder
  std::string driver;         // empty: vendra_driver()
  std::string stockist_code;  // as the window holds it (15 characters)
  TextPeriod period;
  std::size_t batch_width = 10;  // Batch_Num of the rural transactions
  int login_timeout_seconds = 15;
  // The status-bar texts of the run ("Generate Data For Customer C01").
  std::function<void(const std::string&)> status;
  // Rural: asked when the period holds no sale or purchase line, before
  // any folder or file is made; false ends the run with nothing written
  // (declined). Unset: such files are written.
  std::function<bool(const std::string& question)> confirm_no_documents;
};

// The procedure that gives a period's stock statement, and the ODBC call
// that runs it with its 37 values.
inline constexpr std::string_view kVendraStockProcedure = "uspSalesAndStkStatementRpt";
std::string vendra_stock_call();
// The 37 values in order: the first and last day, NULL, NULL, 0, 0, "S",
// 0, "B", "B", twenty 0, NULL, six 0.
std::vector<sql::Param> vendra_stock_parameters(const TextPeriod& period);
// The procedure may run this long before the run is given up.
inline constexpr int kVendraStockTimeoutSeconds = 10;

// The rural queries. The sales and purchase queries take two bound dates:
// the first day of the period and the day after its last.
const std::string& vendra_customers_query();
const std::string& vendra_products_query();
const std::string& vendra_sales_lines_query();
const std::string& vendra_purchase_lines_query();

// The plain file's lines scrambled as the collector reads them from this
// source: the header and product records field by field, so their line end
// (and a last field of blanks) stays plain; the closing records whole.
std::string scramble_vendra_plain(const std::vector<std::string>& lines);

// A number of a row with the decimals its column keeps; a column without a
// fixed scale gives the decimals its value is written with.
Num row_number(sql::RecordSet& rs, int column);

// The plain sales file of the period, then packing.
TextExportResult export_vendra_plain(const VendraTextRequest& request);
// The three rural files of the period in their folder, then packing.
RuralExportResult export_vendra_rural(const VendraTextRequest& request);

}  // namespace quim::transfer
