// The open bills of one account as on a date, and its ageing table.
//
// The walk starts at the account's newest ledger line and goes back. Lines
// dated after the as-on date are taken out of the balance first; when there
// were any, what other lines settled of a line counts only for settling
// lines dated on or before the as-on date (the dated view), else the stored
// GLLINKED and the post-dated cheques against the line do (the current
// view). With the on-account flag the balance as on the date is given to
// the newest lines of its side until it is used up, so that payments not
// linked to bills settle the oldest bills.
//
// The functions read and never write; the ledger is left in GL_AC where
// the walk stopped. Receivables reports call PRINTOSDTLWIN; print formats
// reach PRINTOSDTL, GETDISCAMT, OSAGEINGARRAY and DRCRTRANS by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data::accounting {
class ACCOUNT;
class GRLEDGER;
class LINK;
}  // namespace quim::data::accounting

namespace quim::accounting {

// What the ageing call-back receives: the ledger stands on the line.
struct OpenLine {
  double due = 0;       // signed
  int bucket = 0;       // 1-based position among the bounds; 0 when the bucket test is off
  double cheques = 0;   // post-dated cheques against the line, signed
  double discount = 0;  // the invoice discount kept in its narration
};

struct OutstandingWalk {
  int mode = 1;  // 1 or 3: ageing (the call-back); any other: the ten-column rows
  std::string series;  // empty: every series; else the series (three characters) it holds
  rt::Date as_on;
  std::function<void(rt::Array& out, const OpenLine& line)> each;  // ageing mode; may be empty
  bool buckets_on = false;
  std::vector<double> bounds;  // lower bounds in days, highest first
  bool on_account = false;
  double min_days = 0, min_amount = 0;  // list mode
  std::string age_basis;  // "GLDATE": from the bill date, else the due date; empty: the report setting
};

// Walks the account the account server stands on; the ledger is in GL_AC,
// the links in LINKD_SR. `balance` ends holding what no reported line took
// up; `out` is reset and filled. True when a line was reported.
bool PRINTOSDTLWIN(data::accounting::GRLEDGER& ledger, data::accounting::ACCOUNT& account,
                   data::accounting::LINK& links, const OutstandingWalk& how, double& balance, rt::Array& out);

// The smaller walk of print formats: no cheques or discounts, ages from
// the bill date, printable lines in list mode, sums into `totals` (grown
// to the size it needs).
struct PrintWalk {
  int mode = 1;  // 1: ageing; other: list
  std::string series;
  rt::Date as_on;
  std::function<void(rt::Array& out, double abs_due, int bucket)> each;
  bool buckets_on = false;
  std::vector<double> bounds;
  bool on_account = false;
  double min_days = 0, min_amount = 0;
};
bool PRINTOSDTL(data::accounting::GRLEDGER& ledger, data::accounting::ACCOUNT& account, data::accounting::LINK& links,
                const PrintWalk& how, double& balance, rt::Array& out, rt::Array& totals);

// The invoice discount kept in a narration after its character 26.
double GETDISCAMT(std::string_view narration);

// The amount's absolute value with "Dr" (below zero) or "Cr", fitted to
// the picture's length (decimals dropped when it does not fit).
std::string DRCRTRANS(double amount, std::string_view picture);

// The ageing table of a debit account as on a date: header, bill rows
// (the part of the balance no bill explains as an opening-balance row
// with the on-account flag), totals. Empty for an account that is not
// there or has no debit balance.
struct AgeingTotals {
  double buckets[5] = {0, 0, 0, 0, 0};
  double due = 0;
  double bills = 0;
};
rt::Array OSAGEINGARRAY(std::string_view code, rt::Date as_on, bool on_account = true,
                        std::string_view periods = "121,91,61,31,0", AgeingTotals* totals = nullptr);

// Enters PRINTOSDTLWIN, PRINTOSDTL, GETDISCAMT, DRCRTRANS and OSAGEINGARRAY
// for stored text. Idempotent.
void register_outstanding_functions();

}  // namespace quim::accounting
