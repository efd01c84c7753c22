// Connections and record sets over ODBC (unixODBC): a DSN-less connection
// built from named values, one query at a time with its values bound as
// parameters, rows read column by column as text, numbers or dates.
//
// Nothing here knows what the database holds. Errors carry the driver's
// diagnostics and what was being done; a password given to the connection
// never appears in them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::sql {

// A value of a connection string, quoted so that ";", "=", "{" and "}" in
// it cannot end it or add an attribute: "{" + value with "}" doubled + "}".
// A value without them (and without blanks at its ends) goes as it is.
std::string odbc_value(std::string_view value);

// What a DSN-less connection needs. With an empty user the login is the
// driver's integrated one (Trusted_Connection=yes); with a user name, the
// database's own login with the password.
struct ConnectOptions {
  std::string driver;    // the ODBC driver's name, as odbcinst.ini lists it
  std::string server;    // SERVER (left out when empty)
  std::string database;  // DATABASE
  std::string user;      // UID; empty: integrated login
  std::string password;  // PWD
  int login_timeout_seconds = 15;
  int query_timeout_seconds = 300;
};

// The connection string of `o`, every value quoted.
std::string connection_string(const ConnectOptions& o);

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A parameter of a query: text, a whole number, a number, a date or NULL.
using Param = std::variant<std::monostate, std::string, long long, double, rt::Date>;

class Connection;

// The rows of one query, read forward once.
class RecordSet {
 public:
  RecordSet(RecordSet&&) noexcept;
  RecordSet& operator=(RecordSet&&) noexcept;
  ~RecordSet();

  // Moves to the next row; false after the last.
  bool next();
  int columns() const;
  // The column's name as the query gives it.
  std::string name(int column) const;
  // The column (0-based) of that name, case-blind; -1 when there is none.
  int find(std::string_view column_name) const;
  // The value of the current row as text; nullopt for NULL.
  std::optional<std::string> text(int column);
  // Text with NULL read as the empty text.
  std::string text_or_empty(int column);
  // The value as a number; NULL and text that is no number read as 0.
  double number(int column);
  // The value as a date (a date, a time stamp or text "YYYY-MM-DD...");
  // NULL and anything else read as the empty date.
  rt::Date date(int column);
  // The decimals the column keeps: its scale for an exact number column
  // (DECIMAL, NUMERIC), 0 for a whole-number column, -1 for any other
  // (floating point, text), whose values carry no fixed count.
  int scale(int column) const;

 private:
  friend class Connection;
  struct Impl;
  explicit RecordSet(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class Connection {
 public:
  // Connects; throws Error (with the driver's message) when the driver is
  // missing, the server does not answer within the login time-out or the
  // login is refused.
  static Connection open(const ConnectOptions& o);
  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();  // disconnects

  // Runs `query` with `params` bound to its "?" marks in order; throws
  // Error when the query fails. `timeout_seconds` above 0 replaces the
  // connection's query time-out for this query.
  RecordSet query(std::string_view query, const std::vector<Param>& params = {}, int timeout_seconds = 0);
  // Runs a statement that returns no rows; the number of rows changed.
  long long execute(std::string_view statement, const std::vector<Param>& params = {});
  void close();
  bool is_open() const;

 private:
  struct Impl;
  explicit Connection(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quim::sql
