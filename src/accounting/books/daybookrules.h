// What a day-book design may be, without a window: its book types and the
// controls each one offers, the checks of a design and of one of its
// columns, the default column headings, the voucher-series list as the
// pick list reads and writes it, the description of a column, and the
// removal of a design with its columns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"

namespace quim::accounting::books {

// ---- book types ---------------------------------------------------------------------

struct BookTypeChoice {
  const char* shown;
  const char* value;
};
// In the order the type box offers them.
inline constexpr std::array<BookTypeChoice, 5> kBookTypes{{{"Account", "A"},
                                                          {"Cash Book", "C"},
                                                          {"Journal", "J"},
                                                          {"Multi Column", "M"},
                                                          {"Others", "O"}}};

// The design's controls as its book type leaves them. A control that is
// switched off keeps its value, and the design is saved with it.
struct BookTypeControls {
  bool account = false;       // the account code and name fields
  bool series = false;        // the voucher-series list
  bool multi_column = false;  // the print choices, the code-block button, the column buttons
  const char* page_skip_caption = "";
  const char* page_skip_help = "";
};
BookTypeControls book_type_controls(std::string_view type);

// ---- checks -------------------------------------------------------------------------

// The first thing that keeps an entry from being saved: the control to
// put the focus on and the message. An empty message lets it be saved.
struct Refusal {
  std::string control;
  std::string message;
  bool refused() const { return !message.empty(); }
};

struct DesignEntry {
  std::string name, code, type;
  std::string account;       // the code typed
  std::string account_name;  // the name it found; empty when it names no account
};
Refusal design_refusal(const DesignEntry& e);

struct ColumnEntry {
  std::string type;     // "A", "S", "C"
  std::string account;  // an account column's code
  long schedule = 0;    // a schedule column's number
  std::string block;    // a code-block column's text
};
Refusal column_refusal(const ColumnEntry& e);

// Which of the column form's fields a column type shows, and the caption
// above it.
struct ColumnTypeControls {
  bool account = false, schedule = false, block = false;
  const char* caption = "";
};
ColumnTypeControls column_type_controls(std::string_view type);

// ---- print choices ------------------------------------------------------------------

struct PrintChoice {
  const char* check_box;
  const char* heading_edit;
  const char* heading;  // given when the box is ticked and the heading is empty
};
inline constexpr std::array<PrintChoice, 9> kPrintChoices{{{"MBKPRNDATE", "MBKDTCD", "Date"},
                                                           {"MBKPRNVNO", "MBKVNOCD", "SeqNo."},
                                                           {"MBKPRNREFNO", "MBKREFCD", "Ref.V.No."},
                                                           {"MBKPRNREFDT", "MBKREFDTCD", "Rf.Dt."},
                                                           {"MBKPRNDREF", "MBKDREFCD", "Dtl. No."},
                                                           {"MBKPRNACNM", "MBKACCD", "Account Name"},
                                                           {"MBKPRNACST", "MBKSTCD", "Station Name"},
                                                           {"MBKPRNNET", "MBKNETCD", "Net Amount"},
                                                           {"MBKPRNPART", "MBKPARTCD", "Narration"}}};
const PrintChoice* print_choice(std::string_view check_box);
// The heading a print choice's edit takes after a click on its box: the
// default when the box is now ticked and the heading is blank; nothing
// otherwise (unticking, or a heading already typed, keeps what is there).
std::optional<std::string> heading_after_click(std::string_view check_box, bool ticked, std::string_view heading);

// ---- the voucher-series list --------------------------------------------------------

// The stored list ("RC,PY" typed, "RC,PY," picked) as the series pick list
// reads its selection: trimmed, one comma added, every comma "/". The empty
// entry a picked list leaves at its end ticks nothing.
std::string series_selection(std::string_view stored);
// The pick list's selection ("RC/PY/") as the design stores it ("RC,PY,").
std::string series_from_selection(std::string_view selection);

// ---- columns and designs in the tables ----------------------------------------------

// The description the column list shows for the current row of `columns`:
// the account's name, the schedule's name, or the code-block text. A code
// that is not found gives the blank name of the table's end-of-file row.
// The account and schedule servers are the caller's, in orders AC_SR and
// SC_SR; their records move.
std::string column_description(data::DBFSERVER& columns, data::DBFSERVER& accounts, data::DBFSERVER& schedules);

// Removes the design standing in `designs` together with every column of
// it in `columns` (order BD_SR). Everything is locked first: when the
// design or one column is held elsewhere nothing is removed and the answer
// says what was held. An empty answer: all of it is gone.
std::string delete_design(data::DBFSERVER& designs, data::DBFSERVER& columns);

}  // namespace quim::accounting::books
