// One product's credit/debit-note lines summed per batch and kind, for the
// product-wise expiry, breakage and returns report.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {
class CRDRDTLSERVER;
}

namespace quim::inventory::batches {

struct NoteSummaryRequest {
  std::string code, name;
  rt::Date from, to;        // either may be empty
  std::string basis = "C";  // the rate basis of GETCDPRICE
  bool less_excise = false;
  double strip_size = 0;         // the product's PDLOWUNIT
  std::string kinds;             // empty: every kind
  bool include_flagged = false;  // take lines marked CDRTNFLAG too
};

// Reads the product's lines on the note-line table in its product-and-date
// order (CD_DT) from the from date on, up to the to date, and adds each
// line taken to the row of its batch in `rows` (a CRDRARRAY per product
// and batch, appended when there is none; a godown expiry/breakage row is
// never merged into). Rows already in `rows` stay. Always true.
bool GETPDCRDRARRAY(data::inventory::CRDRDTLSERVER& lines, data::DBFSERVER& batches,
                    const NoteSummaryRequest& request, rt::Array& rows);

// Gives the note-line tables GETPDCRDRARRAY for stored text.
void register_note_summary();

}  // namespace quim::inventory::batches
