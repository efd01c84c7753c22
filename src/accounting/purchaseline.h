// The amounts of one purchase line under its tax type and the purchase
// method of its document: gross, discounts, excise, I.C., promotion, TP,
// header and lot discounts, taxable values, tax and surcharges, and the
// line's net amount.
//
// The purchase tax system adds these amounts to the line's tax-type item
// (PITAXSYSTEM::PCALCAMTTX takes PCALCAMT as its line calculation); the
// batch net rate (CALCBHNETRT) and the reports value a line with it.
//
// Nothing is rounded on the way except the tax and the surcharges (to 5
// decimals) and the net amount the function returns (to 2 decimals).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "inventory/taxengine.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class PMINFO;
}

namespace quim::accounting {

// The given values of a line, by the positions of PCALCAMT's arguments.
struct PurchaseLine {
  std::string tax_code;               // 3
  double quantity = 0;                // 4 charged quantity
  double free = 0;                    // 5 free quantity (whole free units, loose ones in the decimals)
  double rate = 0;                    // 6 per unit; a negative rate counts by its size
  double excise = 0;                  // 7 per unit; with MTDFLAG "A" an amount per factor unit
  double trade_disc = 0;              // 8
  std::string trade_type = "%";       // 9 "%", or "R"/"W" for an amount per unit
  double scheme_disc = 0;             // 10
  std::string scheme_type = "%";      // 11 as 9
  double lot_disc = 0;                // 12 an amount
  double factor = 1;                  // 17 quantity factor (0 counts as 1)
  double tpr = 0;                     // 19 TP rate per unit
  double hd_disc_per = 0;             // 21 header-discount percentage
  std::string product;                // 29
  std::string batch_no;               // 30
  std::optional<double> mrp_unit;     // 31 not given: from the batch
  std::optional<bool> local_tax;      // 32 not given: from the batch
  double sign = 1;                    // 34 amount factor (0 counts as 1)
};

// Works the line out: `out` is set afresh (its lot_disc is the lot discount
// times the amount factor). `taxtype` is sought by the tax code and left
// there; `batch` (may be null) is moved by the MRP look-ups. `method` null:
// a purchase without a method. Returns the net amount rounded to 2 decimals.
double PCALCAMT(data::DBFSERVER& taxtype, data::DBFSERVER* batch, const PurchaseLine& line,
                const data::inventory::PMINFO* method, inventory::PurchaseLineAmounts& out);

// The same on PCALCAMT's 34 positional arguments as stored text passes
// them (zero-based span; absent or NIL ones take their defaults). The
// by-reference results are written back into positions 12-16, 18, 20,
// 22-28; the tables of positions 1 and 2 must be table servers.
double PCALCAMT(std::span<rt::Usual> args, inventory::PurchaseLineAmounts& out);

// Enters PCALCAMT, and PITAXSYSTEM:PCALCAMTTX, CALCBHNETRT and GETPINETRT,
// which run on it, under their names for stored text and late-bound
// callers.
// Idempotent.
void register_purchase_line_functions();

}  // namespace quim::accounting
