// The stock check of one item line of an inventory document (a sales
// invoice, a packing slip): can the quantities typed be supplied from
// stock, and if not, why not.
//
// The check runs in a fixed order: the due quantity of a linked customer
// order, the stock of the line's batch (or of its storage location), the
// product's total stock, the charged and free parts separately, and the
// product's minimum stock. Every shortage is shown in an error box and
// makes the answer false; the user corrects the line. Depending on the
// settings it also keeps the list of batches an entry window allocates
// from automatically (the window's AUTOBHARRAY), offers the stock transfer
// window to move stock from other locations, and replaces the line's batch
// by one that holds a whole case lot.
#pragma once

#include <functional>
#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// Charged, free and replacement quantity of a line.
struct LineQuantities {
  double charged = 0, free = 0, replacement = 0;
};

// One line to check. The batch, rate, amount and the two values may be
// changed by the check (see VALIDQTY).
struct StockLine {
  rt::Object* window = nullptr;  // the entry window (ISAPPENDMODE, AUTOBHARRAY, SHORTITEMS)
  std::string checked = "C";     // "C" charged, "F" free, anything else replacement
  bool report_short = false;     // hand a product short in total to the window's SHORTITEMS
  double amount = 0, rate = 0;   // set when a case-lot batch is chosen
  double value1 = 0, value2 = 0;  // set to 0 when the batch is short but the product is not
  std::string document = "S";    // document kind letter
  std::string rate_kind;         // rate kind of the batch price
  std::string product;
  std::string batch;             // replaced when a case-lot batch is chosen
  std::string old_batch;         // the batch the line held before
  LineQuantities now, before;
  double rate_quantity = 0;      // what the rate multiplies into the amount
  rt::Usual order_key;           // seek value of the customer order; nil: no order check
  rt::Usual old_order_key;
  rt::Usual invoice_no;
  data::DBFSERVER* products = nullptr;  // PRODUCT, open
  data::DBFSERVER* batches = nullptr;   // BATCH, open
  data::DBFSERVER* orders = nullptr;    // PORDER, open in the caller's order; null: no order check
  bool min_stock_warning = false;
  std::string location = "01";
  std::string series;  // two letters; empty: "S" + DEFAULTSSR
};

// What the stock transfer window answered.
struct TransferOffer {
  bool shown = false;      // other locations hold stock and the window was shown
  double quantity_now = 0;  // the quantity now at the line's location
  bool cancelled = false;
};

struct AvailabilityServices {
  // Offers the stock transfer window for the product's batch at the
  // location, to cover `wanted` (owner the main window, updating at once).
  // Unset: no window is offered (the shortage is reported as such).
  std::function<TransferOffer(const std::string& product, const std::string& batch, const std::string& location,
                              double wanted, rt::Object* window)>
      offer_transfer;
};
AvailabilityServices& availability_services();

// True when the line may be accepted. The whole check is off while stock
// control is "3" or "4" or STFALLOW is on.
bool VALIDQTY(StockLine& line);

// A figure as the stock messages write it: whole numbers without decimals,
// others with two, trimmed.
std::string stock_figure(double v);

}  // namespace quim::inventory
