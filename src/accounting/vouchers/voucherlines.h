// What saving or removing one voucher line does beyond its ledger row: the
// account's current balance, the cheque of the register the line pays
// with, the bill links (removed, or handed back to the post-dated cheque
// the line came from), and the line's narration. Plain functions over the
// company's tables; the line form calls them.
//
// Promises:
//  - Every row is locked before it is written (the cheque, the post-dated
//    cheque, each link); a row that cannot be had stops the step with its
//    reason and nothing of that step is written.
//  - A line is removed with all its effects or not at all: the post-dated
//    cheque it came from is locked before the balance moves, and a cheque
//    that cannot be locked keeps the line.
//  - UPDATELINKS locks every link it moves before it moves one, so a link
//    it cannot have leaves them all where they were; it never retries
//    without end.
#pragma once

#include <string>
#include <string_view>

#include "accounting/ledgerpost.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
}  // namespace quim::data::accounting
namespace quim::gui {
class Window;
}

namespace quim::accounting::vouchers {

// The serial of a voucher's master line.
inline constexpr char kMasterLine[] = "\x80\x80";
// The serial after the last one a voucher can have.
inline constexpr char kLastLine[] = "\xfe\xfe";

// Asked before a line or a whole voucher is removed: always yes.
bool CHKVNADJ(std::string_view series, std::string_view number, std::string_view line);

// Moves every link whose settling posting is (series, number, line) onto
// the entry (new series, new number), numbering the moved links' serials
// from Chr(128)+Chr(128) in link order; the settled side and the amounts
// stay. Done, or the reason nothing was moved.
Posted UPDATELINKS(std::string_view series, std::string_view number, std::string_view line,
                   std::string_view new_series, std::string_view new_number);

// The account's print name (ACPNAME), blank for a code not on file; its
// station through `station` when given.
std::string ACCOUNTPNAME(std::string_view code, std::string* station = nullptr);

// Opens the bill-adjustment window for one posting and answers its result.
// Until the program has that window it says so and answers false.
bool LINKADJWINDOWDISPLAY(gui::Window* owner, std::string_view series, std::string_view number,
                          std::string_view line, int direct, std::string_view enter_caption = {},
                          std::string_view display_caption = {}, bool allow_account = true, bool show_cancel = true);

// A cheque of the register as a voucher line issues it.
struct ChequeIssue {
  rt::Date date;           // the voucher's reference date
  double amount = 0;       // the line's absolute amount
  std::string account;     // the party
  std::string series;      // the voucher
  std::string number;      // six digits
};
// Marks the cheque issued by the line, or frees it (`issue` empty). A
// cheque not in the register changes nothing and is done; one that cannot
// be locked gives its reason.
Posted CHQINFOUPD(std::string_view cheque, const ChequeIssue* issue);

// The effects of removing the ledger line the server stands on, in order:
// the post-dated cheque it was posted from is locked first (one that
// cannot be locked refuses the removal), the account's balance gives the
// amount back, the cheque entry is marked not presented and gets the
// line's links back (else the links are removed), the line's narration
// goes, and in cheque mode the cheque named by its reference is freed.
// The row itself is left for the caller to delete.
Posted remove_line_effects(data::accounting::GRLEDGER& ledger, data::accounting::ACCOUNT& accounts,
                           bool cheque_mode, std::string* cash_notice = nullptr);

}  // namespace quim::accounting::vouchers
