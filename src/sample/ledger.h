// The sample company's ledger: its year posted through the posting
// functions, as the company's users would have posted it.
//
//  - opening balances that sum to zero, with opening bills of some
//    customers and suppliers;
//  - every sales invoice, purchase invoice and cash memo (the memos one
//    voucher a day);
//  - bank receipts from customers and payments to suppliers, linked to the
//    bills they settle (most bills; the rest stay outstanding);
//  - a few journals (rent, salaries) and cash-book entries (the day's cash
//    paid into the bank).
//
// Works on the tables of the default folder, with the settings objects
// installed; throws std::runtime_error with what failed and where.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/date.h"

namespace quim::sample {

struct LedgerSummary {
  long vouchers = 0, receipts = 0, payments = 0, links = 0, journals = 0, cash_book = 0, opening_bills = 0;
  double documents_seconds = 0;  // the invoices, purchases and memos
  double other_seconds = 0;      // the rest
};

// Creates the ledger tables the posting needs (when missing).
void make_ledger_tables();
// Posts the year from `start` to `end`; `seed` drives the choices.
LedgerSummary post_ledger(rt::Date start, rt::Date end, std::uint64_t seed);

}  // namespace quim::sample
