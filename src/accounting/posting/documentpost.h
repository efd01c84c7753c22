// Posting the documents of a period into the ledger at once: every sales
// invoice through SIACPOST and every purchase invoice through PIACPOST,
// each recomputed from its stock lines under its tax types, and the cash
// memos date-wise through the posting run (CMPOST).
//
// Promises:
//  1. A document whose voucher cannot be posted keeps its voucher as it
//     was and is listed in `refused` with why; the others are posted.
//  2. Posting a period twice changes nothing the second time.
#pragma once

#include <string>
#include <vector>

#include "accounting/posting/postingrun.h"
#include "platform/runtime/date.h"

namespace quim::accounting {

struct DocumentPosting {
  bool ok = false;
  std::string stopped;               // a table that could not be opened, a run refused
  std::vector<std::string> refused;  // documents and dates left as they were, with why
  long invoices = 0, purchases = 0;  // documents posted
  PostingRunResult memos;            // the cash memos' run
  explicit operator bool() const { return ok; }
};

// The sales invoices (series letter "S") dated from `from` to `to`.
DocumentPosting post_sales_invoices(rt::Date from, rt::Date to);
// The purchase invoices dated from `from` to `to`.
DocumentPosting post_purchases(rt::Date from, rt::Date to);
// All three, in the order invoices, purchases, cash memos (of the series
// given). `alone`: the caller holds the company alone (the sample writer),
// and the account table and the ledger are opened exclusively.
DocumentPosting post_documents(rt::Date from, rt::Date to, const std::vector<std::string>& memo_series,
                               bool alone = false);

}  // namespace quim::accounting
