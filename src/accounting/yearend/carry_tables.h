// What the carry-forward steps of the closing share: the tables of the old
// and the new company of the principal company in hand, whole-record
// copies by field name, and the rules that turn closing stock into
// openings and give carried documents their year-coded series.
//
// The old company is only read here (its tables are opened read-only); the
// new company's tables, in the closing's private folder, are opened for
// exclusive use. Whatever the old company must give up goes on the
// context's removal list.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounting/yearend/closing.h"
#include "data/opened_table.h"
#include "util/server_guards.h"

namespace quim::accounting::yearend {

// One table of the closing: `old_side` in OLDDIR, else in NEWDIR; kept per
// principal company or not as its class says.
class CarryTable : util::ScopeExit {
 public:
  // `open_it` false makes a table that stays closed (a step that needs it
  // only in one mode).
  CarryTable(const ClosingContext& ctx, bool old_side, const char* name, const char* order = nullptr,
             bool optional = false, bool open_it = true);
  // A failure while closing reaches the step, which reports it.
  ~CarryTable() noexcept(false);
  explicit operator bool() const { return static_cast<bool>(t_); }
  data::DBFSERVER& operator*() const { return *t_; }
  data::DBFSERVER* operator->() const { return t_.get(); }
  bool missing() const { return t_.missing(); }
  // Usable: open, or optional and not there.
  bool usable() const { return *this || (optional_ && missing()); }
  // The file as the messages name it ("ASTOCK.DBF").
  const std::string& file() const { return file_; }
  std::string failure() const;
  void close() { t_.close(); }

 private:
  data::OpenedTable<data::DBFSERVER> t_{data::closed_table};
  std::string file_;
  bool known_ = false;  // a table class makes the file
  bool optional_ = false;
};

// The step's failure for a table that could not be opened.
StepResult open_failed(const char* step, const CarryTable& t);

// Appends to `to` a copy of the current record of `from`, field by field
// by name, then `change` (may be empty) writes what differs; committed.
// False when the record could not be appended or written.
bool append_copy(data::DBFSERVER& from, data::DBFSERVER& to, const std::function<void(data::DBFSERVER&)>& change);
// Rewrites the current record under its lock; false when it could not.
bool rewrite(data::DBFSERVER& t, const std::function<void(data::DBFSERVER&)>& change);
// Deletes the current record under its lock.
bool delete_current(data::DBFSERVER& t);

// ---- rules ---------------------------------------------------------------------------

// The year-coded series a carried document gets: a first character below
// code 128 becomes the character of code + 128 + the last digit of the year
// in which the closed year starts; one of 128 or more stays. Nothing when
// the code would pass 255: such a document cannot be told apart and is not
// carried.
std::optional<std::string> year_coded_series(std::string_view series, rt::Date closed_year_start);
// The "Close Data" line for a document that could not be carried.
std::string not_carried_line(std::string_view series, std::string_view kind, long number);

// How closing stock becomes the new year's figures for one record.
enum class StockKind { Batch, ExpiredBatch, Product, Location };
struct StockRule {
  StockKind kind = StockKind::Batch;
  bool transfer = true;          // MTRANSSTOCK
  bool negative_allowed = false;  // USENEGATIVEACTQTY
  bool old_company = false;      // openings taken from the old company (products: LRECALCPRODBAL)
};
struct StockFigures {
  double opening = 0, opening_free = 0;  // at the closing date
  double current = 0, current_free = 0;  // the openings plus the new year's movements
  bool keep = true;                      // false: the record is deleted
};
// `closing_qty`/`closing_free`: the current quantities less the movements
// dated after the closing date (`net_qty`, `net_free`); `expired`: the
// expiry lies more than 365 days before the closing date.
StockFigures stock_figures(const StockRule& rule, double closing_qty, double closing_free, double net_qty,
                           double net_free, bool expired);

// The direction of a stock line's kind: +1 goods in, -1 goods out, 0 neither.
int stock_direction(std::string_view kind);

}  // namespace quim::accounting::yearend
