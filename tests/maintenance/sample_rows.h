// Small fixtures of a test's own added to the sample company's tables: a
// table opened through its server, a row appended as a copy of another with
// some values changed, and the sample's purchase line that new ones copy.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"

namespace quim::maintenance::reposting {

using Table = data::OpenedTable<data::DBFSERVER>;

// The table `name` in the current folder in its order `order` (none when
// null); an `optional` one that is missing stays closed.
inline Table open_table(const char* name, const char* order, bool optional = false) {
  return Table(data::create_table(rt::Symbol(name), data::unopened()),
               {.order = order ? rt::Usual(order) : rt::Usual(), .optional = optional});
}

// Appends a row copying `from`'s current record (when given), then the
// values given; the new row's record number.
inline std::int64_t append_copy(data::DBFSERVER& t, data::DBFSERVER* from, const std::map<std::string, rt::Usual>& values) {
  std::vector<std::pair<std::string, rt::Usual>> copied;
  if (from)
    for (int i = 1; i <= from->FCOUNT(); ++i) copied.emplace_back(from->FIELDNAME(i), from->FIELDGET(rt::Usual(long(i))));
  EXPECT_TRUE(t.APPEND());
  for (auto& [k, v] : copied) t.FIELDPUT(rt::Usual(k), v);
  for (auto& [k, v] : values) t.FIELDPUT(rt::Usual(k), v);
  EXPECT_TRUE(t.COMMITANDUNLOCK());
  return t.RECNO();
}

// Leaves `stock` on the sample's first purchase line with a quantity and a
// rate; false when it has none.
inline bool to_purchase_line(data::DBFSERVER& stock) {
  using data::accounting::number_at;
  using data::accounting::text_at;
  for (stock.GOTOP(); !stock.EOF_(); stock.SKIP(1))
    if (text_at(stock, "STSR") == "P" && number_at(stock, "STQTYIN") > 0 && number_at(stock, "STRATE") > 0) return true;
  return false;
}

}  // namespace quim::maintenance::reposting
