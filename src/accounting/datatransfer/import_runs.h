// The imports from another company: each run reads one kind of master or
// open item from the source company's folder and adds to, or replaces in,
// the current company's tables what the current company lacks.
//
// Promises:
//  - The source company is only read: its tables are opened read-only in
//    its folder, and a source folder that is the current company's own
//    (by canonical path) is refused before anything is opened.
//  - Every row written in the current company is written under its record
//    lock (a new row holds its lock from the append); a row that cannot be
//    had is left as it was, counted and named in the result's problems.
//  - A run repeated adds nothing that the first run added.
//  - Runs that change ledger balances set FLAGG.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::datatransfer {

using Progress = std::function<void(const std::string&)>;

struct ImportResult {
  long added = 0;     // rows appended in the current company
  long changed = 0;   // rows of the current company rewritten
  long removed = 0;   // rows of the current company deleted
  std::vector<std::string> problems;  // rows left as they were, and why
  std::string failure;                // the run could not start or stopped: why
  bool ok() const { return failure.empty(); }
};

// The spaced progress prefix of the import runs.
inline constexpr const char* kPleaseWait = "P l e a s e   W a i t . . . ";

// Why a folder cannot be a source: empty when it can. The folder must be
// set, hold "SCHEDULE.DBF" and not be the current company's folder.
std::string source_folder_problem(std::string_view folder);

// The company folders of the company list: code, name, folder (absolute,
// native), start and end.
struct CompanyRow {
  std::string code, name, folder;
  rt::Date start, end;
};
std::vector<CompanyRow> company_rows();
// The row of the current company (the one whose folder is the current
// folder); empty code when there is none.
CompanyRow current_company_row();

// The first day of the current accounts: the current company's start,
// else SDATE of the global constants.
rt::Date accounts_start();

// Brought-forward voucher number: a blank and the rightmost five characters.
std::string NEWVHNOTOIMPORT(std::string_view voucher);

// Kind A: the source accounts (of the schedule number, 0 all) missing here
// whose schedule exists here.
ImportResult import_accounts(const std::string& source, long schedule, const Progress& progress);
// Kind O: the source's current balances become the opening balances of the
// balance-sheet accounts both companies have. `validate` runs the balance
// validation (current balances from the openings and the postings) after
// the openings were cleared.
ImportResult import_opening_balances(const std::string& source, const Progress& progress,
                                     const std::function<void()>& validate);
// Kinds D, E, T, R and L: the rows of a master the current company lacks,
// looked up by the key field under the tag (place names upper-cased).
ImportResult import_master_rows(const std::string& source, std::string_view table, std::string_view tag,
                                std::string_view key_field, const Progress& progress);
// Kind S: schedules whose master schedule exists here (0 all, else the
// schedules under that master), repeated until a pass adds none.
ImportResult import_schedules(const std::string& source, long master, const Progress& progress);
// Kind B: day books with the columns of the books added.
ImportResult import_books(const std::string& source, const Progress& progress);
// Kind N: standard narrations whose text is new here.
ImportResult import_narrations(const std::string& source, const Progress& progress);
// Kind V: voucher types whose series is new here.
ImportResult import_voucher_types(const std::string& source, const Progress& progress);
// Kind P: the pending bills of one series dated from `from` to `to`, then
// the given repairs (receipt allocations, links), then the replaced
// brought-forward lines of the series removed.
ImportResult import_pending_bills(const std::string& source, std::string_view series, rt::Date from, rt::Date to,
                                  const Progress& progress, const std::function<void()>& repairs);
// Kind C: the post-dated cheques not presented, with their bills and links;
// `repairs` runs the cheque-bill repair after.
ImportResult import_cheques(const std::string& source, const Progress& progress, const std::function<void()>& repairs);
// Kind I: the VAT credit entries still open after the closing date.
ImportResult import_vat_credit(const std::string& source, rt::Date closing);
// Kind K: the bank-ledger lines not cleared by the closing date.
ImportResult import_bank_lines(const std::string& source, rt::Date closing);

}  // namespace quim::accounting::datatransfer
