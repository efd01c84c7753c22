// The accounting constants: their rows in the parameter table.
//
// The accounting constants (posting accounts, schedules, previous years'
// companies, lock date, tax rates, widths, printer texts ...) are fields of
// the global constants object. Each is stored as one row of the parameter
// table under the principal code " " (one blank) and its row name, the value
// scrambled as every parameter is (params.h). The rows of this group are
// told apart from the company constants only by that blank code.
//
// Accounting-constant row, seven elements as the company constants' rows:
//   1 name   2 value   3 value to store   4 stored text
//   5 type letter ("S" "N" "D" "L", "C" a printer text)   6 " "   7 "PRAX.DBF"
//
// Promises:
//  - a row is found only by its whole key: "TXRATE1" never finds the row
//    of "TXRATE12";
//  - loading only reads; a field without a stored row takes its default (or,
//    for a field the company constants also carry, that company's row), so
//    no value of the previously open company survives a change of company;
//  - storing appends every missing row, whether the table is new, empty or
//    filled; a printer text keeps its text;
//  - a row that could not be written is reported by name.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"
#include "settings/params.h"
#include "settings/paramtable.h"
#include "settings/sysconst.h"

namespace quim::settings {

inline constexpr const char* kPraxCode = " ";
inline constexpr const char* kPraxFile = "PRAX.DBF";
// The older product's constants file, migrated once into the table.
inline constexpr const char* kOlderPraxFile = "WINPRAX.DBF";

struct PraxDef {
  std::string_view name;   // row name as the rows carry it
  char type;               // "S" "N" "D" "L" "C"
  std::string_view field;  // the field of the global constants
  FieldKind kind;          // Integer, Decimal, Text, Date or Logical
  // The field's value before any load: a text read by the kind ("T"/"F",
  // a number, "" the empty date, "TODAY" the working day), padded to `width`
  // for texts.
  std::string_view default_text;
  std::size_t width = 0;
};

// The 77 rows, in table order.
std::span<const PraxDef> prax_params();
const PraxDef* find_prax_param(std::string_view name);  // by row name, any case
rt::Usual prax_default(const PraxDef& def);

// PRAXTABARRAY: new rows from the global constants.
rt::Array PRAXTABARRAY();
// ADDPRAXPARAMETERS: SYSCONSTARRAY of the global constants becomes copies of
// the rows.
bool ADDPRAXPARAMETERS();

// Loads the stored constants into the global constants (see the promises).
// `company_code` is the principal whose company-constant rows stand in for
// a shared field without an accounting row.
struct PraxLoadResult {
  int loaded = 0;      // fields taken from accounting rows
  int from_company = 0;  // shared fields taken from the company's rows
  int defaulted = 0;   // fields reset to their defaults
};
PraxLoadResult load_prax_params(ParamTable& table, std::string_view company_code);

// Stores rows (built by PRAXTABARRAY) in the table: a found row gives its
// stored text to element 4 and, with `update`, receives element 3; a missing
// row is appended with element 3, and element 4 receives the text written.
StoreResult store_prax_rows(ParamTable& table, rt::Array& rows, bool update);

// Element 4 of each row becomes its stored text, or the text of element 3
// when the table (null: none) has no row of that name. Nothing is written.
void read_prax_rows(ParamTable* table, rt::Array& rows);

// Reads the company-side copies of the seventeen shared constants (the rows
// of PRAXVXTABARRAY under the principal code) into the global constants; a
// constant without a row keeps its value. Nothing is written.
int load_praxvx_copies(ParamTable& table, std::string_view company_code);

// The older constants file's values (memory variables MCONST1 to MCONST85,
// already restored) taken into the global constants. A variable that is not
// there is nil.
void take_older_prax_values(const std::vector<rt::Usual>& mconst);

}  // namespace quim::settings
