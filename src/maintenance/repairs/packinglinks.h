// Repair of the links of packing-slip lines to the documents they went into.
//
// A packing-slip line turned into an invoice or a transfer out records that
// document's kind, series and number (PKSTSR, PKSTSERIES, PKSTSEQNO). The
// stock line that points back at the slip line (STCHSERIES, STCHSEQNO,
// STOSEQNO; kinds "A", "S", "C" and "O" only, the first in record order when
// several do) must carry that number (STSEQNO). A line whose recorded number
// is not 0 and differs from it (0 when no stock line points back) is faulty:
// the faulty lines are listed in "PackErr.Txt", and after confirmation only
// those lines lose their link (kind and series blank, number 0), each under
// its own lock. A line held by another station, or changed since it was
// listed, is left as it is and named.
#pragma once

#include <string>
#include <vector>

#include "maintenance/repairs/repair_run.h"
#include "platform/gui/window.h"

namespace quim::maintenance::repairs {

struct PackingFault {
  std::int64_t recno = 0;
  long slip = 0;      // PKSEQNO
  long found = 0;     // STSEQNO of the stock line pointing back; 0 when none
  long recorded = 0;  // PKSTSEQNO
  std::string party, product, batch;
  rt::Usual quantity, free_quantity;
};

// The faulty lines of the current principal's packing slips. `failure`
// receives why the tables could not be read.
std::vector<PackingFault> find_packing_faults(std::string* failure = nullptr);

// The text of "PackErr.Txt" (lines ending in CR LF).
std::string packing_fault_report(const std::vector<PackingFault>& faults);

// Clears the link of each listed line that still records the same number.
RepairOutcome clear_packing_links(const std::vector<PackingFault>& faults);

// The command: the maintenance password, the company held alone, the list
// written whole and shown, the question, the change and "Completed". True.
bool UPDATESTISNO(gui::Window& shell);

}  // namespace quim::maintenance::repairs
