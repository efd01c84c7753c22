// The printer constants of a user: how text reports reach a dot-matrix
// printer (model, width, mode, start and end texts, port, zero tear),
// kept per user in the user-parameter table under "WPRNTYPE.DBF".
//
// The global constants hold one user's set at a time. `RESPRNCONST` loads
// a user's set (an older "PRNTYPE.DBF" of the company folder first) and
// derives the printer commands of zero tear; `SAVEPRNCONST` stores the set
// of the global constants for a user (with the company's accounting
// constants, which carry twelve of them; the company's saved-settings file
// of that name when there is no user-parameter table) and loads it again.
// While either
// runs, the current user code is that user's; it is put back however the
// call ends.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quim::data {

// The sixteen fields of a user's set, in the order they are stored.
std::span<const std::string_view> printer_fields();

// The printer models of the type list, 1 to 10: model, DIP switch settings
// (on) and remark.
struct PrinterModel {
  std::string_view model, dip_switches, remark;
};
std::span<const PrinterModel> printer_models();

// Zero tear by printer type: type 4 cannot tear off; types 2, 3, 5 and 6
// move the paper back themselves; the program moves it for all others.
bool zero_tear_impossible(long type);
bool printer_moves_paper(long type);

// An empty user code is the current user's.
bool RESPRNCONST(std::string_view user = {});
bool RESTDOSZEROTEAR();
bool SAVEPRNCONST(std::string_view user = {});

// Sets the derived fields from the others (printer type letter, page
// lengths, reverse feeds); `type_rule` switches zero tear off for a printer
// that cannot tear off.
void derive_printer_commands(bool type_rule = true);

}  // namespace quim::data
