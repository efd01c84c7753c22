// Which receipts a batch's stock came from, dated and valued, or what the
// stock is worth at one of the batch's rates (GETSTOCKDT), for the stock
// ageing and dump-stock reports and the daily report's ageing section.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {
class BATCH;
}

namespace quim::inventory::batches {

// The tables GETSTOCKDT reads, open and positioned by the caller: the
// product and group tables on the batch's product and its group, the
// purchase-invoice and transfer-in headers ordered by series and entry
// number. A transfer-in table left null values "I" receipts without a
// header.
struct StockDatingTables {
  data::DBFSERVER* stock = nullptr;
  data::DBFSERVER* product = nullptr;
  data::DBFSERVER* taxtype = nullptr;
  data::DBFSERVER* purchase_methods = nullptr;
  data::DBFSERVER* group = nullptr;
  data::DBFSERVER* purchase_headers = nullptr;
  data::DBFSERVER* transfer_headers = nullptr;
};

struct StockDatingRequest {
  double quantity = 0;
  rt::Date as_on;              // receipts dated after it are passed over; empty: no limit
  bool details = false;        // fill each row's detail array
  std::string mode = "C";      // "C": by receipts; else a rate code of the batch
  double free_excluded = 0;    // rate modes: free quantity left out of the value
  std::string letters = "Pp";  // receipt kinds to scan, in order
  std::string location;        // copied into the detail array
};

// The rows {kind, entry number, date, quantity, value, detail array or
// nil, excise, series} of the current batch: its receipts latest first,
// each taking at most what it brought in, then a row "O" dated with the
// batch's stock date for what no receipt covers; or in a rate mode one
// row "C" with the whole quantity. The stock table's order is put back.
rt::Array GETSTOCKDT(data::inventory::BATCH& batch, const StockDatingTables& tables,
                     const StockDatingRequest& request);

// Gives BATCH its GETSTOCKDT method for stored text and late-bound callers.
void register_stock_dating();

}  // namespace quim::inventory::batches
