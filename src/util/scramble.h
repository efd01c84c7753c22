// The program's own text scramblers. Neither uses a key; they only keep
// stored values from being read or changed by hand. Files written earlier and
// the second collector's reader depend on the exact byte mappings, so these
// must never change.
//
//  - ENCRYPT inverts bit 7 of every byte; applying it twice gives the text
//    back. Passwords, menu identifiers and export lines use it.
//  - ENCRYPT2 shifts every byte by its position and the text's trimmed
//    length. Stored parameter values use it: scramble a trimmed value, and
//    unscramble the stored value trimmed.
#pragma once

#include <string>
#include <string_view>

namespace quim::util {

// An empty text or one of blanks only comes back unchanged. Callers may pass
// a key text; it makes no difference to the result.
std::string ENCRYPT(std::string_view text, std::string_view key = {});
// `scramble` true scrambles, false unscrambles (modulo 256 byte arithmetic).
std::string ENCRYPT2(std::string_view text, bool scramble);

void register_scramble_functions();

}  // namespace quim::util
