// Questions that stock reports, the daily report and stored formats ask
// about movements, batches and the sales force.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// What GETLASTTRANS counts. A row moves its charged quantity, the whole
// part of its free quantity and its replacement quantity.
struct Movements {
  double issues = 0;         // of the period
  double receipts = 0;       // of the period
  double recent_issues = 0;  // of the second period (recent_from .. to)
  double breakage = 0;       // of the period, whatever the series
};

// The issues, receipts and breakage of a product (or of one batch) from
// `from` to `to`, and the issues from `recent_from` (empty: the working
// date) to `to`, counting the rows whose kind is one of `kinds` and whose
// series is one of `series`. The stock table keeps its order.
Movements GETLASTTRANS(data::DBFSERVER& stock, std::string_view kinds, std::string_view code, std::string_view batch,
                       rt::Date from, rt::Date to, rt::Date recent_from, std::string_view series);

// The quantity and free quantity of the batch the batch table stands on as
// on a date: its opening quantities and its movements up to the date (hold
// rows left out), or its current quantities when the date is empty or not
// before `today` (empty: the working date). Answers the quantity.
double GETBHCURQTY(data::DBFSERVER& batch, data::DBFSERVER& stock, rt::Date as_on, double& quantity,
                   double& free_quantity, rt::Date today = {});

// The short supplies of a period, one row {master-group name, product name,
// packing, invoiced quantity, stock quantity} per product name, sorted by
// master group and product name.
rt::Array SSLIST(data::DBFSERVER& products, data::DBFSERVER& groups, data::DBFSERVER& master_groups, rt::Date from,
                 rt::Date to);

// The district manager of a representative, as MRNAME hands it back.
struct Manager {
  bool assigned = false;  // a representative was assigned: the fields below were looked up
  std::string name, region, regional_manager;
};

// The representative of a customer (or, with no customer, of a station) in
// a master group, else the one assigned without it: his name (30) when
// `what` is 1, else his code (5); blanks when none is assigned. With
// `manager` his district manager is looked up too (untouched when none is
// assigned).
std::string MRNAME(std::string_view customer, std::string_view station, std::string_view master_group, int what = 1,
                   Manager* manager = nullptr);

// A number rounded to a whole number, half going down: the fraction (to 2
// decimals) must be above 0.5 to round up.
long ADVINT(double number);

}  // namespace quim::inventory
