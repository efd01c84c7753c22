// What saving, deleting and cancelling a post-dated cheque write, without
// a window.
//
// A saved cheque stands in the bill links like a voucher whose series is
// its register and whose number is its padded entry number: one PDCDTL row
// per bill, one LINK row per line (the cheque line settling the bill), and
// the bill's GLLINKED moved by the allocation. Nothing is posted to the
// ledger's amounts or to account balances.
//
// Promises:
//  - The ledger line of every bill a save touches is locked before the
//    first row is written; when one is in use elsewhere (or gone) nothing
//    is written and the reason names the bill.
//  - Taking a cheque's lines back locks every line row and every bill
//    first; one that cannot be had leaves every line, link and amount as
//    it was, and the reason says which.
//  - The cheque-book leaf of an issued cheque is changed only under its
//    lock; a leaf that is not there or is in use is left as it was.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/ledgerpost.h"
#include "data/accounting/grledger.h"
#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::accounting::pdc {

// One bill line of a cheque as it is written.
struct ChequeLine {
  std::string bill_series, bill_number, bill_line;  // the bill's ledger line
  long bill_no = 0;
  rt::Date bill_date;
  double bill_amount = 0;
  double due = 0;
  double received = 0, rebate = 0, interest = 0;
};

// The ledger lines of a cheque's bills, held under their locks from take()
// to the end of the scope (or release()).
class BillHold {
 public:
  explicit BillHold(data::accounting::GRLEDGER& ledger) : ledger_(ledger) {}
  ~BillHold();
  BillHold(const BillHold&) = delete;
  BillHold& operator=(const BillHold&) = delete;

  // Locks the ledger line of every key (series + number + line). On the
  // first one missing or in use, everything taken is let go and the
  // reason is the answer; empty when every line is held.
  std::string take(const std::vector<std::string>& keys);
  // The record of a held line; 0 when it is not held.
  std::int64_t record_of(const std::string& key) const;
  // A held line that a write has already let go.
  void forget(const std::string& key) { held_.erase(key); }
  void release();
  bool empty() const { return held_.empty(); }

 private:
  data::accounting::GRLEDGER& ledger_;
  std::map<std::string, std::int64_t> held_;
};

// The key of a cheque line's bill.
std::string bill_key(const ChequeLine& l);

// The serial of the next line of the cheque: after the highest one stored,
// Chr(128)+Chr(128) for the first.
std::string next_line_serial(data::DBFSERVER& details, std::string_view series, long entry_no);

// Writes the lines after the cheque's existing ones: per line its PDCDTL
// row, the bill's GLLINKED and the link. The bills must be held by `held`;
// `ledger` is the server that holds them and `links` the LINK table.
Posted write_cheque_lines(std::string_view series, long entry_no, const std::vector<ChequeLine>& lines,
                          data::accounting::GRLEDGER& ledger, BillHold& held, data::DBFSERVER& links);

// Takes every line of the cheque back: its links go, each bill gets its
// allocation back, and its PDCDTL rows are deleted (see the promises).
// How many lines went is put in `removed` when given.
Posted remove_cheque_lines(std::string_view series, long entry_no, data::accounting::GRLEDGER& ledger,
                           std::size_t* removed = nullptr);

// The cheque-book leaf of an issued cheque.
struct LeafUse {
  std::string cheque_no;
  rt::Date date;
  double amount = 0;
  std::string party, payee, remark;
  std::string series;  // the register
  std::string entry;   // the padded entry number
};
// Marks the leaf as used by the cheque; false when it was left as it was.
bool mark_leaf(const LeafUse& use);
// Frees the leaf of that number; false when it was left as it was.
bool release_leaf(std::string_view cheque_no);

// Why a cheque may not be cancelled; empty when it may.
std::string cancel_refusal(data::DBFSERVER& header);
// Cancels the cheque the header server stands on: its lines are taken back
// (see the promises), an issued cheque's leaf freed, and the header keeps
// its entry number, dates and amounts with the party "CANCL", no cheque
// number and no cheque date. Nothing changes when the lines cannot all be
// taken back.
Posted cancel_cheque(data::DBFSERVER& header);

}  // namespace quim::accounting::pdc
