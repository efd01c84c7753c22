// Parameter rows and values: between the parameter table and the settings
// objects.
//
// A value is stored as text: its type letter turns it into text
// (CONVERTINTOSTR: "L" "T"/"F", "N" the trimmed number, "S" the trimmed
// text, "D" the trimmed date in the run-wide format), the text is scrambled
// with ENCRYPT2 and put into PVALUE. Reading trims PVALUE, unscrambles it
// and converts the plain text by the kind of the field that receives it.
//
// The loader and the row store work on the program-wide settings objects
// (constants.h) and on a ParamTable (paramtable.h); opening, creating and
// indexing the table is the table class's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"
#include "settings/paramtable.h"
#include "settings/sysconst.h"

namespace quim::settings {

// The plain text of a value by its type letter, cut to the width of PVALUE
// (before scrambling, so that a long value loses only its tail).
std::string param_text(const rt::Usual& value, std::string_view type_letter);
// PVALUE for a plain text; nothing when the scrambled form would not read
// back as the same text (a scrambled first or last byte that is a blank,
// which reading trims away).
std::optional<std::string> scramble_param(std::string_view plain);
// The plain text of a stored PVALUE.
std::string unscramble_param(std::string_view pvalue);
// A plain text converted for a field of that kind: logical TRUE only for
// "T"; numbers read from the start of the text (none gives 0; integers
// truncated and kept within 32 bits; decimals keep the width and decimals
// written); dates in the run-wide format (no date gives the empty date);
// text unchanged.
rt::Usual param_value(std::string_view plain, FieldKind kind);

// The default text of the empty VAT series.
inline constexpr const char* kDefaultVatSeries = "/SV0/SV1/SV2/SV3/";

struct LoadResult {
  bool main_row_found = false;     // the row "1MULTIPCOMP" was there
  std::string principal;           // the principal code whose rows were read
  int loaded = 0;                  // settings found and stored
  std::vector<std::string> notes;  // things the caller should write to the log
};

// Fills the settings objects from the table (the reading half of the
// settings store). The row "1MULTIPCOMP" decides MULTIPCOMP and so whose
// rows are read: those of PCOMP when it is on, else those of principal "1".
// A table without that row leaves MULTIPCOMP as it was, reads principal
// "1" and says so in the notes. A missing row leaves its field unchanged,
// except MULTISERIES, which then follows MULTIGODOWN.
LoadResult load_parameters(ParamTable& table);

// The invoice message from the message file (PCOMP + "MSG.DBF" with several
// principals, "MSG.DBF" otherwise, in the default folder): with stock kept,
// cut or padded to 80 characters (80 blanks without the file); without
// stock, the whole text (empty without the file). A file that exists but
// cannot be read leaves STD_MSG unchanged and returns false.
bool load_invoice_message();
std::string invoice_message_file();

struct StoreResult {
  int found = 0;                    // rows that were in the table
  int added = 0;                    // rows appended
  std::vector<std::string> failed;  // names whose row could not be written
  bool ok() const { return failed.empty(); }
};

// Stores one parameter row under a principal code and constants file name.
// The whole key code + name is always sought first, so a key is stored once
// however many rows name it: a found row gives its unscrambled text to
// element 4 and, with `update`, receives element 3 (a table that already
// holds the key twice has only its first row, the one read, changed). A row
// not found is appended with element 2 when `carried`, else element 3, and
// element 4 receives the text appended.
void store_param_row(ParamTable& table, rt::Array& row, std::string_view code, std::string_view file,
                     bool carried, bool update, StoreResult& result);

// The current principal code (PCOMP with several principals, else "1") and
// the multi-principal file prefix (PCOMP with several principals, else "").
std::string current_principal_code();
std::string multi_principal_prefix();

// Stores rows in a table that already has rows: every row under the current
// principal code, new rows with their carried-over value when the
// principal's "WVCONST.DBF" exists. An empty rows array first receives all
// parameters of the current principal (ADDSYSPARAMETERS).
StoreResult update_filled_table(ParamTable& table, rt::Array& rows, bool update = true);

// Stores every parameter of the current principal in a table that already
// has rows: the seven tables, then the nine parameters of no table.
StoreResult save_parameters(ParamTable& table);

}  // namespace quim::settings
