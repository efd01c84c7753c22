// Report print and look-up helpers, and the expiry month text.
//
// Small functions that inventory and field-force reports and the users'
// print formats share: the bottom block of the target-versus-sales report,
// long texts in indented lines, a line of the bill-wise profit listing,
// padding with a mark for empty values, month numbers of a financial year,
// look-ups in lists of pairs, a product's description lines, its free
// quantities up to a date, and the month and year a batch expires.
//
// The printing helpers work on any report object that answers the text
// report's names by late-bound call: QOUT, QQOUT, PRINTHEADLINE, GRAPHQOUT,
// HEADLINE, CONTINUED, FONT, and for the profit line its column options
// and widths. A printer-code object answers COMPRESS, COMP_OFF, UL, UL_OFF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::inventory {

// The four amounts of the expired and returned row of PRINTBOTTOM.
struct ExpiredReturned {
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};
// The summary rows (each a label and nine numbers; the last element is a
// closing line, not a row), the expired/returned row, then the listing
// lines under a new column heading while the report runs.
bool PRINTBOTTOM(rt::Object& report, rt::Object& font, const rt::Array& rows, const rt::Array& lines,
                 const ExpiredReturned& expired);

// The text in word-wrapped lines of 50 characters, each indented by 13
// blanks, in compressed type when asked.
bool PRINTDESC(rt::Object& report, std::string_view text, bool compress = false);

// One line of the bill-wise profit listing; its labels and values go to the
// report's chart.
struct ProfitLine {
  rt::Usual series;  // or, for a total line, its caption
  rt::Usual entry_no;
  rt::Date date;
  std::string customer, salesman;
  double bill = 0, sale = 0, cost = 0;
  bool total = false;
};
bool PRINTPFDTL(rt::Object& report, const ProfitLine& line);

// The value as text padded on the left to `width`; an empty value prints
// as `empty` ("-" unless given).
std::string EPADL(const rt::Usual& value, int width, const rt::Usual& empty = {});

// True while the text holds no digit 1 to 9 (an empty text too).
bool ZEROVAL(std::string_view text);

// The month of the date when it is in the start date's year, else the
// month + 12 (the start defaults to the company's SDATE).
int CHKMONTH(rt::Date date, std::optional<rt::Date> start = std::nullopt);

// The second element of the first pair whose first element equals the key
// exactly; 0 when none does.
rt::Usual RATIOSCAN(const rt::Array& pairs, const rt::Usual& key);

// The description lines of a product, joined as they stand.
std::string GETPDDESC(data::DBFSERVER& descriptions, std::string_view code);

// The free quantities of a product dated on or before the date.
double GETFQTY(data::DBFSERVER& free, std::string_view code, rt::Date date);

// The month and year a batch expires: style 1 the month's first three
// letters and the year's last two digits ("Mar 14"), any other style the
// date text from its fourth character ("03/14"); blanks of that width for
// an empty date or when the company keeps no expiry dates.
std::string EXPIRYPRINT(rt::Date date, int style = 1);

}  // namespace quim::inventory
