// The stock check of one item line of an inventory document (a sales
// invoice, a packing slip): can the quantities typed be supplied from
// stock, and if not, why not.
//
// The check runs in a fixed order: the due quantity of a linked customer
// order, the stock of the line's batch (or of its storage location), the
// product's total stock, the charged and free parts separately, and the
// product's minimum stock. Every shortage makes the answer false and has
// its reason (check_stock); VALIDQTY shows each in an error box, and the
// user corrects the line. Depending on the
// settings it also keeps the list of batches an entry window allocates
// from automatically (the window's AUTOBHARRAY), offers the stock transfer
// window to move stock from other locations, and replaces the line's batch
// by one that holds a whole case lot.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

// What the stock check found wrong with a line, in the order it found it.
enum class Shortage {
  OrderDue,      // more than the customer order still has due
  Line,          // the line's batch or location, or the product, is short
  ProductStock,  // the product's stock is short (product-level control)
  Charged,       // the charged part alone is short
  Free,          // the free part alone is short
};
struct ShortageFound {
  Shortage kind;
  std::string reason;  // the sentence the user is shown
};
struct StockVerdict {
  bool ok = true;                      // the line may be accepted
  std::vector<ShortageFound> shortages;
  std::string below_minimum;           // the minimum-stock warning; "" when none
};

// The check of a line without any box: the verdict and its reasons. It may
// still change the line (a case-lot batch), offer a stock transfer through
// the services and hand a short product to the window's SHORTITEMS, as
// VALIDQTY does. `found`, when given, hears each shortage the moment it is
// found (before a later transfer offer). The whole check is off (ok, no
// shortage) while stock control is "3" or "4" or STFALLOW is on.
StockVerdict check_stock(StockLine& line, const std::function<void(const ShortageFound&)>& found = {});

// True when the line may be accepted: check_stock with each shortage shown
// in an error box as it is found, and the minimum-stock warning at the end.
bool VALIDQTY(StockLine& line);

// A figure as the stock messages write it: whole numbers without decimals,
// others with two, trimmed.
std::string stock_figure(double v);

}  // namespace quim::inventory
