// The invoice posting run: the wholesale cash memos of one or more date
// ranges posted into the ledger date-wise, one voucher per memo series and
// date (see dayvoucher.h), the vouchers of dates without memos removed,
// each date handled marked posted in POSTDUE, and the date last posted
// kept in "WMPOSTDT.REP".
//
//   PostingRunRequest r;
//   r.ranges = {{from, to}};
//   r.series = {"A"};
//   PostingRunResult done = CMPOST(r);
//   if (!done) show(done.stopped);
//   for (const std::string& d : done.refused) ...   // dates left pending
//
// Promises:
//  1. One run per company at a time: a second run, in this process or at
//     another station, is refused while the first holds the company's run
//     lock (a lock on "CMPOST.LCK" in the company folder, which goes with
//     the run however it ends).
//  2. A range that starts on or before the data-lock date is refused,
//     whichever way the run was asked for. With the transaction history
//     kept (and not reposting) an inverted range and a first date inside
//     the history are refused too.
//  3. A date that would not balance keeps its voucher as it was and stays
//     pending ("P") in POSTDUE; the run goes on and lists it, with why,
//     in `refused`.
//  4. A date whose memos are all registered at the cash counter is a date
//     without memos: its voucher goes and it is marked posted.
//  5. "WMPOSTDT.REP" keeps the later of the date it held and the date just
//     posted.
//  6. Posting the same range twice changes nothing the second time.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting {

struct PostingRange {
  rt::Date from, to;
  bool selected = true;
};

struct PostingRunRequest {
  std::vector<PostingRange> ranges;  // pending dates first, the entered range last
  std::vector<std::string> series;   // the memo series to post, in order
  bool show = true;                  // progress and the final box
  bool repost = false;               // repair bill differences instead of only warning
  // The progress text, when shown.
  std::function<void(const std::string& caption)> progress;
  // The repair question of repost mode (see DayPosting::ask); null: the
  // combo box owned by the shell.
  std::function<std::string(const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& choices,
                            const std::string& default_letter)>
      ask;
};

struct PostingRunResult {
  bool ok = false;
  std::string stopped;               // why the run was refused or stopped
  std::vector<std::string> refused;  // "DD/MM/YYYY series A: why", dates left pending
  long vouchers = 0;                 // dates posted
  long cleared = 0;                  // dates without memos
  explicit operator bool() const { return ok; }
};

// The name of the saved posting date.
inline constexpr const char* kPostingDateFile = "WMPOSTDT.REP";

// The posting date kept by the last run; empty when none.
rt::Date stored_posting_date();

// Why a range may not be posted; empty when it may (promise 2). The
// history checks apply to the range the user `entered`, not to the pending
// dates offered beside it.
std::string range_refusal(rt::Date from, rt::Date to, bool repost, bool entered = true);

// The days still pending in POSTDUE, in date order.
std::vector<rt::Date> pending_posting_dates();

// Runs the posting (promises above). Boxes: the Part's warnings while it
// runs; the caller shows `stopped`, `refused` and the final message.
PostingRunResult CMPOST(const PostingRunRequest& request);

// The text of the final box: "Completed !" and, when dates were left
// pending, which and why.
std::string posting_run_summary(const PostingRunResult& r);

}  // namespace quim::accounting
