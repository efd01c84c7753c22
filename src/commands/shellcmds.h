// The shell's small commands: the data-file utilities, the closing of the
// child windows, the desktop tools, help and the support text, the release
// notes, the status-bar ticker of batches near expiry, the links to the
// outside programs, the information boxes and the memory status report.
//
// The commands are methods of MAINWINDOW reached by name (menus, the option
// panel, "NOMETHOD" menu names); add_shell_commands puts them into the
// shell's class. What they decide is in the plain functions below, so it can
// be checked without a window.
//
// Outside programs are started from an argument vector, never through a
// shell, and not waited for; a program that is not on this machine is said
// so in a box. The arguments handed to them are checked first: a query or
// report name is a plain file name, a principal code letters and digits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::gui {
class Window;
}

namespace quim::app {

class MAINWINDOW;

// ---- starting outside programs ------------------------------------------------

// Starts a program from its argument vector: 0 when it started, else the
// system's error code (ENOENT: not found). Tests replace it.
using ProgramStarter = std::function<int(const std::vector<std::string>& argv)>;
ProgramStarter set_program_starter(ProgramStarter s);

// Starts the program; a failure is reported in an error box naming the
// program ("... is not installed on this computer." when it was not found).
// True when it started.
bool start_outside_program(const std::vector<std::string>& argv);

// The folders of the maker's outside programs (installation settings): the
// folder of the chat, order and MIS programs with their start file, and the
// maker's own folder of the support tool. Stored names; "\" and a drive
// letter are read as everywhere else.
struct OutsideFolders {
  std::string programs = "C:\\Quim";
  std::string maker = "C:\\Velmorix";
};
OutsideFolders& outside_folders();

// ---- the links to the outside programs -----------------------------------------

// The principal code handed to the outside programs: the current principal
// when several are kept, trimmed; else empty.
std::string principal_code();
// A principal code or argument text the outside programs may be given: a
// plain name of letters, digits, "_", "-" and "." that does not start with
// "-" or ".", at most 64 characters. Empty is not valid.
bool valid_link_argument(std::string_view text);

// The start file of the outside programs, five lines each ended by CR LF:
// the company folder without its trailing separator, then the four fixed
// values.
std::string start_file_text(std::string_view company_folder);
// Whether an existing start file is still right: its first line names the
// company folder (otherwise it is written again).
bool start_file_current(std::string_view text, std::string_view company_folder);

// The query files of the MIS viewer by name ("Sales.Qry", "Purch.Qry",
// "PDDTL.Qry", any letter case): the file name with the principal code in
// front ("PDDTL.qry" keeps a lower-case extension) and its eight lines, each
// ended by CR LF. Nothing for any other name.
std::optional<std::string> query_file_name(std::string_view query, std::string_view pc);
std::optional<std::string> query_file_text(std::string_view query, std::string_view pc);
// Whether an existing query file still reads the current principal's
// tables (its first line ends with the principal's FROM clause).
bool query_file_current(std::string_view text, std::string_view query, std::string_view pc);

// The argument vectors (after the program) of the order-exchange program
// and the MIS viewer.
std::vector<std::string> order_exchange_arguments(std::string_view mode, std::string_view pc);
std::vector<std::string> mis_arguments(std::string_view query, std::string_view pc);
std::vector<std::string> one_mis_arguments(std::string_view argument, std::string_view pc);

// ---- the status-bar ticker ---------------------------------------------------------

// The ticker's text for one entry of the near-expiry list {code, name,
// packing, batch, box size, quantity, expiry, MRP per unit} on the working
// date, in upper case.
std::string expiry_ticker_text(const rt::Array& entry, rt::Date working_date);
// Starts (or starts again) the shell's repeating ticker every `seconds`;
// one ticker at a time.
void start_expiry_ticker(MAINWINDOW& shell, long seconds);

// ---- files the commands write ---------------------------------------------------------

// The folder of the files the program writes for its user to read (the
// release notes, the memory report): the per-user settings folder, created
// when missing. Empty, with `error`, when there is none or it cannot be made.
std::string user_files_folder(std::string* error = nullptr);

// The release notes, newest version first, lines ended by CR LF.
std::string release_notes_text();

// One reading of the memory figures; `runtime` answers a counter by its
// selector number, `collect` runs before the second reading of rows 1 and 2.
struct MemoryProbe {
  std::function<std::uint32_t(int selector)> runtime;
  std::function<void()> collect;
};
// The figures of this process and machine.
MemoryProbe system_memory_probe();
// The whole report: heading with the date and time, the rows, the rules.
std::string memory_status_text(const MemoryProbe& probe, rt::Date today, std::string_view time_of_day);

// ---- the commands -----------------------------------------------------------------------

// Closes every child window of the shell, newest first: an entry form on
// screen is asked as its Escape asks (an entry in progress may be kept),
// any other window goes without asking. True when none stayed open.
bool close_child_windows(MAINWINDOW& shell);

// Adds the commands to the shell's class.
void add_shell_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::app
