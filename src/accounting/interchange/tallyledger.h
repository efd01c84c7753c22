// The ledger lines as the voucher and invoice writers read them.
#pragma once

#include <string>
#include <string_view>

#include "accounting/interchange/tallyxml.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

inline std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Account codes compared as stored codes: trailing blanks do not count.
inline bool same_code(std::string_view a, std::string_view b) { return util::rtrim(a) == util::rtrim(b); }

// A stored number trimmed and left-padded with zeros.
inline std::string padded_number(std::string_view stored, std::size_t width) {
  return util::pad_left(util::trim(stored), width, '0');
}

struct LedgerLine {
  std::string series, number, item, account, reference;
  rt::Date date;
  double amount = 0;
};

// Reads the current line of a ledger server.
class LedgerReader {
 public:
  explicit LedgerReader(data::DBFSERVER& s)
      : f_(s, {"GLVTSERIES", "GLVHNO", "GLISNO", "GLDATE", "GLACISNO", "GLAMOUNT", "GLREFVNO"}) {}
  LedgerLine line() const {
    LedgerLine l;
    l.series = f_.text(0);
    l.number = f_.text(1);
    l.item = f_.text(2);
    l.date = f_.date(3);
    l.account = f_.text(4);
    l.amount = f_.number(5);
    l.reference = f_.text(6);
    return l;
  }

 private:
  FieldReader f_;
};

}  // namespace quim::accounting::interchange
