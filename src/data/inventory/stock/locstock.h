// The stock of each batch at each location, kept while the company works
// with several stock locations (MULTIGODOWN):
//  - UPDBHLOCATION places every live batch that has no location row yet at
//    one location (part of switching several locations on);
//  - STKLOCBALVALID rebuilds every location balance from the batches, the
//    stock movements and the stock transfers;
//  - UPDSTKLOCWISE moves a quantity from one location row of a batch to
//    another.
// Every row is changed under its record lock. A row whose lock cannot be had
// is reported, never passed over in silence; a move locks both its rows
// before it changes either. A location row's MRP is the batch's MRP per unit
// (BHMRP divided by the box size, 0 without a box size), whoever writes it.
// With several locations off, nothing is changed and the result is ok.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::data::inventory {

struct LocationStockResult {
  std::string stopped;               // why the run stopped before changing anything
  std::vector<std::string> skipped;  // rows left unchanged: their lock could not be had
  bool ok() const { return stopped.empty() && skipped.empty(); }
  // The text to show the user ("" when ok).
  std::string message() const;
};

LocationStockResult UPDBHLOCATION(std::string_view location);
LocationStockResult STKLOCBALVALID();
// The quantity is added at `to` and taken from `from` (none when blank). A
// missing row at `to` is made unless `no_create`, or when the quantity and
// both free quantities are 0; a missing row at `from` is never made.
// `within_stock`: the giving row must be there and hold the quantity once
// it is locked (another station may have taken from it meanwhile);
// otherwise nothing is moved and the result says why.
LocationStockResult UPDSTKLOCWISE(std::string_view from, std::string_view to, std::string_view product,
                                  std::string_view batch, double quantity, bool no_create = false,
                                  double opening_free = 0, double current_free = 0, bool within_stock = false);

}  // namespace quim::data::inventory
