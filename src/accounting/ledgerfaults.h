// The ledger's invariants, checked over the tables of the current company
// folder: by the tests after they post, by the balance validation and by
// the start-up preparation's ledger check.
//
//  L1  every account's ACCURBAL is its ACOPBAL plus the amounts of its
//      ledger lines (opening-bill lines, whose voucher number begins with a
//      blank outside the cash book, stand in the opening balance);
//  L2  every ledger line names an account of the account table;
//  L3  the lines of every voucher sum to zero;
//  L4  every line's GLLINK is the total of the bill links it made, and its
//      GLLINKED the negated total of the links made to it (adjustment
//      links count in neither);
//  L5  both ends of every link are lines of the ledger (for an adjustment,
//      the adjustment line of the settling line's voucher);
//  L6  the packed copy in GLLINK.DBF of every settling line is its links,
//      and no copy is left for a line without links;
//  L7  every link of a post-dated cheque (own series "Rp " or "Ip ") comes
//      from a bill line of the cheque in PDCDTL, and counts in its bill's
//      GLLINKED only.
#pragma once

#include <string>
#include <vector>

namespace quim::accounting {

// Each fault in words, one line naming the invariant and the rows; empty
// when the books hold. `check_vouchers` false leaves L3 out (a company whose
// vouchers are being entered line by line).
std::vector<std::string> ledger_faults(bool check_vouchers = true);

}  // namespace quim::accounting
