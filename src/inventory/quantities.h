// Box and loose quantities.
//
// Stock is counted in loose units; a box size of the product, batch or line
// groups them into boxes. These functions split a quantity into boxes and
// loose units, say which unit a line is entered in, turn per-box figures
// into per-unit ones, write the boxes.loose notation of note lines and build
// the printed quantity column of a line with its free and replacement goods.
// Whether a side works in boxes at all is the company's choice
// (SALESINBOX, PURCHINBOX of the system constants); with neither setting,
// quantities are plain loose units. The box-and-loose text itself,
// GETBOXLOOSEQTY, lives with the table classes that show it
// (data/inventory/common.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/inventory/common.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

using data::inventory::GETBOXLOOSEQTY;

// Does the side ("P" purchase, anything else sales) split quantities into
// boxes of this size? Only for a box size above 1; the purchase side
// follows PURCHINBOX when it is set, else SALESINBOX decides.
bool splits_into_boxes(double box_size, std::string_view side);

// The loose units of a quantity: the remainder by the box size (with the
// sign of the box size, -15 in boxes of 10 leaves 5) when the side splits
// it, else the whole quantity.
double GETLOOSEQTY(double quantity, double box_size, std::string_view side = "S");
// The whole boxes: the integer part of quantity / box size when the side
// splits it, else 0.
double GETBOXQTY(double quantity, double box_size, std::string_view side = "S");

// "B" for a box size above 1, "L" for one of 1 or less; with no box size,
// the company's BOXLOOSEFLAG when the side works in boxes, else "L".
std::string GETBOXLOOSEFLAG(std::optional<double> box_size, std::string_view side = "S");

// The choice list of unit flags: {{"Loose", "L"}, {"Box  ", "B"}}.
rt::Array BOXLOOSEARR();

// The factor turning a figure per `from` unit into one per `to` unit while
// either side works in boxes: "B" to "L" is 1 / box size (at least 1), "L"
// to "B" is `factor` as given; 1 otherwise.
double GETPSFACTOR(std::string_view from, std::string_view to, double box_size, double factor);

// A decimal number of boxes in the boxes.loose notation of note lines (2.5
// boxes of 10 are 2.05); a box size of 0 counts as 100.
double PRNCDQTY(double boxes, double box_size = 0);

// The printed quantity column of a line.
struct PrintedQuantity {
  std::string whole;     // the column's text
  std::string quantity;  // the charged part alone
  std::string free;      // the free part (and "R" for replacement goods)
  rt::Symbol mode;       // _NORMAL, or _COMPRESS when boxes and loose units both show
};
// Quantity, free and replacement quantity in one column: loose units alone
// or boxes alone ("*" and the boxes) in `width` positions of normal type,
// else boxes "-" loose units in 1.7 x `width` positions of compressed type.
// The fraction of a free quantity counts as loose units given free and is
// taken off the charged quantity's loose units.
PrintedQuantity GETPRNQTYFMT(double quantity, double free = 0, double replacement = 0, double box_size = 1,
                             int width = 10);

}  // namespace quim::inventory
