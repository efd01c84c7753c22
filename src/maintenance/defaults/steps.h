// The steps of the default masters, each writing into the caller's report,
// and what they share.
#pragma once

#include <string>
#include <string_view>

#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "maintenance/defaults/seeding.h"

namespace quim::data::accounting {
class ACCOUNT;
class BKTYPE;
class BKDETAIL;
}  // namespace quim::data::accounting

namespace quim::maintenance::defaults {

// True when the table is open. A missing table is passed over in silence;
// one that could not be opened is named in the report.
template <class T>
bool opened(const data::OpenedTable<T>& t, std::string_view what, SeedReport& report) {
  if (t) return true;
  if (!t.missing())
    report.add("The table of " + std::string(what) + " could not be opened" +
               (t.failure().empty() ? std::string(".") : ": " + t.failure()));
  return false;
}

// One error box listing the report's problems; true when there were none.
bool tell_problems(const SeedReport& report);

// The current principal's alias, trimmed.
std::string principal_alias();

bool update_series_location_into(SeedReport& report);
bool create_categories_into(SeedReport& report);
bool update_voucher_types_into(SeedReport& report);
bool create_quim_format_into(SeedReport& report);
// The six registers, on the driver's tables (orders BK_SR and BD_SR).
void add_default_books(data::accounting::BKTYPE& books, data::accounting::BKDETAIL& columns, SeedReport& report);

}  // namespace quim::maintenance::defaults
