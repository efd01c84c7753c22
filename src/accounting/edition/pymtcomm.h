// The commission (or incentive) on one bill by how promptly it was paid
// (GETPYMTCOMM). Each payment linked to the bill earns the percentage of
// its collection days: the days from the base date (the bill date, or the
// later of bill and due date) to the payment's ledger date, against three
// day limits. The bill's own adjustments earn the first percentage and the
// part still unpaid the last. It reads LINK and GRLEDGER and writes
// nothing.
//
// The bill's ledger line: for a cash memo ("C") the customer line of the
// day-wise memo posting's voucher (the company code, "C", the series
// letter, the date as YYMMDD), found as the posting writes it: under the
// line number the memo asks for, or, where the posting moved it (a number
// past Chr(253), or one another memo took first), the voucher's line that
// carries the memo's bill reference. A memo without such a line has nothing
// linked to it and earns the last percentage on the whole bill. For any
// other kind the line is the main line of its voucher (the company code,
// the kind, the series letter, the number in six digits, serial
// Chr(128)+Chr(129)).
#pragma once

#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::edition {

struct CommissionBill {
  std::string company;  // PCOMP, untrimmed
  std::string kind;     // "C" cash memo
  std::string series;   // the series letter
  long number = 0;
  double amount = 0;
  bool from_bill_date = true;
  rt::Date date, due;
  double limit[3] = {0, 0, 0};
  double percent[4] = {0, 0, 0, 0};
  bool memo_serial_plus_100 = false;
};

// The ledger key (series, voucher number, serial) the bill's line asks
// for; empty with `why` for a memo whose line the posting always moves.
std::optional<std::string> commission_line_key(const CommissionBill& b, std::string* why = nullptr);

// The key of a cash memo's customer line as posted, looked up in `ledger`
// (order GL_SR); empty when the day's voucher has none for the memo.
std::optional<std::string> memo_line_in_ledger(data::DBFSERVER& ledger, const CommissionBill& b);

// The commission; empty with `why` when the bill's line cannot be named.
// `links` is a LINK server (its order is set here), `ledger` GRLEDGER in
// order GL_SR.
std::optional<double> GETPYMTCOMM(data::DBFSERVER& links, data::DBFSERVER& ledger, const CommissionBill& b,
                                  std::string* why = nullptr);

void register_commission_function();

}  // namespace quim::accounting::edition
