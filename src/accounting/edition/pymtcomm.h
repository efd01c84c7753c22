// The commission (or incentive) on one bill by how promptly it was paid
// (GETPYMTCOMM). Each payment linked to the bill earns the percentage of
// its collection days: the days from the base date (the bill date, or the
// later of bill and due date) to the payment's ledger date, against three
// day limits. The bill's own adjustments earn the first percentage and the
// part still unpaid the last. It reads LINK and GRLEDGER and writes
// nothing.
//
// The bill's ledger line: for a cash memo ("C") the day-wise memo posting's
// line (the company code, "C", the series letter, the date as YYMMDD and a
// two-character serial built from the memo number); for any other kind the
// main line of its voucher (the company code, the kind, the series letter,
// the number in six digits, serial Chr(128)+Chr(129)). A cash-memo number
// whose serial would pass code 254 has no line: it is refused.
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

// The ledger key (series, voucher number, serial) of the bill's line; empty
// with `why` when the bill has none.
std::optional<std::string> commission_line_key(const CommissionBill& b, std::string* why = nullptr);

// The commission; empty with `why` when the bill's line cannot be named.
// `links` is a LINK server (its order is set here), `ledger` GRLEDGER in
// order GL_SR.
std::optional<double> GETPYMTCOMM(data::DBFSERVER& links, data::DBFSERVER& ledger, const CommissionBill& b,
                                  std::string* why = nullptr);

void register_commission_function();

}  // namespace quim::accounting::edition
