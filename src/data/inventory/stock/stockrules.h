// Rules the batch and stock-movement tables share: the batch part of their
// keys, the kind letters of stock movements and the credit/debit-note series
// that map to them, scheme texts, discount types of a line and the net value
// of a line after its discounts, and the guards that put a table's order,
// record and notifications back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {

// ---- keys -------------------------------------------------------------------------

// A batch number as batch keys hold it: trimmed, right-aligned in blanks to
// the batch-number width of the keys (desc::batch_width; cut to it when
// longer).
std::string batch_no_key(std::string_view batch);
// A document of the stock table: kind, series, number as six digits with
// leading zeros.
std::string document_key(std::string_view kind, std::string_view series, long number);

// ---- kinds --------------------------------------------------------------------------

// The issue and receipt kinds (goods out, goods in), and the stock
// adjustments and sales return whose STRATE holds the line's amount.
std::string issue_kinds();
std::string receipt_kinds();
inline constexpr std::string_view kAmountKinds = "RHUBLD";

bool is_receipt(std::string_view kind);
bool is_issue(std::string_view kind);
// Is the one letter `kind` one of the letters of `set` (case counts)? An
// empty or longer kind is in no set.
bool kind_in(std::string_view kind, std::string_view set);

// The two kinds a credit/debit-note series moves stock under: {return kind,
// replacement kind}; empty for a letter that is no note series.
std::pair<std::string, std::string> kinds_of_note_series(std::string_view series);
// The kind of a note line of that series and category ("M" and "T": the
// replacement kind, else the return kind); empty for no note series.
std::string kind_of_note_line(std::string_view series, std::string_view category);
// The note series of a kind; empty for a kind of no pair.
std::string note_series_of_kind(std::string_view kind);
// The names of the document kinds whose word follows the settings.
struct KindCaptions {
  std::string wholesale, distribution, third_party, purchase, transfer_in, transfer_out;
};
// The kind as a word of eight characters: the invoices' captions cut or
// filled to five characters and "Inv", the transfers' captions cut or
// filled to eight, fixed words for the rest ("PackSlip", "S.Return",
// "U.Def.  ").
std::string kind_name(std::string_view kind, const KindCaptions& captions);
// The kind word with built-in captions ("W.SalInv", "TrnIn   ").
std::string kind_word(std::string_view kind);

// ---- lines ----------------------------------------------------------------------------

// The fractional part of a free quantity, rounded to 2 decimals: a part of
// the charged quantity given free.
double free_fraction(double free_quantity);
// The charged quantity: quantity less the free fraction when the quantity
// is above 0, else 0.
double charged_quantity(double quantity, double free_quantity);

// The free-goods scheme as text ("    10+1"), or "100+" and the discount
// for a percentage discount without free goods, or empty.
std::string GETSCHEMESTRING(double sale, double free, double discount = 0, std::string_view type = "%");
// The greatest common divisor of two scheme quantities by Euclid's rule on
// the remainder in the divisor's sign (a divisor of 0 gives the dividend),
// so that 100 and 2.5 give 2.5.
double GETBASEOFSCH(double a, double b);

// Is a discount type rate-wise (an amount per loose unit)? "R", "W" and
// "RW"; "%" and anything else is a percentage.
bool rate_wise(std::string_view type);

// The net value of a line: charged quantity times unit rate, less the
// scheme discount, less the discount (each a percentage, or for "R" and "W"
// an amount per loose unit, negated for a negative rate), rounded to 2
// decimals. The two amounts go to *discount_amount and *scheme_amount when
// given.
double DISCOUNTEDAMT(double quantity, double free_quantity, double unit_rate, double discount,
                     std::string_view discount_type, double* discount_amount, double scheme_discount,
                     std::string_view scheme_type, double* scheme_amount);

// The discount fields of a stock, packing-slip or note line (STDISCTYPE,
// PKDISCTYPE, CDDISCTYPE, ...): the discount type when rate-wise discounts
// are in use and the field is "%", "R" or "W", else "%"; the scheme
// discount and its type ("%" unless "%", "R" or "W"); the lot discount. A
// table with none of those fields gives 0 and "%".
std::string GETDISCTYPE(DBFSERVER& line);
std::string GETSDISCTYPE(DBFSERVER& line);
double GETSCHDISC(DBFSERVER& line);
double GETLOTDISC(DBFSERVER& line);

// The option (1 to 6) under which the amounts of a credit/debit-note line
// are worked out, from its series letter: "o" 1, a sales-return series
// ("c", "s", "a", "u") 2, "m" 3, "t" 4, "k" 5, "p" 6. Letters compare
// case-sensitively; any other series has none.
std::optional<int> note_option(std::string_view series);
// A note quantity written as boxes and loose units (5.03: 5 boxes, 3
// units) in decimal boxes; a box size of 0 counts as 100.
double DECCDQTY(double quantity, double box_size = 0);

// Makes the kind groups (ISSUESERIES, RECEIPTSERIES, REPLISUSERIES,
// PRETSERIES, REPLRECDSERIES, SRETSERIES), GETSCHEMESTRING and the line
// discount functions callable from stored text (DISCOUNTEDAMT joins the
// inventory functions' vocabulary). Idempotent.
void register_stock_functions();

// ---- guards ---------------------------------------------------------------------------

// Lets the windows repaint during a long walk over a table; set by the
// window layer. Unset: nothing happens.
std::function<void()>& pending_events();
void process_pending_events();

// Field values to write into one row: {field name, value}.
using Changes = std::vector<std::pair<const char*, rt::Usual>>;
// Walks every record of `s` from the first in its current order and writes
// the values `change` asks for (none: the row stays as it is), letting the
// windows repaint between rows. False when a row is not written; each such
// row is named in the error log under `what`.
bool rewrite_all(DBFSERVER& s, const std::function<Changes()>& change, std::string_view what);

// Puts a table's order back when the scope ends; with `record` also the
// record that was current.
class KeepOrder {
 public:
  explicit KeepOrder(DBFSERVER& s, bool record = false);
  ~KeepOrder();
  KeepOrder(const KeepOrder&) = delete;
  KeepOrder& operator=(const KeepOrder&) = delete;

 private:
  DBFSERVER& s_;
  int order_;
  std::int64_t recno_;
  bool record_;
};

// Suspends a table's notifications to attached views for one scope.
class QuietTable {
 public:
  explicit QuietTable(DBFSERVER& s) : s_(s) { s_.SUSPENDNOTIFICATION(); }
  ~QuietTable() { s_.RESETNOTIFICATION(); }
  QuietTable(const QuietTable&) = delete;
  QuietTable& operator=(const QuietTable&) = delete;

 private:
  DBFSERVER& s_;
};

// Appends a row numbered one above the highest `number_field` of the table
// under its file lock, so that two stations never take one number, and
// fills the rest of it with `fill`. The number, or 0 when the table is
// closed or locked, or the row is not written (each named in the error log
// under `what`).
std::int64_t append_numbered(DBFSERVER& s, const char* number_field, std::string_view what,
                             const std::function<void()>& fill);

// The value of a field as number, text or date.
double num(DBFSERVER& s, const char* field);
std::string txt(DBFSERVER& s, const char* field);
rt::Date day(DBFSERVER& s, const char* field);

// The table server a run-time value holds; null for anything else.
DBFSERVER* server_in(const rt::Usual& v);

}  // namespace quim::data::inventory
