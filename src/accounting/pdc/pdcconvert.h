// Turning post-dated cheques that have fallen due into bank vouchers.
//
// A pending cheque (PDCHDR, its bill rows PDCDTL and one LINK per bill keyed
// by the cheque: register series, entry number as six digits, the row's
// serial) becomes one voucher of the chosen series: the bank line 0x80 0x80,
// the party line 0x80 0x81, a rebate and an interest line when the cheque
// has them. The cheque's bill links move onto the party line, the cheque is
// marked presented and points at that line. The bills' GLLINKED already
// count the cheque and are not touched.
//
// Promises:
//  1. Everything a cheque's voucher needs is locked before anything of it
//     is written: the header, then every bill link. A cheque whose rows are
//     in use, that has no cheque-book leaf (issued cheques), whose amount
//     was edited below what its bills were allocated, or that names an
//     account not in the account table is skipped with its reason; nothing
//     of it is written.
//  2. A voucher number is reserved in the node table before the voucher is
//     written and spent right after it; a number that cannot be reserved
//     stops the run (the cheques before it stay converted), and so does a
//     number whose lines the ledger already holds without a header: the
//     other voucher is never written over.
//  3. The voucher's narration is stored once, under the voucher; each line
//     keeps its own.
//  4. After a run every converted cheque, its voucher and its links agree:
//     the party line's GLLINK is the total of the links moved onto it and
//     the line's packed link copy is refreshed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accounting/vouchers/numbering.h"
#include "platform/runtime/date.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting::pdc {

inline constexpr char kReceivedSeries[] = "Rp ";
inline constexpr char kIssuedSeries[] = "Ip ";
inline constexpr char kCancelledAccount[] = "CANCL  ";

// 1 for the received register ("Rp", compared trimmed), -1 otherwise.
int series_factor(std::string_view register_series);
// The key of a cheque under PDC_NO: series (three characters) and the entry
// number filled on the left with "0" to six characters.
std::string cheque_key(std::string_view register_series, long entry);
// The workstation's identity with its first character raised by 128 (mod
// 256), so that the reservations of these runs never meet the ones the same
// workstation makes elsewhere under its plain identity.
std::string run_holder(std::string_view machine_id);

// What the offer of a cheque looks at.
struct ChequeFacts {
  std::string series;   // PDCSR
  long entry = 0;       // PDCSEQNO
  std::string account;  // PDCACISNO
  rt::Date cheque_date; // PDCCHQDT
  bool converted = false;
};
// Whether the cheque is offered for conversion in the register's list cut
// off at `cutoff`: received cheques dated up to it (an empty date always)
// and imported ones (negative entry numbers) whatever their date; issued
// cheques dated up to it or undated; never a cancelled one or one of another
// register; a converted one only with `show_all`.
bool cheque_offered(const ChequeFacts& c, std::string_view register_series, rt::Date cutoff, bool show_all);

// One row of the selection list.
struct ChequeRow {
  long entry = 0;
  std::string account;
  std::string account_name;
  std::string cheque_no;
  double amount = 0;  // the cheque's amount; issued cheques may be edited in the list
  bool converted = false;
  bool selected = true;
};
// The cheques offered, in cheque-date order. Empty when the headers cannot
// be read (`failure` says why).
std::vector<ChequeRow> offered_cheques(std::string_view register_series, rt::Date cutoff, bool show_all,
                                       std::string* failure = nullptr);

// The check of the chosen voucher type: empty, or the refusal the window
// shows. Receipts (and the cheque return) need a type whose master account,
// when it is fixed, is the bank; the cheque return also refuses a master
// account that is debited.
std::string voucher_type_refusal(const vouchers::VoucherType& t, std::string_view bank, std::string_view bank_name,
                                 bool bank_checked, bool refuse_debit_master);

struct ConversionRequest {
  std::string register_series;  // "Rp " or "Ip "
  std::string voucher_series;
  rt::Date voucher_date;        // the bank deposit date
  std::string bank;             // received cheques: the bank debited
  std::string rebate_account, interest_account;
  std::string holder;           // run_holder() of this workstation
  std::vector<ChequeRow> cheques;
};

struct SkippedCheque {
  long entry = 0;
  std::string cheque_no;
  std::string reason;
};

struct ConversionResult {
  std::vector<std::string> vouchers;  // "WD -000012", one per converted cheque
  std::vector<long> entries;          // the entry numbers converted, in order
  std::vector<SkippedCheque> skipped;
  std::string stopped;                // why the run stopped early; empty when it ran through
};

// Converts the selected cheques that are not converted yet (promises above).
ConversionResult convert_cheques(const ConversionRequest& r);

// The closing box's text: "Converted to Voucher No(s)", the vouchers, and
// the cheques skipped with their reasons, then why the run stopped.
std::string conversion_summary(const ConversionResult& r);

// The narration of a converted cheque's voucher.
std::string cheque_narration(std::string_view cheque_no, rt::Date entry_date, std::string_view bank);

// True when the ledger (GL_SR order) holds lines of the voucher: a voucher
// whose header is missing, which a new voucher of that number would
// replace. The ledger's order and record are kept.
bool voucher_in_ledger(data::DBFSERVER& ledger, std::string_view series, std::string_view number);
// The refusal of such a number.
std::string voucher_in_ledger_refusal(std::string_view series, std::string_view number);

// Record locks taken first and let go at the end of the scope.
class HeldRecords {
 public:
  explicit HeldRecords(data::DBFSERVER& s) : s_(s) {}
  ~HeldRecords();
  HeldRecords(const HeldRecords&) = delete;
  HeldRecords& operator=(const HeldRecords&) = delete;
  // Locks the record, a few tries a second apart; false when it stays in use.
  bool take(std::int64_t recno);

 private:
  data::DBFSERVER& s_;
  std::vector<std::int64_t> held_;
};

}  // namespace quim::accounting::pdc
