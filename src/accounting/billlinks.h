// Bill links between ledger lines.
//
// A settling line (a receipt, a payment, a note) is linked to the bill
// lines it settles by rows of LINK; the settling line's GLLINK and each
// bill's GLLINKED total its links, so that a line's amount still due is
// GLAMOUNT + GLLINK + GLLINKED. A link may move part of the settling line
// to another account instead, through an adjustment line of the settling
// line's own voucher (its number begins with Chr(254)); such a link
// changes neither total. GLLINK.DBF keeps a packed copy of each settling
// line's links, from which lost link rows are restored.
//
// Promises:
//  1. A line and the account rows it moves are locked before a balance or
//     a total moves; a lock that cannot be had stops with its reason.
//  2. The packed copy holds whole links only: links beyond its 255
//     characters are reported, never cut in the middle.
//  3. DELLINKS leaves the copy of every settling line it touched equal to
//     its link rows, so a restore never brings back a link to a line that
//     is gone.
//  4. Unpacking reads only whole pieces of at least 11 characters ending in
//     the separator.
//
// Callers: the bill-link window (LINKLEDPOST, LINKLEDDEL, GLLINKUPD), the
// voucher entry form, the cheque register and LEDGERDEL (DELLINKS), the
// company start-up (GLLINKUPD with "all"), the utilities' link update
// (UPDATEGLLINK).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accounting/ledgerpost.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting {

// One link of a settling line: the line linked (for an adjustment the
// series is empty and the line number is the adjustment line's) and the
// amount.
struct LinkPiece {
  std::string series, number, line;  // 3, 6 and 2 characters
  double amount = 0;
  bool operator==(const LinkPiece&) const = default;
};

// The widest packed copy the table keeps.
inline constexpr std::size_t kLinkCopyWidth = 255;

// The piece of one link: series, number, line, the amount with the
// picture "9999999999.99" trimmed, and "\".
std::string link_piece(const LinkPiece& p);
// The whole pieces that fit `width`; `left_out` receives how many did not.
std::string pack_links(const std::vector<LinkPiece>& links, std::size_t width, std::size_t* left_out = nullptr);
// The links of a packed text (promise 4).
std::vector<LinkPiece> unpack_links(std::string_view text);

// Posts, or adds to, the given lines of the voucher: each line's amount
// grows by the amount given, its account by the same. A new line takes
// the narration given unless the voucher has one.
Posted LINKLEDPOST(std::string_view series, std::string_view number, rt::Date date,
                   const std::vector<std::string>& accounts, const std::vector<double>& amounts,
                   std::string_view narration, std::string_view reference, const std::vector<std::string>& lines);
// Takes the amounts off the given lines and their accounts; a line left
// below EPSILON goes, with its own narration. Lines not in the voucher are
// passed over.
Posted LINKLEDDEL(std::string_view series, std::string_view number, const std::vector<std::string>& lines,
                  const std::vector<double>& amounts);
// Removes every link the line takes part in: an adjustment is given back
// to the line, a bill gets its amount back, a settling line's GLLINK is
// reduced, the line's own totals go back to zero, and the copies are
// refreshed. A ledger table given keeps its order and record.
Posted DELLINKS(std::string_view series, std::string_view number, std::string_view line,
                data::accounting::GRLEDGER* ledger = nullptr);
// The packed text of the line's links (not cut to the copy's width).
std::string GETLINKSTR(std::string_view series, std::string_view number, std::string_view line);
// Refreshes the line's copy in GLLINK.DBF; with `all`, fills an empty
// GLLINK.DBF from LINK and leaves one that holds rows alone. A line whose
// links do not all fit is written with the whole ones and reported.
Posted GLLINKUPD(bool all, std::string_view series = {}, std::string_view number = {}, std::string_view line = {});
// The links the copy of one line holds.
std::vector<LinkPiece> GETGLLINKVHR(std::string_view series, std::string_view number, std::string_view line);
// Restores the link rows of every settling line that has a copy and no
// link rows left (no remarks), showing its progress in the status bar.
// How many lines were restored, or the reason it stopped.
struct Restored {
  std::size_t lines = 0;
  std::string reason;
};
Restored restore_links_from_copies();
// The utilities' command: the restore, then the box "Link Updated" (or
// the reason it stopped).
bool UPDATEGLLINK();

// Enters LINKLEDPOST, LINKLEDDEL, DELLINKS, GETLINKSTR, GLLINKUPD and
// GETGLLINKVHR for stored text. Idempotent.
void register_link_functions();

// ---- for the posting functions ----------------------------------------------------

// The tables one posting run works on: the ledger (GL_SR) and the accounts
// (AC_SR). The link functions below use them instead of opening their own,
// so that the rows the run holds are never asked for by a second server.
struct LedgerBooks {
  data::accounting::GRLEDGER& ledger;
  data::accounting::ACCOUNT& accounts;
};
Posted take_off_lines(LedgerBooks& b, std::string_view series, std::string_view number,
                      const std::vector<std::string>& lines, const std::vector<double>& amounts);
Posted remove_links(LedgerBooks& b, std::string_view series, std::string_view number, std::string_view line);

}  // namespace quim::accounting
