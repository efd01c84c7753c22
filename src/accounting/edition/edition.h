// The accounting edition's own registrations: the main menu class and the
// accounting functions that stored text reaches by name beyond the look-ups
// and postings (the schedule prints, the statement entry print and the
// payment commission).
#pragma once

#include <string>
#include <string_view>

namespace quim::accounting::edition {

// The accounting function set of stored code-block text: every name it
// lists is callable by name for the whole run. Always true.
bool _ACSYSEXTERNALS();
// The names of the set, in their order.
const char* const* accounting_function_set(int* count);

// The print name (ACPNAME) of an account, and its station; blank for a
// code that names no account.
std::string ACCOUNTPNAME(std::string_view code, std::string* station = nullptr);

// Registers the menu class and the functions. Idempotent.
void register_edition();

}  // namespace quim::accounting::edition
