// The report constants: starting values for reports, stored per company in
// the parameter table and per user in the user-parameter table.
//
// Five texts of the system constants and twelve flags held twice (in the
// global constants, which the report base reads, and in the system
// constants, which the per-user copy keeps). Report-constant row, seven
// elements as the company constants' rows: 1 name, 2 and 3 the value, 4 the
// stored text, 5 "S" or "L", 6 PCOMP, 7 "REPCONS.REP".
#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/usual.h"
#include "settings/params.h"
#include "settings/paramtable.h"

namespace quim::settings {

struct RepDef {
  std::string_view name;   // row name
  char type;               // "S" or "L"
  std::string_view field;  // the field of the system constants (and, for a flag, the global constants)
  bool flag_default;       // a flag's starting value
};

// The seventeen rows, in table order.
std::span<const RepDef> report_params();
// The eighteen fields of the per-user copy, in its order.
std::span<const std::string_view> report_user_fields();
// The key of the per-user copy: PCOMP + "REPCONS.REP".
std::string report_user_key();

rt::Array REPORTTABARRAY();
bool ADDREPPARAMETERS();

// Loads the stored rows of a principal into the settings objects. A text
// without a row takes its starting value, a flag without a row its starting
// value (in both objects): nothing of a company opened before survives.
// Nothing is written. Returns the rows found.
int load_report_params(ParamTable& table, std::string_view code);

// Stores rows: a found row gives its stored text to element 4 and, with
// `update`, receives element 3; a missing row is appended (element 2 when
// `carried`, else element 3) and element 4 receives the text written.
StoreResult store_report_rows(ParamTable& table, rt::Array& rows, std::string_view code, std::string_view file,
                              bool carried, bool update);

// Element 4 of each row: its stored text, else the text of element 3.
// Nothing is written.
void read_report_rows(ParamTable* table, rt::Array& rows, std::string_view code);

}  // namespace quim::settings
