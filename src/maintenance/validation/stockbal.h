// The item balances of the main product rebuilt from its stock lines.
//
// Each batch's current and free quantities become its opening ones plus
// the movement of its counted stock lines (issues out, receipts in, by the
// company's letter groups); each product's totals become the sum over its
// batches. With shortage/surplus on, the stored batch quantities are taken
// as the truth instead, and every batch that differs from its lines gets a
// surplus ("U") or shortage ("H") line; one adjustment header per series is
// written for the run before its first line, its value total after the
// last.
//
// A line counts when its series and challan series are plain characters
// (codes below 128) and it is dated in the year or carries an entry
// number; its quantity is the charged one plus the whole free part plus
// the replacement. Running totals are whole numbers (fractions dropped).
#pragma once

#include <set>
#include <string>

#include "data/dbfserver.h"
#include "maintenance/validation/balvalid_run.h"

namespace quim::maintenance::validation {

struct StockBalanceTables {
  data::DBFSERVER& products;  // PRODUCT in PD_CD
  data::DBFSERVER& batches;   // BATCH in BH_PB
  data::DBFSERVER& stock;     // STOCK (any order)
};

struct StockBalanceOptions {
  bool shortage_surplus = false;  // SSYN
  rt::Date year_start;            // STARTFY
  rt::Date year_end;              // ENDFY
  rt::Date working_date;          // CURRENTDATE
  std::string sub_series = "A";   // DEFAULTSSR
  std::string location = "01";    // DEFLOCATION
  // The settings of the company as they stand.
  static StockBalanceOptions current(bool shortage_surplus);
};

struct StockBalanceResult {
  int batches_written = 0, products_written = 0;
  int adjustment_lines = 0;
  std::set<std::string> undefined_series;  // letters in neither group
};

// The whole-number movement of a stock line as the balances count it.
long counted_quantity(double charged, double free, double replacement);
// The print order a product without one gets from its name.
long print_order_of(std::string_view name);

StockBalanceResult validate_stock_balances(const StockBalanceTables& t, const StockBalanceOptions& o, JobContext& ctx);

}  // namespace quim::maintenance::validation
