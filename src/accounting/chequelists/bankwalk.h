// The ledger walk the self-cheque and missing-cheque lists share: the
// bank account's lines of a period, and for a payment from the bank the
// lines of its voucher that stand against it.
//
// A cash-book entry is a pair of lines of the cash book's day voucher (the
// other account's line, then the cash line under the next serial), so
// against a bank line of the cash book stands only the line after it; the
// day's other entries belong to other payments. Against the bank line of
// any other voucher stand all the voucher's lines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"

namespace quim::accounting::chequelists {

struct LedgerLine {
  std::string series, number, item, account, reference;  // series 3, number 6, item 2, account 7 wide
  rt::Date date;
  double amount = 0;
};
LedgerLine ledger_line(data::DBFSERVER& ledger);

// The lines against `bank_line` (the ledger's current line, read by
// ledger_line) in voucher order, the bank line itself left out. The ledger
// is back on the bank line in order GL_AC afterwards.
std::vector<LedgerLine> lines_against(data::DBFSERVER& ledger, const LedgerLine& bank_line);

// The payments from `bank` (its lines of a positive amount, the account
// padded to 7) dated `from` to `upto`, in date order, each given to `each`
// with the lines against it. The walk ends early once `go` says no.
void each_bank_payment(
    data::DBFSERVER& ledger, const std::string& bank, rt::Date from, rt::Date upto,
    const std::function<bool()>& go,
    const std::function<void(const LedgerLine& payment, const std::vector<LedgerLine>& against)>& each);

// The ledger of a cheque list: read-only in order GL_AC with change notices
// suspended, from the parameter window's opening to the report's end.
class ChequeLedger {
 public:
  // False when the ledger cannot be read; failure() says why (empty for a
  // company without a ledger yet).
  bool open();
  void close();
  // The ledger, opened now when it is not open yet; null (the reason said)
  // when it cannot be read.
  data::DBFSERVER* reading();
  data::DBFSERVER* get() const { return table_ ? table_.get() : nullptr; }
  const std::string& failure() const { return failure_; }

 private:
  data::OpenedTable<data::DBFSERVER> table_{data::closed_table};
  std::string failure_;
};

}  // namespace quim::accounting::chequelists
