// The definitions of the stored system parameters.
//
// Each setting of the system constants object (and a small accounting group
// of the global constants object) is stored as one row of the parameter
// table under a parameter name. Seven tables, one per settings page, say
// which parameters exist, their names, type letters and the fields that hold
// them; each table function builds a new array of parameter rows from the
// current values of the program-wide settings objects (constants.h).
//
// Parameter row, seven elements:
//   1 name (upper case)   2 value carried over   3 value to store
//   4 stored value        5 type letter "L" "N" "S" "D"
//   6 principal code (PCOMP at build time)   7 constants file (CONSTDBF)
// Elements 2 to 4 all hold the field's current value when a row is built.
#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/usual.h"
#include "settings/sysconst.h"

namespace quim::settings {

// Where a table reads a parameter's value, and where a loaded value goes.
enum class ParamHome : unsigned char {
  System,      // a field of the system constants object
  Both,        // a field of the system constants object and its mirror in the global constants
  GlobalOnly,  // only a field of the global constants object
};

struct ParamDef {
  std::string_view name;   // parameter name as stored
  char type;               // type letter of the row
  std::string_view field;  // the field that holds it
  ParamHome home = ParamHome::System;
  bool from_global = false;                 // the table reads the value from the global constants
  FieldKind global_kind = FieldKind::Text;  // kind of a GlobalOnly field
};

// The definitions of each table, in table order.
std::span<const ParamDef> system_params();   // "System", 38
std::span<const ParamDef> default_params();  // "Standard Values", 42
std::span<const ParamDef> edit_params();     // "Edit Control", 30
std::span<const ParamDef> posting_params();  // "Posting A/c", 7
std::span<const ParamDef> prompt_params();   // "Prompt", 21
std::span<const ParamDef> others_params();   // "Others", 22
std::span<const ParamDef> praxvx_params();   // accounting group, 17
std::span<const ParamDef> extra_params();    // the nine that belong to no table
// All 186, in the order ADDSYSPARAMETERS gathers them.
std::span<const ParamDef> all_params();
// The definition of a parameter name (exact, upper case), or null.
const ParamDef* find_param(std::string_view name);

// The current value of a parameter, read from its object (SINVPDFOCUS: "C"
// when ITEMBYCODE is on, else "N").
rt::Usual param_current_value(const ParamDef& def);
// A new row of the definition (elements as above).
rt::Array build_param_row(const ParamDef& def);
// A new array of new rows, one per definition.
rt::Array build_param_rows(std::span<const ParamDef> defs);

rt::Array SYSTEMTABARRAY();
rt::Array DEFAULTTABARRAY();
rt::Array EDITTABARRAY();
rt::Array POSTINGTABARRAY();
rt::Array PROMPTTABARRAY();
rt::Array OTHERSTABARRAY();
rt::Array PRAXVXTABARRAY();
// Replaces SYSCONSTARRAY of the global constants with the 186 rows of all
// seven tables and the nine extra parameters; returns true.
bool ADDSYSPARAMETERS();

}  // namespace quim::settings
