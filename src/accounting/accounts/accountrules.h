// The rules of the account master, callable without a window: the code a
// new account takes from its name, the print name, the opening balance as
// an amount and a side and its effect on the current balance, the checks of
// the schedule and of the whole entry, and the delete guard.
//
// Promises:
//  - The current balance moves by exactly the change of the opening
//    balance; the form applies it to the row as re-read under its lock, so
//    what another station posted meanwhile stays in the balance.
//  - The delete guard names every place that still holds the account (its
//    ledger lines or its opening balance first, then the masters and
//    settings whose account fields name it). A table that exists but cannot
//    be read refuses the delete with its name: an account is never deleted
//    on a check that could not be made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quim::accounting {

inline constexpr std::size_t kAccountCodeWidth = 7;

// The code made from a name: its first character and the character after
// each blank, upper-cased, padded with blanks or cut to 7. Trailing blanks
// of the name count for nothing; two blanks in a row put a blank in.
std::string account_code_from_name(std::string_view name);
// The print name proposed from a name: each word with a capital first
// letter and small letters after it, blanks kept.
std::string print_name_from_name(std::string_view name);

// The opening balance as the form shows it: the amount without sign and
// the side, 'D' for a debit (negative) balance, 'C' otherwise.
struct OpeningEntry {
  double amount = 0;
  char side = 'C';
};
OpeningEntry opening_entry(double stored);
// The signed balance of an amount and a side ('D' debit, else credit).
double signed_opening(double amount, char side);
// The current balance once the opening balance changes from `old_opening`
// to `new_opening`.
double current_after_opening_change(double current, double old_opening, double new_opening);

// What the schedule number of an account may be.
enum class ScheduleVerdict { Ok, Empty, ClosingStock, Missing };
ScheduleVerdict schedule_verdict(long number, long closing_stock, bool exists);
// The box of a refused schedule; empty for Ok and Empty.
std::string schedule_message(ScheduleVerdict v);

// The entry as OK checks it, first failing rule first.
enum class AccountEntryFault { None, EmptyCode, EmptyName, NoSchedule };
AccountEntryFault account_entry_fault(std::string_view code, std::string_view name, long schedule);
std::string account_entry_message(AccountEntryFault f);

// The places that hold an account, for the delete guard: "Accounts" when a
// ledger line names it, else "Opening Bal." when its opening balance is not
// zero; then "Voucher Type", "Day Book", "Customer", "Salesman", "Tax Type"
// and "Posting Setting" for each table whose account fields hold the code.
// The tables are read in the current company's folder; one that is missing
// holds nothing. `failure` gets the name of a table that could not be read
// and why; the options found so far are answered.
std::vector<std::string> account_uses(std::string_view code, double opening, std::string* failure);
// The delete guard's box for a non-empty list of places.
std::string account_delete_refusal(const std::vector<std::string>& uses);

// The masters and settings tables whose account fields the guard reads:
// the option it reports, the table's class and its account fields.
struct AccountFieldUse {
  const char* option;
  const char* table;
  std::vector<const char*> fields;
};
const std::vector<AccountFieldUse>& account_field_uses();

}  // namespace quim::accounting
