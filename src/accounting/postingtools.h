// What the posting and ledger functions share: the amount tolerance, the
// way they open a table for one piece of work, the readers of the arrays
// stored text hands them, and the last step of an invoice posting.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accounting/ledgerpost.h"
#include "data/opened_table.h"
#include "platform/runtime/usual.h"
#include "util/money.h"

namespace quim::accounting {

// The amount rules of util/money.h: amounts below EPSILON count as zero.
using money::significant;
using money::round2;

// A quiet open (a failure leaves the table closed with its reason) in the
// order, for the access; an optional table's missing file is an empty table.
data::OpenAs open_in(const char* order, data::Access access = data::Access::Shared, bool optional = false);

// The elements of an array stored text passes, as texts or numbers; empty
// for anything but an array.
std::vector<std::string> texts_of(const rt::Usual& array);
std::vector<double> numbers_of(const rt::Usual& array);
// The rows {account, amount} of an array of pairs.
std::vector<std::pair<std::string, double>> account_rows_of(const rt::Usual& array);
// The object of a value as a T, or null.
template <class T>
T* object_of(const rt::Usual& v) {
  return v.is_object() ? dynamic_cast<T*>(v.as_object().get()) : nullptr;
}
// A function's answer to stored text: the reason of a refusal goes to the
// error log.
rt::Usual reported(const Posted& p);

// Posts the voucher of a document: every account of a line that counts
// must be in the account table, or nothing changes and the reason names
// the document; the amounts, rounded as the ledger keeps them, balance on
// the first line.
Posted post_document(Voucher v, const std::string& document);

// Whether the posting accounts kept in the settings name the account
// `code` (compared as account codes, blank-filled to 7): the stored rows of
// every principal, or the current principal's settings in use.
bool settings_post_to_account(std::string_view code);

}  // namespace quim::accounting
