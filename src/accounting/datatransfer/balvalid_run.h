// The account balance validation: checks the books of the current company
// and repairs what it can, in seven steps run in a fixed order:
//
//   1. the opening balances of bill-wise accounts from their opening lines,
//      and the total difference of the openings posted to the reserved
//      account SUSOB ("Opening Balance Difference A/c");
//   2. every voucher balances, and its header carries the sum of its credits;
//   3. the cash book's pairs (party line, then the cash line with the
//      opposite amount);
//   4. every account's balance recomputed from the ledger into ACREPBAL;
//   5. the trial balance total;
//   6. ledger lines naming a missing or a closing-stock account;
//   7. wrong current balances replaced by the recomputed ones, accounts
//      sharing a code listed.
//
// Promises:
//  - A cash-book correction is never made unasked: a run without a question
//    (BalValidReport::correct_cash_book empty) only reports the faults; a run
//    with one lists them all first and corrects all or none.
//  - No line of a cash-book voucher whose lines balance is deleted or changed.
//  - Deleted rows are hidden again however the search for SUSOB ends.
//  - Every row written is locked first; a row another station holds keeps
//    its values and is named among the problems. The run always goes through
//    all its steps.
//  - The ledger is read once; the run keeps one small record per line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quim::accounting::datatransfer {

// Where the run reports. Every member may be empty.
struct BalValidReport {
  // The progress: position n of `total`, a title (empty keeps the one shown)
  // and the message line.
  std::function<void(int n, int total, const std::string& title, const std::string& message)> progress;
  // A list to show (caption, fixed text, lines); the run goes on when it is closed.
  std::function<void(const std::string& caption, const std::string& text, const std::vector<std::string>& lines)>
      list;
  // Asked once the cash-book faults have been listed: true corrects them all.
  // Empty: the faults are reported and nothing is changed.
  std::function<bool()> correct_cash_book;
};

struct BalValidResult {
  std::vector<std::string> messages;     // every message line, in order
  std::vector<std::string> unbalanced;   // step 2's list
  std::vector<std::string> cash_faults;  // step 3's faults, as listed
  bool cash_corrected = false;           // step 3's faults were corrected
  std::vector<std::string> missing_codes, closing_stock_accounts;  // step 6's lists
  std::vector<std::string> wrong_balances, duplicate_codes;        // step 7's lists
  double opening_total = 0;    // step 1's total before it was posted
  double trial_difference = 0;  // step 5's sum
  // Rows left as they were (in use at another station), tables that could
  // not be opened: one sentence each.
  std::vector<std::string> problems;
};

// The seven steps over the current company's ACCOUNT, GRLEDGER and VHEADER.
BalValidResult validate_balances(const BalValidReport& report = {});

// The amount text of the messages: the absolute value with the picture, a
// blank and "Dr" or "Cr".
std::string amount_text(double amount, const char* picture = "#########.##");

}  // namespace quim::accounting::datatransfer
