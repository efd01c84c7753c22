// The one-time conversion of the YIZ principal's invoices and batches as
// they came over from the older text-mode version.
//
// A marker "YIZOS2WN.DBF" in the company folder asks for it. Each sales
// invoice whose discount sits in the header discount (and that has no cash
// discount rate yet) gets it as its cash discount rate, with the amount it
// applies to; every batch's sale and institution prices get its excise
// duty added.
//
// Promises:
//  - A record that cannot be locked is left as it was, counted and named in
//    a box; the marker then stays, so the conversion runs again.
//  - A batch is converted once: each converted batch is journalled
//    ("YIZBATCH.TXT") as soon as it is written, and a run skips the batches
//    the journal names. The marker and the journal go only when every
//    record is done.
//  - An invoice is converted once: one with a cash discount rate or without
//    a header discount is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quim::maintenance::startup {

inline constexpr const char* kYizMarker = "YIZOS2WN.DBF";
inline constexpr const char* kYizJournal = "YIZBATCH.TXT";

struct YizResult {
  bool ran = false;                        // the marker was there
  int invoices = 0, batches = 0;           // records converted
  std::vector<std::int64_t> locked_invoices, locked_batches;  // record numbers left
  std::string failure;                     // why the run stopped early, if it did
  bool complete() const { return ran && failure.empty() && locked_invoices.empty() && locked_batches.empty(); }
};

// The conversion; what it did. Nothing happens without the marker.
YizResult convert_yiz_data();

// The start-up step: the conversion and, when records were left, a box
// that names them. False when the marker was absent.
bool CONVYIZFROMDOSTOWIN();

}  // namespace quim::maintenance::startup
