#include "platform/sql/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace quim::sql {

namespace {

bool succeeded(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Every occurrence of `secret` in `text` replaced by asterisks.
std::string scrubbed(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "***");
  return text;
}

// The driver's diagnostics of a handle, one per line.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string out;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    if (!succeeded(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length))) break;
    if (!out.empty()) out += '\n';
    out += reinterpret_cast<const char*>(message);
    out += " (";
    out += reinterpret_cast<const char*>(state);
    out += ')';
  }
  return out.empty() ? std::string("no message from the driver") : out;
}

bool same_text_blind(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string odbc_value(std::string_view value) {
  // Plain values go as they are (some drivers take braces literally);
  // anything that could end the value or start another is braced.
  const bool plain = value.find_first_of(";{}=") == std::string_view::npos &&
                     (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain) return std::string(value);
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  out += '}';
  return out;
}

std::string connection_string(const ConnectOptions& o) {
  std::string s = "DRIVER=" + odbc_value(o.driver) + ";";
  if (!o.server.empty()) s += "SERVER=" + odbc_value(o.server) + ";";
  if (!o.database.empty()) s += "DATABASE=" + odbc_value(o.database) + ";";
  if (o.user.empty()) {
    s += "Trusted_Connection=yes;";
  } else {
    s += "UID=" + odbc_value(o.user) + ";PWD=" + odbc_value(o.password) + ";";
  }
  return s;
}

// ---------------------------------------------------------------- record set

struct RecordSet::Impl {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  std::vector<std::string> names;
  std::vector<int> scales;
  std::vector<std::optional<std::string>> row;
  std::string secret;

  ~Impl() {
    if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw Error(what + ": " + scrubbed(diagnostics(SQL_HANDLE_STMT, stmt), secret));
  }
  // Reads the whole row in column order, as some drivers require.
  void read_row() {
    row.assign(names.size(), std::nullopt);
    for (std::size_t c = 0; c < names.size(); ++c) {
      std::string value;
      bool null = false;
      for (;;) {
        char buffer[4096];
        SQLLEN indicator = 0;
        const SQLRETURN r =
            SQLGetData(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA) break;
        if (!succeeded(r)) fail("Reading column " + names[c]);
        if (indicator == SQL_NULL_DATA) {
          null = true;
          break;
        }
        // A piece that filled the buffer ends in its terminating zero.
        const std::size_t piece =
            (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)) ? sizeof buffer - 1
                                                                                          : static_cast<std::size_t>(indicator);
        value.append(buffer, piece);
        if (r == SQL_SUCCESS) break;
      }
      if (!null) row[c] = std::move(value);
    }
  }
};

RecordSet::RecordSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RecordSet::RecordSet(RecordSet&&) noexcept = default;
RecordSet& RecordSet::operator=(RecordSet&&) noexcept = default;
RecordSet::~RecordSet() = default;

bool RecordSet::next() {
  const SQLRETURN r = SQLFetch(impl_->stmt);
  if (r == SQL_NO_DATA) {
    impl_->row.clear();
    return false;
  }
  if (!succeeded(r)) impl_->fail("Reading the next row");
  impl_->read_row();
  return true;
}

int RecordSet::columns() const { return static_cast<int>(impl_->names.size()); }

std::string RecordSet::name(int column) const {
  return column >= 0 && column < columns() ? impl_->names[static_cast<std::size_t>(column)] : std::string();
}

int RecordSet::find(std::string_view column_name) const {
  for (std::size_t c = 0; c < impl_->names.size(); ++c)
    if (same_text_blind(impl_->names[c], column_name)) return static_cast<int>(c);
  return -1;
}

std::optional<std::string> RecordSet::text(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= impl_->row.size()) return std::nullopt;
  return impl_->row[static_cast<std::size_t>(column)];
}

std::string RecordSet::text_or_empty(int column) { return text(column).value_or(std::string()); }

double RecordSet::number(int column) {
  const std::string t = text_or_empty(column);
  const char* b = t.c_str();
  while (*b == ' ') ++b;
  char* end = nullptr;
  const double v = std::strtod(b, &end);
  return end == b ? 0.0 : v;
}

int RecordSet::scale(int column) const {
  return column >= 0 && column < columns() ? impl_->scales[static_cast<std::size_t>(column)] : -1;
}

rt::Date RecordSet::date(int column) {
  const std::string t = text_or_empty(column);
  // "YYYY-MM-DD", with or without a time after it.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return rt::Date();
  int y = 0, m = 0, d = 0;
  auto number_at = [&t](std::size_t at, std::size_t n, int& out) {
    const char* b = t.data() + at;
    return std::from_chars(b, b + n, out).ptr == b + n;
  };
  if (!number_at(0, 4, y) || !number_at(5, 2, m) || !number_at(8, 2, d)) return rt::Date();
  return rt::Date::from_ymd(y, m, d);
}

// ---------------------------------------------------------------- connection

struct Connection::Impl {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  std::string secret;
  int query_timeout = 0;

  ~Impl() { close(); }
  void close() {
    if (connected) SQLDisconnect(dbc);
    connected = false;
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = SQL_NULL_HDBC;
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    env = SQL_NULL_HENV;
  }

  // A statement with `params` bound and run. The bound values live in
  // `store` until the statement has run.
  std::unique_ptr<RecordSet::Impl> run(std::string_view text, const std::vector<Param>& params, int timeout = 0) {
    if (!connected) throw Error("The database connection is closed");
    auto rs = std::make_unique<RecordSet::Impl>();
    rs->secret = secret;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &rs->stmt)))
      throw Error("Preparing a query: " + scrubbed(diagnostics(SQL_HANDLE_DBC, dbc), secret));
    if (const int seconds = timeout > 0 ? timeout : query_timeout; seconds > 0)
      SQLSetStmtAttr(rs->stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
    std::string q(text);
    if (!succeeded(SQLPrepare(rs->stmt, reinterpret_cast<SQLCHAR*>(q.data()), static_cast<SQLINTEGER>(q.size()))))
      rs->fail("Preparing the query");

    struct Bound {
      std::string text;
      long long whole = 0;
      double number = 0;
      SQL_DATE_STRUCT date{};
      SQLLEN indicator = 0;
    };
    std::vector<Bound> store(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      Bound& b = store[i];
      const auto n = static_cast<SQLUSMALLINT>(i + 1);
      SQLRETURN r = SQL_SUCCESS;
      if (const auto* s = std::get_if<std::string>(&params[i])) {
        b.text = *s;
        b.indicator = static_cast<SQLLEN>(b.text.size());
        r = SQLBindParameter(rs->stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             std::max<SQLULEN>(b.text.size(), 1), 0, b.text.data(),
                             static_cast<SQLLEN>(b.text.size()), &b.indicator);
      } else if (const auto* w = std::get_if<long long>(&params[i])) {
        b.whole = *w;
        r = SQLBindParameter(rs->stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.whole, 0, nullptr);
      } else if (const auto* x = std::get_if<double>(&params[i])) {
        b.number = *x;
        r = SQLBindParameter(rs->stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.number, 0, nullptr);
      } else if (const auto* d = std::get_if<rt::Date>(&params[i]); d && !d->empty()) {
        b.date.year = static_cast<SQLSMALLINT>(d->year());
        b.date.month = static_cast<SQLUSMALLINT>(d->month());
        b.date.day = static_cast<SQLUSMALLINT>(d->day());
        r = SQLBindParameter(rs->stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &b.date, 0,
                             nullptr);
      } else {  // NULL, or the empty date
        b.indicator = SQL_NULL_DATA;
        r = SQLBindParameter(rs->stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &b.indicator);
      }
      if (!succeeded(r)) rs->fail("Binding value " + std::to_string(i + 1) + " of the query");
    }
    const SQLRETURN r = SQLExecute(rs->stmt);
    if (!succeeded(r) && r != SQL_NO_DATA) rs->fail("Running the query");

    SQLSMALLINT count = 0;
    SQLNumResultCols(rs->stmt, &count);
    for (SQLSMALLINT c = 1; c <= count; ++c) {
      SQLCHAR name[256] = {};
      SQLSMALLINT length = 0, type = 0, decimals = 0, nullable = 0;
      SQLULEN size = 0;
      SQLDescribeCol(rs->stmt, static_cast<SQLUSMALLINT>(c), name, sizeof name, &length, &type, &size, &decimals,
                     &nullable);
      rs->names.emplace_back(reinterpret_cast<const char*>(name));
      switch (type) {
        case SQL_DECIMAL:
        case SQL_NUMERIC:
          rs->scales.push_back(decimals);
          break;
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_TINYINT:
        case SQL_BIGINT:
          rs->scales.push_back(0);
          break;
        default:
          rs->scales.push_back(-1);
      }
    }
    return rs;
  }
};

Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

Connection Connection::open(const ConnectOptions& o) {
  auto c = std::make_unique<Impl>();
  c->secret = o.password;
  c->query_timeout = o.query_timeout_seconds;
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env)))
    throw Error("The ODBC driver manager cannot be used");
  SQLSetEnvAttr(c->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_DBC, c->env, &c->dbc)))
    throw Error("The ODBC driver manager cannot be used: " + diagnostics(SQL_HANDLE_ENV, c->env));
  const SQLULEN timeout = static_cast<SQLULEN>(std::max(o.login_timeout_seconds, 1));
  SQLSetConnectAttr(c->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
  SQLSetConnectAttr(c->dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
  std::string text = connection_string(o);
  SQLCHAR out[1024];
  SQLSMALLINT out_length = 0;
  const SQLRETURN r = SQLDriverConnect(c->dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                       static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &out_length,
                                       SQL_DRIVER_NOPROMPT);
  // The text held the password: wipe it before it goes back to the heap.
  std::fill(text.begin(), text.end(), '\0');
  std::fill(std::begin(out), std::end(out), SQLCHAR{0});
  if (!succeeded(r)) {
    std::string where = o.server.empty() ? o.database : o.server;
    throw Error("Cannot connect to " + where + ": " + scrubbed(diagnostics(SQL_HANDLE_DBC, c->dbc), o.password));
  }
  c->connected = true;
  return Connection(std::move(c));
}

RecordSet Connection::query(std::string_view text, const std::vector<Param>& params, int timeout_seconds) {
  return RecordSet(impl_->run(text, params, timeout_seconds));
}

long long Connection::execute(std::string_view statement, const std::vector<Param>& params) {
  std::unique_ptr<RecordSet::Impl> rs = impl_->run(statement, params);
  SQLLEN rows = 0;
  SQLRowCount(rs->stmt, &rows);
  return rows;
}

void Connection::close() {
  if (impl_) impl_->close();
}

bool Connection::is_open() const { return impl_ && impl_->connected; }

}  // namespace quim::sql
