// The report commands of the main window: one method of the shell per
// report variant, named as the menu item or panel button that runs it.
//
// The commands are data: one table per report family, a row per command in
// four columns.
//
//  - Command: the shell method, which is also the event name.
//  - Opens: the report class the command creates, or "runs X" for a command
//    that only runs the shell's command X with the row's arguments.
//  - Arguments: what the report's EXPOSE (or the command run) is given, in
//    order, comma-separated: `SYM` a symbol, "text" a text, TRUE, FALSE,
//    NIL, a whole number, {a, b} an array; $1..$9 the command's own
//    arguments (NIL when the caller left them out); texts joined with +,
//    where if(SETTING, "text") is the text only while the logical setting
//    is on and or(SETTING, "text") is the setting's text, or the text when
//    the setting is blank. Settings are read from the program-wide settings
//    when the command runs.
//  - Shows: what the user gets in plain words, ending with the report's
//    caption in double quotes where there is a fixed one.
//
// A report command creates its report by class name, initialises it with
// the shell as owner and two FALSE flags (the report asks its parameters in
// a data window of the shell), sends it EXPOSE with the row's arguments and
// keeps nothing. While
// no report class of that name is registered, an information box says the
// report is not available.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

struct ReportCommandRow {
  const char* command;
  const char* opens;
  const char* arguments;
  const char* shows;
};

struct ReportCommandTable {
  const char* name;  // what the table covers, e.g. "sales"
  std::span<const ReportCommandRow> rows;
};

// Every table, in menu order of the report families.
std::span<const ReportCommandTable> report_command_tables();

// One argument of a row, read from its notation.
struct CommandArgument {
  enum class Kind { Value, Own, Join } kind = Kind::Value;
  rt::Usual value;  // Value
  int own = 0;      // Own: 1-based position among the command's arguments
  // Join: the pieces in order; a piece with a setting is read when the
  // command runs.
  struct Piece {
    enum class Kind { Text, IfOn, OrBlank } kind = Kind::Text;
    std::string text;
    std::string setting;
  };
  std::vector<Piece> pieces;
};

// Reads a row's Arguments column; throws std::invalid_argument naming the
// position when the text is not in the notation.
std::vector<CommandArgument> parse_command_arguments(std::string_view text);

// The values of the arguments for one run: the command's own arguments put
// in, the settings read now.
std::vector<rt::Usual> command_argument_values(const std::vector<CommandArgument>& args,
                                               std::span<const rt::Usual> own);

// The forwarded command of an Opens cell ("runs X"), or empty for a report.
std::string forwarded_command(std::string_view opens);

// The name the not-available box gives the report of a row: its caption
// when Shows ends with one, else the first words of Shows.
std::string report_title(const ReportCommandRow& row);

// The text of the information box of a report not available yet.
std::string report_not_available_text(std::string_view title);

// The launcher: creates the report class `report` by name, initialises it
// (INIT) with `shell` as owner and the flags FALSE, FALSE, and sends it
// EXPOSE with `args`. When no class of that name is registered, shows the
// not-available box naming `title` instead. Returns true when the report
// was created. A class that does not answer INIT or EXPOSE is a run-time
// error, for the error handler.
bool launch_report(gui::Window& shell, rt::Symbol report, std::span<const rt::Usual> args,
                   std::string_view title);

// Adds every command of the tables to the shell's class as a method; a
// method the class has already is kept. Throws std::invalid_argument when a
// row's arguments are not in the notation.
void add_report_commands(const rt::ClassInfo& shell_class);

}  // namespace quim::app
