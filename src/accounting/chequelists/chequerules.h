// The rules of the cheque lists, kept apart from their reports so that
// they can be asked without a window.
//
//  - A cheque number is the number a reference text starts with, once
//    trimmed (as VAL reads it); a text whose value is 0 carries none.
//  - The missing cheques of a range are the runs of consecutive numbers of
//    the range that no used number has. They come from the used numbers
//    sorted, so a range of a million numbers costs no more than its used
//    numbers. The number 0 is never part of a run: it carries no cheque.
//  - A dishonoured cheque's voucher says so in its first narration line:
//    "Cheque Dishonored", in any case and anywhere in the line.
//  - A pending post-dated cheque belongs to a period by its cheque date, or
//    by its entry date when asked; no end date takes every cheque.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace quim::accounting::chequelists {

// The value of a reference text as a number (0 when it starts with none).
double cheque_number_value(std::string_view reference);
// The trimmed reference when it names a cheque, else empty.
std::string cheque_reference(std::string_view reference);

// One run of missing numbers; `last` equals `first` for a single number.
struct ChequeGap {
  long long first = 0;
  long long last = 0;
  bool operator==(const ChequeGap&) const = default;
};
// The missing runs of first..last (both included) in ascending order; none
// when first is above last. Used values that are not whole numbers, or lie
// outside the range, change nothing.
std::vector<ChequeGap> missing_cheque_gaps(std::vector<double> used, long long first, long long last);
// The printed text of a run: the first number padded to 10, and for a run
// of more than one number " To " and the last padded to 10.
std::string gap_text(const ChequeGap& gap);

// The narration line marks a dishonoured cheque.
bool marks_dishonoured(std::string_view narration_line);

// The date test of the post-dated cheque list.
bool pdc_in_period(rt::Date entry_date, rt::Date cheque_date, bool by_entry_date, rt::Date from, rt::Date upto);

}  // namespace quim::accounting::chequelists
