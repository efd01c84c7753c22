// Voucher numbers: the series of a voucher type, the next number of a
// series, the reference-number format a voucher type gives its lines, and
// the number's reservation among the stations sharing the company.
//
// A voucher is keyed by its three-character series (trailing blanks kept)
// and its number stored as six digits filled with "0" ("000012"). The
// next number is the series' highest saved number plus one; the node table
// (GLOBAL.DBF) then makes it unique among the stations: a number this
// station already holds, a number another station handed back (not above
// the proposal), or one more than the highest number held by any station.
// A number a saved header carries is never handed out, so two stations
// drawing numbers of one series at once never get the same one.
//
// The refusals carry the texts the entry form shows; the node table shows
// its own boxes (another station holds the number or has the voucher open,
// no row could be had).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/nodetable.h"
#include "platform/runtime/date.h"

namespace quim::accounting::vouchers {

// The caption of the number field, as the form's messages quote it.
inline constexpr const char* kNumberCaption = "Voucher No.:";
// The highest number six digits hold.
inline constexpr long kLastNumber = 999999;

// The series padded with blanks to its three characters.
std::string series_key(std::string_view series);
// The number as stored: six digits filled with "0" on the left.
std::string number_text(long number);
// Series and number as the VH_SR key.
std::string voucher_key(std::string_view series, long number);

// The picture and field-spec class of a voucher type's reference numbers:
// kind "C" gives "@A" and CHARACTER10; any other kind with d decimals a
// ten-character numeric picture and NUMERIC10 (d = 0) or NUMERIC10_d.
struct ReferenceFormat {
  std::string picture;
  std::string field_spec;
};
ReferenceFormat reference_format(std::string_view kind, int decimals);

// A voucher type as the entry form applies it (the VNTYPE row's fields).
struct VoucherType {
  std::string series;      // VTSERIES
  std::string narration;   // VTSTDPART
  std::string account;     // VTACISNO; empty: no master account
  bool account_debit = false;   // VTACDRCRFL
  bool account_editable = false;  // VTACEDITFL
  int credit_days = 0;     // VTCREDITDY
  std::string ref_prompt;  // VTRVPROMPT
  std::string ref_kind;    // VTRVTYPE
  int ref_decimals = 0;    // VTRVDEC
  std::string window_block;  // VTWBLOCK
  std::string block;         // VTBLOCK: a document kind's header routine
};
// The voucher type of the server's current row.
VoucherType voucher_type_of(data::DBFSERVER& vntype);

// What the type gives the form: the narration of a new voucher (trimmed),
// the heading of the master row's reference ("Ref.V.No" when the type has
// none) and of its date ("Due Date" with credit days), the cheque prompt
// (a heading beginning with "CHEQUE" in any case), the reference format, whether the
// form offers the type at all (no window block of its own), and the master
// account fields: the code editable only in a new voucher of a type whose
// account may change and with codes in use, the name in a new voucher of
// such a type; a type without a master account gets the journal grid.
struct AppliedType {
  std::string narration;
  std::string ref_heading;
  bool due_date = false;
  bool cheque_prompt = false;
  ReferenceFormat reference;
  bool offered = true;
  bool code_enabled = false;
  bool name_enabled = false;
  bool journal_grid = false;
};
AppliedType applied_type(const VoucherType& type, bool adding, bool with_codes);

// The next number of a series from the headers (order VH_SR): the last
// saved number plus one and that voucher's date; 1 and no date for a
// series without vouchers. The server's order, filter and record are put
// back.
struct NextNumber {
  long number = 1;
  std::optional<rt::Date> last_date;
};
NextNumber next_voucher_number(data::DBFSERVER& headers, std::string_view series);

// True when a saved header other than record `except_recno` (0: none) has
// that number in the series. The server is put back.
bool number_used(data::DBFSERVER& headers, std::string_view series, long number, std::int64_t except_recno = 0);

// Reserves a number of the series for the holder in the node table, starting
// from the proposal; on success `number` is the reserved number and the
// answer is empty. Otherwise the reason (the node table has shown its box)
// and `number` unchanged; a number above 999999 (a full series) is given
// back at once and refused as "Voucher No.: Not Genereted Properly".
std::string reserve_number(data::GLOBALTABLE& node, data::DBFSERVER& headers, const std::string& holder,
                           std::string_view series, long& number);

// The check of a number the user typed for a new voucher: empty when it is
// accepted, and the holder's held number of the series becomes that number;
// else the reason. Zero or above 999999 gives "Not Genereted Properly"; a saved voucher
// with the number "Duplicate Voucher No.:" + CRLF + "Not Allowed"; a number
// another station holds or has open the node table's refusal.
std::string take_typed_number(data::GLOBALTABLE& node, data::DBFSERVER& headers, const std::string& holder,
                              std::string_view series, long number, std::int64_t current_recno = 0);

// Marks an existing voucher open on this station for change, view or
// deletion; empty, or the reason it is refused (another station holds the
// number or has the voucher open).
std::string mark_open(data::GLOBALTABLE& node, const std::string& holder, std::string_view series, long number);

// Lets go of the holder's row of the number: a new voucher's number that
// was not saved goes back as pending, anything else is spent.
void release_number(data::GLOBALTABLE& node, const std::string& holder, bool adding, std::string_view series,
                    long number, bool saved);

}  // namespace quim::accounting::vouchers
