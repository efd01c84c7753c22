// Saved parameters of reports and users.
//
// Report and parameter windows remember what the user last entered and
// offer it again, under a key of the caller's choosing ("ACST.REP"). Value i
// of a save comes back as value i of a restore. Two places:
//  - per company: a memory-variable file (memfile.h) in the company folder,
//    the key with the extension "REP" unless it has one, holding ZPARAM1 to
//    ZPARAM50 (NIL beyond the values given); arrays and objects keep whole;
//  - per user: rows of "URFILE.DBF" (order UR_CN) under the user's code and
//    the upper-cased key cut to 20, the encoded value list in pieces of 80.
// The user readers fall back to the company file of the same key when the
// user has no rows for it.
//
// Encoded value list, one item per value: a two-letter kind, the length of
// the value text as three digits, the value text:
//   LO "T"/"F" | ST the text (at most 999 characters kept) | LI the number
//   | FL the number with 4 decimals | DT YYYYMMDD (blanks when empty) | SY
//   the name | AR, OB, PT, VO empty (an empty array, NIL, a null pointer,
//   NIL when read back; code blocks and NIL are VO).
// The blanks padding the last row read back as further NIL items.
//
// The functions declare the private variables FILENAME, OCLASS, ZPARAM1..50
// and UPARAM1..50 that the user-parameter table's own operations read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::util {

// The company file of a key.
std::string saved_params_file(std::string_view key);

bool SAVEPARAMSREP(std::string_view key, std::span<const rt::Usual> values);
// Each variable receives the file's value of its position (NIL when none).
// False, the variables untouched, when there is no file.
bool RESTPARAMSREP(std::string_view key, std::span<rt::Usual> variables);
// Instance variables named by the symbols receive the file's values of
// their positions when these are of the variable's present kind.
bool RESTPARAMSREPOFCLASS(rt::Object& object, std::string_view key,
                          std::span<const rt::Usual> symbols);

// False only when the user-parameter table could not be opened.
bool SAVEPARAMSUSER(std::string_view key, std::span<const rt::Usual> values);
bool RESTPARAMSUSER(std::string_view key, std::span<rt::Usual> variables);
bool RESTPARAMSOFCLASSUSER(rt::Object& object, std::string_view key,
                           std::span<const rt::Usual> symbols);

// The value list a named user saved under a key (user rows only), read
// without making that user the signed-in one; nothing when there is none.
std::optional<rt::Array> user_params_of(std::string_view user, std::string_view key);

std::string encode_user_params(std::span<const rt::Usual> values);
rt::Array decode_user_params(std::string_view list);

void register_savedparams_functions();

}  // namespace quim::util
