// The default cash-memo format, split into what it asks and reads (the
// invoice kind, the tax types in use, the stationery) and the lines it
// writes from them.
#pragma once

#include <string_view>

namespace quim::report::formats {

// What the tax types applicable for sale use: an incidental charge, a
// surcharge, an additional surcharge (a flag is set by any one such type).
struct CashMemoTaxes {
  bool incidental = false;
  bool surcharge = false;
  bool additional = false;
};

// The tax types of the current company (TAXTYPE, rows with TXFLAG "S");
// a company without the table uses none.
CashMemoTaxes cash_memo_taxes();

// The bottom block's extra lines: the surcharge lines for kind "I" only,
// the incidental-charge line for every kind.
int cash_memo_extra_lines(std::string_view kind, const CashMemoTaxes& taxes);

// Writes the format for a stationery (0 plain paper, other pre-printed) and
// an invoice kind ("I" INVOICE, "V" VAT INVOICE, "M" MRP INVOICE) into
// FMTARRAY.
void write_cash_memo_format(long stationery, std::string_view kind, const CashMemoTaxes& taxes);

}  // namespace quim::report::formats
