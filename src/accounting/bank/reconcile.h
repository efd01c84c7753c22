// Bank reconciliation without a window: the bank ledger (BLEDGER) kept in
// step with a bank account's ledger lines, the four balances of the
// reconciliation window, the lines it lists for a period, the statement's
// sections, and the rules of the bank-date form.
//
// Amounts keep the books' sign: below zero a debit of the bank account
// (money paid into the bank), zero or above a credit. A line with a bank
// date and no book date exists on the bank's side only; the bank's own
// lines carry the series extra_voucher_type().
//
// Promises:
//  - The year start bounds both opening sums inclusively: a line dated or
//    cleared on the first day of the year counts once, in the year.
//  - The statement and the window agree: the statement's bank balance is
//    the window's closing bank balance for the same period. A line the
//    bank cleared in the period but the books hold after it (or not at all)
//    is listed among the bank's own entries, by its sign.
//  - The synchronisation writes a bank-ledger line only under its lock; a
//    line another station holds is left as it is and reported, nothing else
//    is lost; a bank date once entered is never overwritten.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/accounting/books.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::bank {

// The series of the bank's own lines: two characters of code 128.
std::string extra_voucher_type();
// Whether a stored series (three characters, trailing blank) is the bank's own.
bool is_bank_own_series(std::string_view series);

// The bank ledger of the current company in `order`, made first (with its
// index) when the company has none yet; read-only when asked.
rt::Ref<data::accounting::BLEDGER> open_bank_ledger(const char* order, bool read_only);

// One bank-ledger line as the rules read it.
struct BankLine {
  std::string series, voucher, item;
  rt::Date book;  // GLDATE; empty for a line on the bank's side only
  rt::Date bank;  // GLBDATE; empty while not cleared
  double amount = 0;
  std::string narration;
};

// The account's lines in book-date order (empty book dates first), read
// from a soft seek of the code under "BGL_AC"; the server's order and
// record are given back.
std::vector<BankLine> read_bank_lines(data::DBFSERVER& bledger, std::string_view account);

// The balances of the window (books' sign): as per the account books and
// as per the bank, at the period start and at its end.
struct Balances {
  double ledger_opening = 0, ledger = 0, bank_opening = 0, bank = 0;
};
// `opening` is the account's ACOPBAL, `year_start` STARTFY.
Balances reconcile_balances(std::span<const BankLine> lines, double opening, rt::Date from, rt::Date to,
                            rt::Date year_start);

// Whether the window lists a line for the period: booked or cleared in it,
// booked before it and not cleared by its end, or cleared before it and not
// booked by its end (an empty date counts as earlier than every date).
bool line_listed(rt::Date book, rt::Date bank, rt::Date from, rt::Date to);

// What one line adds to the window's closing balances, as the bank-date
// form corrects them after a save: the signed amount in the books when it
// is booked in the year, in the bank when it is also cleared.
struct Contribution {
  double books = 0, bank = 0;
};
Contribution line_contribution(double signed_amount, rt::Date book, rt::Date bank, rt::Date year_start);

// The voucher number as a line stores it: a line booked before the year
// (or not at all) keeps a blank and the last five characters.
std::string written_voucher_number(std::string_view number, rt::Date book, rt::Date year_start);
// The number proposed after the series' last one ("000001" when none).
std::string next_own_number(std::string_view last);

// The reconciliation statement's figures.
struct StatementItem {
  std::string narration;
  double amount = 0;  // signed
};
struct Statement {
  double book_balance = 0;
  std::vector<StatementItem> deposits;  // paid in, not credited by the bank
  std::vector<StatementItem> cheques;   // issued, not debited by the bank
  std::vector<StatementItem> charges;   // the bank's own debits (0 or more)
  std::vector<StatementItem> credits;   // the bank's own credits (below 0)
  // "Less :" / "Add  :" for a debit book balance, "Add :" / "Less  :" else;
  // the first heads the deposits and the charges, the second the cheques
  // and the credits.
  std::string first_prefix, second_prefix;
  double bank_balance = 0;  // books' sign; printed negated
};
// `year_start` is STARTFY: lines booked before it are brought forward from
// the earlier year (ACOPBAL already holds them) and only count when still
// outstanding. The window draws the same line, so both show one balance
// whatever the "Start Date of The Year" setting says.
Statement reconciliation_statement(std::span<const BankLine> lines, double opening, rt::Date from, rt::Date to,
                                   rt::Date year_start);

// The bank-date form's checks, in their order; the text of the first that
// fails, empty when the line may be saved.
struct BankLineEntry {
  std::string series, number;
  bool number_ok = true;  // unique in its series as it would be written
  rt::Date book, bank;
  double amount = 0;      // as typed, without its side
};
std::string bank_line_fault(const BankLineEntry& e);

// Whether the user may change bank lines: not a reports-only user.
bool may_change_bank_lines();

// What a synchronisation did.
struct SyncOutcome {
  long added = 0, refreshed = 0, removed = 0;
  std::vector<std::string> held;  // lines left as they were: locked elsewhere
  std::string failure;            // a table that could not be opened
  bool ok() const { return failure.empty() && held.empty(); }
};
// Adds and refreshes the bank-ledger lines of the account's ledger lines
// dated in the period, and removes the account's lines (dated on or after
// `books_start`, not of the bank's own series) whose voucher line is gone
// or belongs to another account. The server's order is given back.
SyncOutcome update_bank_ledger(data::DBFSERVER& bledger, std::string_view account, rt::Date from, rt::Date to,
                               rt::Date books_start);

}  // namespace quim::accounting::bank
