// The account rows one ledger change moves, held under their record locks
// from before the change until the balances have moved.
//
//   AccountRows rows(accounts);
//   if (auto why = rows.hold(old_code, false); !why.empty()) return why;
//   if (auto why = rows.hold(new_code, true); !why.empty()) return why;
//   ... write the line ...
//   rows.move(old_code, -old_amount); rows.move(new_code, new_amount);
//
// The account server stands in AC_SR. Every row still held is let go at
// the end of the scope.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/inventory/common.h"
#include "util/strings.h"

namespace quim::accounting {

class AccountRows {
 public:
  explicit AccountRows(data::accounting::ACCOUNT& accounts) : a_(accounts) {}
  ~AccountRows() {
    for (const auto& [code, recno] : held_) {
      try {
        a_.UNLOCK(recno);
      } catch (...) {
      }
    }
  }
  AccountRows(const AccountRows&) = delete;
  AccountRows& operator=(const AccountRows&) = delete;

  // Locks the account's row. Empty when held; else why not. An account
  // that is not in the table is refused when `required`, else passed over
  // (it has no balance to keep).
  std::string hold(std::string_view code, bool required) {
    const std::string key = data::accounting::padded(code, 7);
    for (const auto& h : held_)
      if (h.first == key) return {};
    if (util::trim(key).empty() || !a_.SEEK(rt::Usual(key))) {
      if (!required) return {};
      return "There is no account \"" + util::trim(key) + "\" in the account table.";
    }
    if (!a_.RECLOCK()) return "The account \"" + util::trim(key) + "\" is in use at another station.";
    held_.emplace_back(key, a_.RECNO());
    return {};
  }
  // Moves a held account's balance; an account passed over by hold() has
  // none to move. Empty when done.
  std::string move(std::string_view code, double amount) {
    const std::string key = data::accounting::padded(code, 7);
    std::int64_t recno = 0;
    for (const auto& h : held_)
      if (h.first == key) recno = h.second;
    if (recno == 0 || amount == 0) return {};
    // The row held is the account's: its balance is written in place.
    a_.GOTO(recno);
    const double balance = data::accounting::number_at(a_, "ACCURBAL") + amount;
    if (!data::inventory::write_row(
            a_, [&] { a_.FIELDPUT(rt::Usual("ACCURBAL"), rt::Usual(balance)); },
            "Posting to the balance of account " + util::trim(key)))
      return "The balance of account \"" + util::trim(key) + "\" could not be written.";
    return {};
  }

 private:
  data::accounting::ACCOUNT& a_;
  std::vector<std::pair<std::string, std::int64_t>> held_;
};

}  // namespace quim::accounting
