// Small pieces the cheque lists share: column options, the open of a
// table for reading, and the account look-up field of a parameter row.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "report/report.h"

namespace quim::accounting::chequelists {

using report::column_options;
// A picture block: the absolute amount through `picture`, a blank, and
// "Dr" or "Cr" (ACTTRANS); blank for no amount.
rt::Usual side_picture(const char* picture);
// A field spec as a parameter-row value.
rt::Usual spec_value(rt::Ref<data::FIELDSPEC> s);

// Says that `what` could not be read, naming the table and the reason.
void report_unreadable(const char* table, const std::string& why);

// The shown name and the returned account code of an account look-up row.
struct PickedAccount {
  std::string name;  // right-trimmed
  std::string code;  // padded to 7; blanks when nothing is chosen
};
PickedAccount picked_account(const report::TBWINREPORT& r, rt::Symbol field);

// The heading of a bank's cheque list: the report's period centred, a blank
// line, and the bank's name centred in the large font between the printer
// codes `on` and `off`.
rt::Array period_and_bank_heading(const report::TBWINREPORT& r, std::string_view bank, const std::string& on,
                                  const std::string& off);

}  // namespace quim::accounting::chequelists
