// Posting vouchers into the general ledger.
//
// A voucher is the set of ledger lines (GRLEDGER) that share a series and a
// voucher number; its narration is kept under the line number of two
// blanks. Every function here that adds, changes or removes a line moves
// the balance of the line's account (ACCURBAL) by the same amount in the
// same step, so that an account's current balance stays its opening
// balance plus its lines.
//
// Promises:
//  1. A line and the account rows it moves are all locked before anything
//     is written; a lock that cannot be had stops the posting with its
//     reason, and what was posted before it is whole (lines and balances
//     agree).
//  2. A line for an account that is not in the account table is refused;
//     nothing is written for it.
//  3. Re-posting a voucher rewrites its lines in place (they keep their
//     numbers and bill-link totals), removes the lines no longer needed
//     together with their bill links, and keeps its adjustment lines (line
//     numbers beginning with Chr(254)), whose total the main line
//     Chr(128)+Chr(129) absorbs.
//  4. A voucher left without lines leaves no narration behind.
//  5. No two lines of a voucher get the same line number.
//
// Callers: the invoice postings and reposting runs (LEDGERPOST, LEDGERDEL),
// the day posting of cash memos, the default accounting data (ACNAMEPOST);
// stored text reaches all of them by name (register_posting_functions).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
}  // namespace quim::data::accounting

namespace quim::accounting {

// What a posting function did: done, or the reason it stopped (which line,
// which account, what was in the way).
struct Posted {
  std::string reason;
  explicit operator bool() const { return reason.empty(); }
  static Posted failed(std::string why) { return Posted{std::move(why)}; }
};

// The main line of a voucher, and the first character of adjustment lines.
inline constexpr char kMainLine[] = "\x80\x81";
inline constexpr char kAdjustmentMark = '\xfe';

// A voucher to post: the lines are parallel arrays, one element per line,
// as many lines as accounts. Optional arrays not given take the defaults
// the fields beside them name.
struct Voucher {
  std::string series;
  std::string number;  // filled on the left with "0" to six characters
  rt::Date date;
  std::vector<std::string> accounts;
  std::vector<double> amounts;
  std::string narration;  // the voucher's own
  std::string reference;  // of every line without one of its own
  rt::Date due;           // of the main line
  std::optional<std::vector<std::string>> line_narrations;
  std::optional<std::vector<std::string>> references;  // an empty element: `reference`
  std::optional<std::vector<rt::Date>> dues;            // given: every line's; empty element: `due`
  std::optional<std::vector<std::string>> line_numbers; // given: each line's own number, ascending
};

// The voucher number as the ledger keeps it: right-trimmed and filled on
// the left with "0" to six characters; empty when it is longer than six.
std::string voucher_number(std::string_view number);

// Writes the voucher, rewriting a voucher already posted under its key
// (promise 3). Opens and closes its own tables.
Posted LEDGERPOST(const Voucher& v);
// The same on the caller's tables, which stand in their orders AC_SR and
// GL_SR and stay open: no line numbers, references or due dates per line;
// a line without a narration of its own repeats the voucher's.
Posted LEDGERPOSTSIR(const Voucher& v, data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger);
// Removes the voucher with its bill links and narrations, taking its
// amounts off the balances.
Posted LEDGERDEL(std::string_view series, std::string_view number);

// Makes sure the account exists and writes its name and details: the
// print name when given (else the name, when the name changes), the
// schedule, station and credit days when not empty (0 is empty). The
// table given, if any, keeps its order.
Posted ACNAMEPOST(data::accounting::ACCOUNT* table, std::string_view code, std::string_view name, int schedule,
                  std::string_view station, int credit_days, std::string_view print_name);
// The account's current balance; 0 for a code not in the table. A table
// given is sought in its current order (AC_SR).
double GETCURBAL(std::string_view code, data::accounting::ACCOUNT* table = nullptr);

// Keeps the account table (AC_SR) and the ledger (GL_SR) open for a run of
// postings: while it lives, LEDGERPOST, LEDGERDEL and the invoice postings
// work on its two tables instead of opening and closing their own for each
// voucher. A session made while another lives leaves the outer one in
// charge. A writer that holds the company alone (the sample writer) may
// ask for the tables exclusively.
class PostingSession {
 public:
  explicit PostingSession(bool exclusive = false);
  ~PostingSession();
  PostingSession(const PostingSession&) = delete;
  PostingSession& operator=(const PostingSession&) = delete;
  // Why the tables could not be opened; empty when the session serves (or
  // an outer one does).
  const std::string& failure() const { return failure_; }
  struct Books;

 private:
  std::unique_ptr<Books> books_;
  std::string failure_;
};
// The tables of the session that serves now; null outside one.
data::accounting::ACCOUNT* session_accounts();

// Enters LEDGERPOST, LEDGERPOSTSIR, LEDGERDEL, ACNAMEPOST and GETCURBAL
// for stored text: they answer true or false, and a refusal's reason goes
// to the error log. Idempotent.
void register_posting_functions();

}  // namespace quim::accounting
