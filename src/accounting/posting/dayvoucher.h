// The day voucher of a cash-memo series: one ledger voucher per series and
// date that carries the whole day's memos.
//
// The voucher has a fixed set of lines that every memo of the date adds
// its amounts to (cash, sales, tax, surcharges, I.C., returns, discount,
// other adjustment, round off, salesperson accounts, freight, octroi, cash
// discount) and one line per memo that is not paid in full, on the
// customer's account, with the memo's bill reference and due date. While
// it walks the memos it recomputes each memo's bill through the sales tax
// calculator and warns about a stored net amount that differs (or, when
// reposting, repairs it as the user chooses), and dates the memo's stock
// lines with the memo's date.
//
// Promises:
//  1. Every line has its own two-character line number: the fixed lines
//     Chr(128)+Chr(129) upwards, lines added later (notes' accounts, the
//     return account a tax type falls back to) Chr(128)+Chr(254)
//     downwards, customer lines from the memo number; a customer line
//     whose number is taken or out of range takes the next free one. The
//     lists come back ordered by line number.
//  2. A date that would not balance (a bill amount left different, a memo
//     paid more than its bill, an account that is not in the account
//     table, no line number left) says why in `faults`; the caller leaves
//     such a date's voucher as it was.
//  3. A record lock that cannot be had leaves that record as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/salespost.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class CMHDR;
class CRDRDTL;
class PMINFO;
class STOCK;
class TAXTYPE;
}  // namespace quim::data::inventory
namespace quim::inventory {
class SITAXSYSTEM;
}

namespace quim::accounting {

// The settings the day posting reads, once per run.
struct MemoPostingSettings {
  SalesPostingSettings sales;  // accounts, rounding, PCOMP, DBLINVOPT, PACKINGOCTROI, CASH
  bool CASHCOUNTER = false;
  bool POSTINSPAC = false;
  std::string WPOSTMETHOD = "B";
  static MemoPostingSettings current();
};

// A salesperson with a posting account (POSTINSPAC).
struct SalespersonAccount {
  std::string code, account;
  int credit_days = 0;
};

// The voucher's lines as six parallel lists, one element per line.
struct DayLines {
  std::vector<std::string> accounts;
  std::vector<double> amounts;  // positive: credit
  std::vector<std::string> narrations;
  std::vector<std::string> references;
  std::vector<rt::Date> dues;
  std::vector<std::string> keys;  // the line numbers
  std::size_t size() const { return accounts.size(); }
  // The line of the account; npos when none.
  std::size_t find(std::string_view account) const;
};

// What the date gave.
struct DayVoucher {
  DayLines lines;
  std::string narration;            // "Sales Invoice Dated " + the date in words
  std::vector<std::string> faults;  // why the date does not balance (promise 2)
  std::string stop;                 // a reason that stops the whole run
  int memos = 0;                    // memos taken into the voucher
};

// The open tables of the run, the calculator and what the run decided.
struct DayPosting {
  data::inventory::CMHDR& memos;               // order CM_DT
  data::DBFSERVER* counter;                    // CASHDTL, order CI_DT; null: no memo is registered
  data::inventory::STOCK& stock;               // order ST_NO
  data::inventory::TAXTYPE& taxtype;           // order TX_NO
  data::DBFSERVER& customers;                  // order CU_CD
  data::DBFSERVER& batches;                    // order BH_PB
  data::DBFSERVER& accounts;                   // ACCOUNT, order AC_SR (read only)
  data::DBFSERVER* double_invoices = nullptr;  // VINVHDR with DBLINVOPT
  inventory::SITAXSYSTEM& tax;
  const MemoPostingSettings& settings;
  data::inventory::CRDRDTL* note_lines = nullptr;  // the customer notes' lines, order CD_SINO
  rt::Ref<data::inventory::PMINFO> method;         // an empty purchase method, for the notes
  std::vector<SalespersonAccount> salespersons;
  std::string prefix;  // of bill references: empty for principal "1", else PCOMP
  bool repost = false;
  bool single_day = false;
  // The shown progress text ("Posting Cash Memo No. ..."); may be empty.
  std::function<void(const std::string&)> progress;
  // Asks how a bill difference is repaired (repost mode): title, choices
  // {text, letter}, default letter; the letter chosen, empty when the box
  // was left without OK.
  std::function<std::string(const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& choices,
                            const std::string& default_letter)>
      ask;
  // The repair answer of the date it was asked for (kept for the run).
  rt::Date answered_date;
  std::string answer;
};

// The voucher series of a memo series: PCOMP + "C" + series.
std::string day_voucher_series(const MemoPostingSettings& s, std::string_view series);
std::string day_voucher_series(std::string_view pcomp, std::string_view series);
// The voucher number of a date: YYMMDD.
std::string day_voucher_number(rt::Date date);
// The prefix of a memo's bill reference: empty for principal "1", else PCOMP.
std::string memo_bill_prefix(std::string_view pcomp);
// The bill reference a memo's customer line carries: the prefix, "C", the
// series and the number in six digits.
std::string memo_bill_reference(std::string_view prefix, std::string_view series, long number);
// The line number a memo's customer line asks for: Chr(129 + the number's
// third and fourth digits, plus 100 when its first two digits differ from
// those of the day's first memo) + Chr(129 + its last two digits). Empty
// when the first character would pass Chr(253), Chr(254) being kept for
// adjustment lines: such a line takes the first free number from
// Chr(129)+Chr(128), as a line whose number is taken takes the next free one.
std::string memo_line_serial(long number, bool other_hundred);
// Whether the memo is registered at the cash counter ("000C" + number).
bool at_counter(data::DBFSERVER* counter, long number);

// Builds the voucher of the memos of `series` on `date`, the memo table
// standing on the first of them; leaves it on the first record after them.
DayVoucher build_day_voucher(DayPosting& run, std::string_view series, rt::Date date);

}  // namespace quim::accounting
