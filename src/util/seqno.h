// Sequence numbers and code checks.
//
// Numbers records and tests codes against a table without disturbing the
// table server a window works with: the next number after the last record
// of an order (optionally within a filter or a group), the next value of the
// character counters that order ledger and log entries, the check that an
// entered value is neither empty nor used by another record, and the check
// that a code exists.
//
// Promise: GENSEQNO, GENSEQNONEW and UNIQUECHECKNEW put back the server's
// filter, controlling order and record number and resume its notifications
// on every path out, an error thrown by an evaluated expression included.
//
// Numbers are read, not reserved: two workstations asking at once get the
// same number. Reserving across workstations is the caller's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"
#include "util/server_guards.h"
#include "util/tablestate.h"

namespace quim::util {

// An entry control as the checks see it: its caption, value and the state of
// its owner window.
class EntryControl {
 public:
  virtual ~EntryControl() = default;
  virtual std::string caption() const = 0;
  virtual rt::Usual value() const = 0;
  virtual void set_value(const rt::Usual& v) = 0;
  // ISAPPENDMODE and APPENDRECORD of the owner window are both true.
  virtual bool owner_appending() const = 0;
};

// GENSEQNO: expr is a code block (given the server, its result is the
// number) or an expression text (its value on the last record plus 1). Nil
// order or filter are "not given". NIL when expr is empty, or when a text
// does not give a number.
rt::Usual GENSEQNO(TableServer& server, const rt::Usual& expr, const rt::Usual& order = rt::Usual(),
                   const rt::Usual& filter = rt::Usual());
// GENSEQNONEW: the next number within the group of records whose group
// field equals group_key.
rt::Usual GENSEQNONEW(TableServer& server, const rt::Usual& order, const rt::Usual& filter,
                      std::string_view group_key, rt::Symbol group_field, rt::Symbol number_field,
                      std::string_view key_prefix = "");
// The shortest key that sorts after every key beginning with prefix; nothing
// when there is none (a prefix of Chr(255) only, or empty).
std::optional<std::string> key_after_prefix(std::string_view prefix);

// NEXTISNO / NEXTOPISNO: the counter increased by one (digits 128..254 and
// 127..254, least significant at the right).
std::string NEXTISNO(std::string_view counter);
std::string NEXTOPISNO(std::string_view counter);

// UNIQUECHECKNEW: true when the value is not empty and no other record holds it.
bool UNIQUECHECKNEW(const rt::Usual& value, const EntryControl& control, TableServer& server,
                    const rt::Usual& order = rt::Usual(), bool show = false);
// CHECKCODE: the key exists under the order; stay keeps the found record.
bool CHECKCODE(TableServer& server, const rt::Usual& order, const rt::Usual& key, bool stay = false);
// CHECKACCODE: copies an existing account code to target, or reports and
// clears both. Always true.
bool CHECKACCODE(EntryControl& code, EntryControl& target);

void register_seqno_functions();

}  // namespace quim::util
