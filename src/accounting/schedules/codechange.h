// Changing an account's code, or a schedule's number, throughout a
// company's data.
//
// An account's code (ACISNO) is kept in the ledger lines, voucher headers
// and types, day-book designs, interest tables, post-dated cheques, bill
// links that name the account, the account's address row, its standard
// narrations, the customers, salespersons and tax types that post to it
// and the posting accounts of the settings. change_account_code rewrites
// every one of them and the account row last; when the new code belongs
// to another account the two are merged: everything moves to the survivor,
// whose balances take the old account's, and the old row goes.
//
// A schedule's number (SCISNO) is kept by its accounts (ACSCISNO), the
// schedules under it (SCMISNO) and the day-book columns (BDSCISNO).
// change_schedule_number rewrites them and the schedule row last.
//
// Promises:
//  1. Every refusal (an empty or unchanged code, a code taken, a number
//     outside 1 to 999, a stock schedule of the settings, a code too long
//     for the bill links that must hold it) is answered before anything is
//     written.
//  2. The master row (the account, a merge's survivor before it, or the
//     schedule) is locked before anything is written and written last; a
//     run that cannot have it changes nothing. Every other row is locked,
//     written and committed on its own; a row whose lock cannot be had
//     stops the run there, and the reason names the table and the record.
//     The same change run again finds what is left under the old code and
//     finishes it.
//  3. A merge adds the old row's opening and current balances to the
//     survivor once, and removes the old row.
//  4. The packed link copies (GLLINK.DBF) of every settling line whose
//     adjustment links were rewritten are rebuilt from the link rows.
//
// The runs take no lock on the company: their callers hold the node table
// alone while they run (GLOBALISUSEDBYOTHERNODE).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "accounting/ledgerpost.h"

namespace quim::accounting {

// Told before each step: its number, the count of steps and its message.
using ChangeProgress = std::function<void(int step, int steps, const std::string& message)>;

// ---- account codes ------------------------------------------------------------------

// What a new code would do to the account `old_code`.
enum class NewAccountCode {
  Free,          // no account has it: a plain change
  Taken,         // another account has it: only a merge can take it
  Invalid,       // empty, or the old code itself
  TooLongForLinks,  // over 6 characters while bill links name the old code
  NoAccount,     // the old code names no account
};
NewAccountCode check_new_account_code(std::string_view old_code, std::string_view new_code);
// The message of a refusal; empty for Free and Taken.
std::string new_account_code_message(NewAccountCode verdict);

// Gives the account `old_code` the code `new_code` everywhere. With `merge`
// a new code that belongs to another account merges the two; without it
// such a code is refused. Empty reason when the change is complete.
Posted change_account_code(std::string_view old_code, std::string_view new_code, bool merge,
                           const ChangeProgress& progress = {});

// ---- schedule numbers ----------------------------------------------------------------

inline constexpr int kLargestSchedule = 999;

// True when the settings keep the number as a stock schedule (opening or
// closing stock).
bool is_stock_schedule(int number);

// Why the schedule `old_number` may not take `new_number`; empty when it may.
std::string schedule_number_refusal(int old_number, int new_number);

// Gives the schedule `old_number` the number `new_number` everywhere.
Posted change_schedule_number(int old_number, int new_number, const ChangeProgress& progress = {});

}  // namespace quim::accounting
