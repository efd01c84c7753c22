// The Vendra source: a month's sales read from the Vendra product's SQL
// Server database with one query over ODBC and written into the collector's
// three sales transfer files, and the settings of that connection.
//
// Promises:
//  - The month is given to the query as two bound dates, the first day of
//    the month and the first day of the next (a half-open range, so the
//    whole last day belongs to the month whatever its time of day); no
//    typed text ever enters the query text.
//  - The files are written under temporary names and put in place of the
//    month's files only once the whole run has succeeded; a failed
//    connection or query leaves the old files as they were.
//  - The connection lives for the run only and is closed however the run
//    ends. No message holds the password.
//  - NULL columns read as empty values; a row without a product is skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "transfer/orx/exports.h"

namespace quim::sql {
class Connection;
}

namespace quim::transfer {

// The settings file's name in the data folder. A memory-variable file,
// whatever its extension: MCONST1 server, MCONST2 database, MCONST3 export
// folder, MCONST4 user, MCONST5 the password in sealed form.
inline constexpr std::string_view kVendraSettingsFile = "ORXVENDRA.DBF";

struct VendraSettings {
  std::string server;
  std::string database;
  std::string folder = "C:\\VENDRA\\Vendra";
  std::string user = "sa";
  std::string password;
};

// Reads the settings file at `path`; the defaults for a missing file or
// variable. A password kept in clear text by an older release is read as
// it is. A sealed password that cannot be opened leaves the password empty
// and says why in `notice`.
VendraSettings load_vendra_settings(const std::string& path, std::string* notice = nullptr);
// Writes the five values to `path`, the password sealed, replacing the
// file. False with `error` when the password cannot be sealed (nothing is
// written then, the password never goes out in clear text).
bool save_vendra_settings(const std::string& path, const VendraSettings& s, std::string* error = nullptr);

// The first day of the month and the first day of the next.
struct MonthRange {
  rt::Date from;
  rt::Date before;
};
MonthRange month_range(int month, int year);

// The query of a month's invoice lines, its two "?" the bounds above.
const std::string& vendra_query();

// The ODBC driver that reaches the Vendra server.
struct VendraServices {
  // The driver's name as odbcinst lists it. Unset: "FreeTDS".
  std::function<std::string()> odbc_driver;
  // The statement that runs the stock statement procedure with its values
  // bound to "?" marks. Unset: the ODBC procedure call. A database without
  // procedures answers the same values with a query of its own.
  std::function<std::string()> stock_statement;
};
VendraServices& vendra_services();
std::string vendra_driver();

// Opens the Vendra database with the settings' server, database, user and
// password through `driver` (empty: vendra_driver()): the database's own
// login when a user name is given, the integrated login when it is empty;
// the driver never prompts. Every Vendra export connects through here.
// Throws ExportFailure "Cannot connect to the Vendra database:" with the
// driver's message, which never holds the password.
sql::Connection open_vendra_database(const VendraSettings& settings, const std::string& driver,
                                     int login_timeout_seconds = 15);

struct VendraRequest {
  VendraSettings settings;  // server, database, user, password, folder
  std::string driver;       // empty: vendra_driver()
  std::string stockist_code;
  int month = 0;
  int year = 0;
  SalesOptions options;
  int login_timeout_seconds = 15;
  // Called at each of the seven steps; answering false stops the run.
  std::function<bool(const ExportProgress&)> progress;
  // Asked when the month holds no sale, before files holding only the
  // count record are written; false ends the run with nothing replaced
  // (declined). Unset: such files are written.
  std::function<bool(const std::string& question)> confirm_no_documents;
};

// One export run. A connection or query that fails gives ok false and an
// error beginning "Cannot connect to the Vendra database" or "The Vendra
// query failed", with the driver's message.
ExportResult export_vendra(const VendraRequest& request);

}  // namespace quim::transfer
