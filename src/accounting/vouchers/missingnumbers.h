// The numbers missing in a voucher series: the gaps between a starting
// number and the highest number in use, listed up to a last number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"

namespace quim::accounting::vouchers {

struct MissingNumbers {
  std::vector<long> numbers;  // ascending
  long last = 0;              // the highest number of the series at or above From; From when none
  // "Missing Nos. (n)" and "From-Upto" as the dialog shows them.
  std::string count_caption;
  std::string range_caption;
};

// The gaps of a series in the headers (order VH_SR), from `from` (never
// listed itself) to the series' last number, cut off at `upto`. The scan
// runs to the end of the series even past `upto`; a number that is not
// numeric counts as 0. The server is put back.
MissingNumbers missing_numbers(data::DBFSERVER& headers, std::string_view series, long from, long upto,
                               std::string_view from_text);

}  // namespace quim::accounting::vouchers
