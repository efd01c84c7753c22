// Amounts in words, in the Indian numbering system (crore, lakh, thousand,
// hundred), as vouchers, invoices and certificates print them:
//
//   AMTW(12345678.90, true)
//     == " One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy"
//        " Eight Rupees and Paise Ninety"
//
// Every word is preceded by one blank; a negative amount begins with "(-)".
// No "Only" is added: callers add it themselves.
#pragma once

#include <string>

#include "platform/runtime/usual.h"

namespace quim::util {

// The words of a whole number from 0 to 99, each preceded by a blank ("" for
// 0). A number outside 0 to 99 raises the run time's argument error.
std::string NTOW(int number);

// The amount in words: "(-)" for an amount below 0, the rupee words, " Rupees"
// when `rupees` is true and there are rupee words, and " and Paise" with the
// paise words when there are paise. The amount is rounded to paise. Amounts
// of 100 crore and more write the number of crores in words of their own
// ("One Hundred Twenty Crore ..."). `amount` may be a number or a text
// holding one (blanks around it ignored).
std::string AMTW(double amount, bool rupees = false);
std::string AMTW(const rt::Usual& amount, bool rupees = false);

void register_words_functions();

}  // namespace quim::util
