// The tax-code scheme and the pick lists that compose a code.
//
// A tax code's first three characters say what the type is:
//
//   local code        1 "S" sale / "P" purchase, 2 tax-type letter, 3 rate slot
//   inter-state code  1 "I" sale / "C" purchase, 2 form letter (or, against
//                     C form, the central rate slot), 3 rate slot
//
// Tax-type letters: V VAT, M MRP, R tax reimbursed on MRP, C composition,
// T transfer, S sales tax. Form letters: C (never stored: the central slot
// stands in its place), W, E, F, A, B, T. Rate slots: 0 exempt, 1 the lower
// VAT rate, 2 the higher, 3 the 1 % rate, 4 any other rate.
//
// None of these functions touches a table.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::inventory {

// A pick list: (caption, code letter or digit), shown by caption.
using PickList = std::vector<std::pair<std::string, std::string>>;

// The pick list of position 2: the seven form pairs (central) or the six
// tax-type pairs. The side is accepted and changes nothing.
PickList FILLFORMTYPEARRAY(bool central, std::string_view side = "S");
// The rate slot of a percentage. In-state: 0 -> "0", 1 -> "3", 4 -> "1",
// 12.5 -> "2", else "4". Central: 0..4 -> "0".."4", else "0" (or "4" when
// `zero_for_others` is false).
std::string GETTAXRATE(double rate, bool central, bool zero_for_others = true);
// The tax-type letter of a code (M, R, C, V, T or S); "V" for a code
// shorter than three characters.
std::string GETTAXTYPE(std::string_view code);
// Composes a code: local "S"/"P" + letter + slot; inter-state "I"/"C" +
// form letter (or for form "C" the central slot, "0" when empty) + slot.
std::string GETTAXCODE(std::string_view side, bool inter_state, std::string_view letter,
                       std::string_view form, std::string_view central_slot, std::string_view slot);
// The in-state rate pick list, with the VAT rates of the settings in its
// captions (TAXRATE4, TAXRATE12, TAXRATE1; 4, 12.5 and 1 when unset).
PickList FILLTAXRATEWITHINSTATE();
// The central rate pick list: 0% to 4% for form "C", empty for any other.
PickList FILLTAXRATE(std::string_view form);

// The codes that follow the scheme exactly, each followed by "/": the
// sales list (SV0 ... IT4) or the purchase list (PV0 ... CT4).
const std::string& standard_codes(bool sales);
// Whether the first three characters of the trimmed code are a standard
// code of the side.
bool is_standard_code(std::string_view code, bool sales);

// A VAT rate of the settings as the captions show it ("99.99"): TAXRATE4,
// TAXRATE12 or TAXRATE1, with its default when the settings hold none.
double vat_rate_setting(const char* name);
std::string rate_text(double rate);

// A pick list as the array of {caption, code} pairs a combo box takes.
rt::Array pick_array(const PickList& list);

}  // namespace quim::inventory
