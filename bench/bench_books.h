// Pieces the benchmarks share to write a company's books: a table opened
// alone for writing, numbers padded with zeros, and a journal voucher's two
// ledger lines.
#pragma once

#include <string>

#include "data/catalog.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"

namespace quim::bench {

inline data::OpenedTable<data::DBFSERVER> alone(const char* name) {
  data::OpenAs how;
  how.access = data::Access::Exclusive;
  how.order = rt::Usual(0L);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(name), data::unopened()), how);
}

// `lead` and `n` with leading zeros up to `width` digits.
inline std::string numbered(const char* lead, long n, int width) {
  std::string s = std::to_string(n);
  return lead + std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, '0') + s;
}

// Journal voucher `no` of `amount`: CASH debited, `account` credited.
inline void append_journal_lines(data::DBFSERVER& ledger, const std::string& no, rt::Date date,
                                 const std::string& account, double amount) {
  using rt::Usual;
  for (int l = 0; l < 2; ++l) {
    ledger.APPEND();
    ledger.FIELDPUT(Usual("GLVTSERIES"), Usual("JV "));
    ledger.FIELDPUT(Usual("GLVHNO"), Usual(no));
    ledger.FIELDPUT(Usual("GLISNO"), Usual(std::string{'\x80', static_cast<char>(0x81 + l)}));
    ledger.FIELDPUT(Usual("GLDATE"), Usual(date));
    ledger.FIELDPUT(Usual("GLACISNO"), Usual(l == 0 ? std::string("CASH") : account));
    ledger.FIELDPUT(Usual("GLAMOUNT"), Usual(l == 0 ? -amount : amount));
  }
}

}  // namespace quim::bench
