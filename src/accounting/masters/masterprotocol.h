// What every accounting master (places, accounts, schedules, voucher types,
// day books, narrations) shares beside its window pair: how a key value is
// written for its unique check and its reservation, the reservations in the
// node table, and the check that another table still uses a value.
//
// A reservation marks a value of a series as being added ("A") or changed
// ("M") by one holder (an open entry form, MACHINEID). Two holders never
// hold the same series and value at once: the check for another holder and
// the writing of the holder's own row run under one lock of the node table
// (GLOBALTABLE::ADDREC). A holder keeps at most one row per series and
// mode; reserving another value moves that row.
//
// Promises:
//  - A refused reservation has shown its box (the caption of the control
//    given names the value) and writes nothing.
//  - release_key gives up the holder's row of the mode and series whatever
//    value it holds, so a form that leaves with a value it never reserved
//    (a refused duplicate still in the control) frees what it did hold.
//  - Without a program-wide node table (a single station that never opened
//    one) nothing is reserved and every reservation succeeds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"

namespace quim::accounting::masters {

// A key value as it is sought and reserved: a name upper-cased, a code as
// typed; both without trailing blanks and blank-filled to the field width
// (so "NORTH" is not found in "NORTHERN"). Blank input gives "".
std::string key_value(std::string_view typed, bool name, std::size_t width);

// Reserves the value of the series for the holder, for adding or changing;
// an empty value needs none (true). False when another holder has it (the
// box says so), the node table's row could not be had, or the node table
// is open but cannot be written (a box says so).
bool reserve_key(std::string_view holder, bool adding, std::string_view series, std::string_view value,
                 rt::Object* caption_control);

// Releases the holder's reservation of the mode and series: it becomes free
// for reuse ("C"), or pending ("P") when an add was left unsaved. Always
// true.
bool release_key(std::string_view holder, bool adding, std::string_view series, bool saved);

// A master's declared table of the current company, opened shared in the
// order (null: the table's own), read-only when asked; a company that has
// no such file yet gets it made, empty, with its index first.
rt::Ref<data::DBFSERVER> open_master_table(std::string_view table, const char* order, bool read_only = false);

// What a delete guard finds in a table that may use a value.
enum class ValueUse { Unused, Used, Unreadable };

// Whether a row of the table (a declared accounting table, by class name)
// holds the value in the field, compared upper-cased and without trailing
// blanks. A missing file uses nothing; a file that cannot be read answers
// Unreadable with `failure` set, so a guard refuses rather than guesses.
ValueUse table_uses_value(std::string_view table, std::string_view field, std::string_view value,
                          std::string* failure = nullptr);

}  // namespace quim::accounting::masters
