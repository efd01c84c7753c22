// The ledger voucher of one sales-side invoice (sales invoice, second
// invoice kind, cash memo, transfer-out invoice).
//
// The posting array is built from the invoice's amounts and its sales tax
// system (one item per tax type), with the accounts the tax types and the
// posting settings name, and handed to LEDGERPOST; an array of one row
// removes the invoice's voucher instead. The reposting run calls it once
// per invoice after recomputing the tax system.
//
// Promises:
//  1. The accounts of the settings are used as set, with the fallbacks
//     their settings allow (freight and octroi on the second row, the round
//     off on the first credit row); an account that is then still not in
//     the account table leaves the invoice's voucher as it was, and the
//     reason names the document and the account.
//  2. The voucher balances: what the rows leave over after rounding (or a
//     row left out for want of an account) is settled on the first row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "accounting/ledgerpost.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {
class TAXTYPE;
}
namespace quim::inventory {
class SITAXSYSTEM;
}

namespace quim::accounting {

// Two parallel arrays of one voucher, merged by account as ARRAYADD does.
struct PostingArray {
  std::vector<std::string> accounts;
  std::vector<double> amounts;
  // A row of its own.
  void append(std::string_view account, double amount);
  // Onto the row of the same account, else a new row; a zero amount is
  // passed over.
  void add(std::string_view account, double amount);
  std::size_t size() const { return accounts.size(); }
};

// The settings the sales posting reads (system, company and global
// constants); the principal's alias comes from the caller.
struct SalesPostingSettings {
  std::string DISC_AC, CDISC_AC, OTH_AC, FREIGHT_AC, OCT_AC, ROUND_AC;
  bool ROUNDIT = true;
  rt::Date ROUNDDT;
  int ONLYTPDISC = 2;
  bool MULTIPCOMP = false;
  std::string TOINVNAME = "Transfer", PKINVNAME;
  std::string PCOMP = "1";
  bool DBLINVOPT = false, PACKINGOCTROI = false;
  std::string CASH;
  std::string ALIAS;  // the current principal's
  // From the installed constants (their defaults where none is installed).
  static SalesPostingSettings current();
};

struct SalesInvoice {
  std::string kind = "S";  // "S", "A", "C" or "O"
  std::string series;      // the series letter within the kind
  long number = 0;
  rt::Date date, due;
  std::string party;         // the customer's account (or its code)
  std::string cash_credit;   // "C": a cash sale
  double net = 0, cash = 0, round_off = 0, freight = 0, octroi = 0, other = 0, cash_discount = 0;
  std::vector<std::pair<std::string, double>> notes;  // credit/debit notes adjusted: {account, amount}
  std::string cash_account;  // empty: the CASH account of the settings
  double discount = 0;       // the invoice's discount, for the narration's marker
};

// The voucher key of the invoice: the principal prefix, the kind letter and
// the series letter; the number.
std::string sales_voucher_series(const SalesInvoice& inv, const SalesPostingSettings& s);

// The posting array of the invoice (the tax-type table is moved to each
// item's type); `warning` receives the missing cash-discount account's box
// text when one was shown.
PostingArray sales_posting_array(data::inventory::TAXTYPE& taxtype, inventory::SITAXSYSTEM& tax,
                                 const SalesInvoice& inv, const SalesPostingSettings& s);

// Posts (or removes) the invoice's voucher.
Posted SIACPOST(data::inventory::TAXTYPE& taxtype, inventory::SITAXSYSTEM& tax, const SalesInvoice& inv,
                const SalesPostingSettings& s);

// Enters SIACPOST for stored text (21 arguments). Idempotent.
void register_sales_posting_functions();

}  // namespace quim::accounting
