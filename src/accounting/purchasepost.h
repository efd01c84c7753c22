// The ledger voucher of one purchase document (a purchase invoice or a
// transfer-in document).
//
// PICODEARRAY builds the posting array from the purchase tax system (one
// item per tax type) and the document's header amounts; PIACPOST posts it
// through LEDGERPOST under the series PCOMP + kind + document series and
// the entry number, or only tells whether the posted voucher differs from
// a fresh calculation; GLCODEAMTARR reads a posted voucher back.
//
// Promises:
//  1. The empty-account fallbacks stay as the method and the tax types
//     give them; an account that is then not in the account table leaves
//     the document's voucher as it was, and the reason names the document.
//  2. The posted voucher balances: what the array still carries is taken
//     off the party line.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/ledgerpost.h"
#include "accounting/salespost.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {
class TAXTYPE;
class PMINFO;
}  // namespace quim::data::inventory
namespace quim::inventory {
class PITAXSYSTEM;
}

namespace quim::accounting {

// The posted lines of a voucher, in line order.
PostingArray GLCODEAMTARR(std::string_view series, std::string_view number);

struct PurchaseDocument {
  std::string kind = "P";  // "P" purchase invoice; another letter a transfer-in document
  std::string series;      // PISERIES
  long number = 0;         // PISEQNO
  rt::Date date, bill_date, due;
  std::string supplier;  // the supplier's account
  bool cash = false;
  bool posting = true;  // PIPOSTING (transfer-in documents)
  std::string bill_number;
  double net = 0, tax = 0, discount = 0, freight = 0, other = 0;
  std::vector<std::pair<std::string, double>> notes;  // {account, signed amount}
};

// What the run around the posting gives it.
struct PurchasePosting {
  std::string PCOMP = "1";
  std::string CASH;
  bool EDTPIVOUCHER = true;
  // The voucher edit dialog, when the run offers it: it may change the two
  // arrays; whatever it leaves is posted (OK or Cancel alike).
  std::function<void(const std::string& series, long number, rt::Date date, PostingArray& rows, bool load_posted)>
      edit;
  bool load_posted = false;
  // From the installed constants.
  static PurchasePosting current();
};

// The edit of a computed purchase voucher before it is posted, as the
// program installs it (the posting-amount dialog); PurchasePosting::current()
// offers it. Empty until installed.
using PurchaseVoucherEdit =
    std::function<void(const std::string& series, long number, rt::Date date, PostingArray& rows, bool load_posted)>;
PurchaseVoucherEdit& purchase_voucher_edit();

// Fills `rows` (holding the party line on entry). With `calculate` false
// and EDTPIVOUCHER on, the posted voucher is read instead.
void PICODEARRAY(data::inventory::TAXTYPE& taxtype, const std::string& series, long number, PostingArray& rows,
                 inventory::PITAXSYSTEM& tax, const PurchaseDocument& doc, const data::inventory::PMINFO& method,
                 bool calculate, bool edit_vouchers);

// Posts (or removes) the document's voucher. In check mode nothing is
// written and `differs` tells whether the posted voucher differs from the
// calculation (false also for a document not to be posted).
Posted PIACPOST(data::inventory::TAXTYPE& taxtype, inventory::PITAXSYSTEM& tax, const PurchaseDocument& doc,
                const data::inventory::PMINFO& method, const PurchasePosting& run, bool check_only = false,
                bool offer_edit = true, bool* differs = nullptr);

// Enters PIACPOST, PICODEARRAY and GLCODEAMTARR for stored text.
void register_purchase_posting_functions();

}  // namespace quim::accounting
