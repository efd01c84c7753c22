// The export copies of the credit/debit notes: the note lines with
// suppliers (CD2EXPORT) and customers (CDEXPORT), and the note headers with
// suppliers (CH2EXPORT) and customers (CHEXPORT). See exportcopy.h for what
// an export copy is. The two line copies, and the two header copies, have
// the same columns in the orders of their live tables.
#pragma once

#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/exports/exportlayout.h"

namespace quim::data::inventory {

// The 43 note-line columns, in the supplier table's order or the customer
// table's.
rt::Array note_line_fields(bool supplier_order);
// The 30 note-header columns, in the supplier table's order or the
// customer table's (they differ only in where CHTXSEQNO stands).
rt::Array note_header_fields(bool supplier_order);

// The key of a note, series + sub-series + number padded with "0" to 6
// digits ("SA000012"), which is also the seek key of the adjusted invoice
// on CD_SINO.
std::string note_key(std::string_view series, std::string_view sub_series, long number);

class CD2EXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(CD2EXPORT);
};

class CDEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(CDEXPORT);
  // The keys of the notes with at least one line adjusting the invoice
  // series + sub-series + number, each once, in the order in which their
  // first such line stands in CD_SINO. The server's order, row and filter
  // are as before and its clients hear nothing of the walk. An invoice
  // number that no six-digit field can hold adjusts nothing.
  std::vector<std::string> ALLCRDRNOARRAYOFINVOICE(std::string_view series, long number,
                                                   std::string_view sub_series);
};

class CH2EXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(CH2EXPORT);
};

class CHEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(CHEXPORT);
};

}  // namespace quim::data::inventory
