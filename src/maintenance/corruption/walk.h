// The walk that every record check shares, and the value forms its rules use.
//
// A check names the fields it reads, the rule list and how a faulty record's
// row is keyed; walk() does the rest: it resolves the fields once, reads each
// record from the one the table stands on to the end, asks the rules, and
// writes the report lines, the rows and the summary.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "maintenance/corruption/corruption.h"
#include "platform/runtime/usual.h"

namespace quim::maintenance::corruption {

inline constexpr std::string_view kLineBreak = "\r\n";

// ---- value forms ----------------------------------------------------------------
// The text as stored (blank-padded); a number as its number text; "" otherwise.
std::string raw(const rt::Usual& v);
// The text trimmed of blanks on both sides; a number as its number text.
std::string trimmed(const rt::Usual& v);
// A number formatted as text and trimmed; a text trimmed (tables that keep a
// number as text); "" for anything else.
std::string number_text(const rt::Usual& v);
// A text whose trimmed form is empty, an empty date, or no value at all.
bool blank(const rt::Usual& v);

class Record;

// What a rule that held says about the record.
struct Fault {
  std::string lead;
  std::string message;
  bool row_keeps_space = false;  // the row's remark keeps a leading blank
};

// The answer of a rule that held.
inline std::optional<Fault> fault(std::string lead, std::string message, bool row_keeps_space = false) {
  return Fault{std::move(lead), std::move(message), row_keeps_space};
}

// How the row of a faulty record is keyed.
struct RowKey {
  std::string code1;
  std::string name1;
};

struct TableCheck {
  std::string table;                   // the row's TABLE
  std::vector<std::string> fields;     // every field the rules and the key read
  std::vector<std::string> key_fields; // the fields that identify the record for its removal
  std::vector<std::string> optional;   // fields a table may lack: they read as no value
  std::string faulty_summary;
  std::string clean_summary;
  std::function<std::optional<Fault>(const Record&)> rules;  // the first rule that holds
  std::function<RowKey(const Record&)> key;
};

// Walks the table to its end under the check; `flag` is set when a faulty
// record was met (it is never cleared here, so two walks may share it) and
// the summary follows it. Answers `flag`.
bool walk(data::DBFSERVER& table, const TableCheck& check, std::string& text, CorruptRows& rows, bool& flag);

// The values of the record being judged, by field name.
class Record {
 public:
  const rt::Usual& operator()(std::string_view field) const;

 private:
  friend bool walk(data::DBFSERVER&, const TableCheck&, std::string&, CorruptRows&, bool&);
  const std::vector<std::string>* names_ = nullptr;
  std::vector<rt::Usual> values_;
};

// The party look-up rule: the code is not in the master and is not the
// cancelled bill's "CANCL".
bool party_missing(const MasterCodes& parties, const rt::Usual& code);

using CheckedTable = std::unique_ptr<data::OpenedTable<data::DBFSERVER>>;

// A table of the current company opened for reading, in record order, by its
// table class (which gives the principal's prefix where the table has one),
// or, for a name with an extension, by its file name. A missing file is an
// empty table (missing()); a table that cannot be opened is left closed and
// failure() or status says why.
CheckedTable open_for_check(std::string_view name);

// Why an opened-for-check table is not open ("" when it is, or is missing).
std::string open_problem(const data::OpenedTable<data::DBFSERVER>& t, std::string_view name);

}  // namespace quim::maintenance::corruption
