// The cash book's entries: the rules of an entry and the writing of its two
// ledger lines, without a window.
//
// An entry is a pair of GRLEDGER lines of the series "CB " whose voucher
// number is the day (YYMMDD): the other account's line (+amount for a
// receipt, -amount for a payment) and, under the next line serial, the cash
// account's line with the amount negated. A day's first entry takes the
// serials Chr(128)+Chr(130) and Chr(128)+Chr(131); each later one the two
// serials after the highest of the day.
//
// Promises:
//  - A day's serials are drawn and both lines written while this station
//    holds the day (DayHold), so two stations never draw the same serials.
//    The hold is a lock of the station's process: it goes with the process.
//  - A day whose serials are used up refuses the entry; nothing is written.
//  - Both lines are locked (or appended, which locks them) before any
//    account balance moves; a line held elsewhere refuses the entry or the
//    delete with its reason and nothing changes.
//  - An entry dated on or before the data-lock date is refused (a super
//    user working without a user code is not held by it), as is one whose
//    account or the cash account is not in the account list.
//  - Every saved or deleted entry moves the two accounts' current balances
//    by exactly its lines' amounts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/periodlock.h"
#include "data/tablehold.h"
#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
}  // namespace quim::data::accounting

namespace quim::accounting::cashbook {

// The cash book's series, with its trailing blank.
inline constexpr const char* kSeries = "CB ";

// The cash account's code: CASH of the global constants padded to 7
// ("CASH" and three blanks when it is not set).
std::string cash_code();

// The day's voucher number: the date as YYMMDD.
std::string day_number(rt::Date day);

// The side a ledger line of the cash book belongs to: a receipt is the cash
// line of a receipt (cash, negative) or its other line (another account,
// positive). Codes are compared as 7-character codes.
bool receipt_side(std::string_view account, double amount, std::string_view cash);

// The serials of the next entry after the day's highest serial (empty: the
// day has none yet): the other line's and the cash line's. Nothing when
// the day's serials are used up.
struct Serials {
  std::string other, cash;
};
std::optional<Serials> next_serials(std::string_view highest);

// What the user entered for one entry.
struct EntryInput {
  rt::Date day;
  bool receipt = true;
  std::string account;  // the other account's code
  double amount = 0;    // typed; the side gives the sign
  std::string reference;
  std::string narration;
};

// Why the entry may not be saved, checked in this order: "Empty Account
// Code", "Nil Amount", "Please Change Account" (the other account is the
// cash account), the data-lock date ("Invalid Date.  Date <= Data Lock
// Date."). Empty when it may.
std::string entry_refusal(const EntryInput& e, std::string_view cash, const data::PeriodLock& lock);

// Holds the day of the cash book for this station while its serials are
// drawn and its lines written; another station asking for the same day
// waits for it a short while. held() is false when it could not be had.
class DayHold {
 public:
  DayHold(data::DBFSERVER& ledger, rt::Date day, int tries = 0);
  bool held() const { return hold_.held(); }
  // Why the day is not held: another station holds it (day_held_text) or
  // the ledger's file could not be opened for the hold. Empty when held.
  std::string refusal() const;

 private:
  rt::Date day_;
  data::TableHold hold_;
};

// The text shown when another station holds the day.
std::string day_held_text(rt::Date day);

// Writes one entry through two ledger servers of the company: `line`
// holds the other account's line (the new record appended by the caller and
// locked, or the line being changed, locked), `own` is a second ledger
// server used for the search of serials and for the cash line. prepare()
// runs under the day's hold and secures the cash line; write() then stores
// both lines and moves the balances. An entry prepared and not written is
// given up when the writer goes: the cash record it appended is deleted
// again and its lock released.
class EntryWriter {
 public:
  EntryWriter(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& own);
  ~EntryWriter();
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  // A new entry (`line` == nullptr) or the change of the entry whose other
  // line is `line`'s current record. Empty, or the reason nothing can be
  // written (serials used up, the cash line held elsewhere, an account not
  // in the list). The caller holds the day.
  std::string prepare(const EntryInput& e, data::accounting::GRLEDGER* changed_line);
  bool prepared() const { return prepared_; }
  // Writes the other line into `line`'s current record (locked), commits
  // it, then the cash line, moving both balances. The cash account's
  // "Negative Cash Balance" text, when the save leaves cash in credit, is
  // put into `cash_notice`. Answers the change of the cash line's amount
  // (new cash amount less the old one).
  double write(data::accounting::GRLEDGER& line, std::string* cash_notice = nullptr);
  // The serials the entry was given.
  const Serials& serials() const { return serials_; }

 private:
  void give_up() noexcept;
  double store(data::accounting::GRLEDGER& line, std::string* cash_notice);
  data::accounting::ACCOUNT& accounts_;
  data::accounting::GRLEDGER& own_;
  EntryInput input_;
  Serials serials_;
  std::string cash_;
  std::string old_account_;
  double old_amount_ = 0;  // the other line's old amount (change)
  bool change_ = false;
  bool prepared_ = false;
  bool cash_appended_ = false;
  std::int64_t cash_recno_ = 0;
};

// Deletes the entry whose other line is `line`'s current record (locked by
// the caller) together with its cash line and both narrations, taking the
// amounts off both balances. The caller holds the day. Empty, or the reason
// nothing was deleted (the cash line held elsewhere, the lock date). The
// other line's removal is left to `remove_line` (the entry form's own
// delete), called after its narration has gone; answers in `cash_change`
// the change of the cash amount (minus the deleted cash line's amount; 0
// when the cash line was already gone, which leaves the cash balance).
std::string delete_entry(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& own,
                         data::accounting::GRLEDGER& line, const data::PeriodLock& lock,
                         const std::function<void()>& remove_line, double* cash_change = nullptr);

// Adds a whole entry (hold, append, write) through its own servers: the
// way a batch or a second station enters one. Empty, or the reason.
std::string add_entry(const EntryInput& e, const data::PeriodLock& lock);

// The cash balances of a day: the cash account's opening balance plus its
// lines of every series dated before the day (opening) and up to the day
// (closing), both negated so cash in hand shows positive, and its current
// balance. A missing cash account reads as zero.
struct DayBalances {
  double opening = 0, closing = 0, current = 0;
};
DayBalances day_balances(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                         std::string_view cash, rt::Date day);

}  // namespace quim::accounting::cashbook
