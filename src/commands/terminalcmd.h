// The switches that work on the terminal before any window opens:
//
//   /SETPWD   asks twice, without echo, for the system-constants password
//             (or, named after it, PRAXCONST or PRAXCONST2, one of the two
//             accounting-constants passwords, or RESTORE, the password
//             that a restore of a backup asks for) and keeps only its salted
//             hash in the installation's secrets;
//   /DAYCODE  prints the day's maintenance access code.
//
// Both need the account that owns the installation's settings folder; the
// password is never echoed, printed or logged.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quim::app {

// When the arguments hold one of the switches above (in any letter case),
// carries it out and returns the program's exit code; otherwise nothing.
std::optional<int> run_terminal_command(const std::vector<std::string>& args, int in_fd = 0,
                                        std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace quim::app
