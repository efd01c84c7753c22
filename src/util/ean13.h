// Text that draws an EAN-13 bar code when printed in an EAN-13 bar-code font.
//
// The font maps: the first digit with the start guard to "!".."*", left-half
// digits of set A to "A".."J" and of set B to "Q".."Z", right-half digits to
// themselves, the centre guard to "|" and the end guard to "]". The first
// digit chooses the A/B pattern of the left half; the check digit follows the
// GS1 modulo-10 rule (weights 3 and 1 from the right).
#pragma once

#include <string>
#include <string_view>

namespace quim::util {

// The bar-code text of a product number: 15 characters for 12 or more
// digits. Blanks around the number are ignored and only its first 12
// characters are used (a given check digit or add-on is dropped). A shorter
// number encodes only what it has; a character that is not a digit counts as
// 0 in the check sum and is shifted like a digit.
std::string EAN13(std::string_view number);

// The check digit of the (up to 12) characters as EAN13 computes it.
int ean13_check_digit(std::string_view digits);

void register_ean13_functions();

}  // namespace quim::util
