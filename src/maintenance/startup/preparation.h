// The preparation of a company's data each time the company (or, with
// several principal companies, a principal) becomes current.
//
// CHECKVXDATASECURITY runs its steps in a fixed order over the shell window:
// settings copied into the global constants, the series lists, the version
// of the data, missing tables and default masters, the batch-number width,
// the sales history, the login and version record (outside transfer mode),
// the first-run upgrades, the mail queue, categories, import formats,
// location and series, report constants, the lock period, the release
// notes, the ledger links, the option panel, the near-expiry notice, the
// parameter rows, the opening-balance differences and, last, the backup
// offered at start.
//
// Promises:
//  - A company without its constants file is named in an error box and the
//    company list comes back; nothing else is prepared.
//  - TRANSERIES and TRANRETSR hold each series once, however often the
//    company or principal is made current.
//  - The lock period is turned from months into days once per principal;
//    the parameter table remembers that it was done.
//  - A step whose optional table is missing does nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/shell_window.h"

namespace quim::maintenance::startup {

// What the preparation needs of the program's own shell (the layer above
// this one). Unset entries: the step is left out.
struct ShellSteps {
  // Ends the program (the shell's TBQUIT).
  std::function<void()> quit;
  // The option panel at start, when the settings want it.
  std::function<void()> option_panel;
  // Records the running version over the company's data (UPDATEVERINFO with
  // the identity's version texts and the given table and prefix); true when
  // a newer version ran for the first time and the user agreed to go on.
  std::function<bool(const std::string& check_table, const std::string& prefix)> record_version;
  // The program's version text (CVERSION of the identity).
  std::function<std::string()> version;
  // The current company's town (STATION).
  std::function<std::string()> station;
};

// The whole preparation; true when it ran to its end, false when the
// company's constants file is missing or the program was ended.
bool CHECKVXDATASECURITY(gui::ShellWindow& shell, const ShellSteps& steps);

// The company's constants file is there; otherwise an error box names it
// (and so the company folder) and the company list is brought back once the
// work in hand is over. The one check of both ways into a company.
bool constants_file_present(gui::ShellWindow& shell);

// The prefix of the files the current principal keeps: its code when the
// program works for several principals and the code is not "1" or blank
// (the table servers name the first principal's files without one).
std::string file_prefix();

// True when the data was last used by an older version than `current_id`:
// both ids are trimmed and padded on the right with "0" to nine characters
// and compared as numbers. No stored id (no record of this package) counts
// as older.
bool older_data(std::string_view stored_id, std::string_view current_id, bool has_record = true);

// The series lists of the principals (each code ended by a backslash):
// for each code c, c+"C\" c+"S\" c+"A\" c+"O\" c+"P\" c+"I\" and
// c+"o\" c+"t\" c+"m\".
struct SeriesLists {
  std::string TRANSERIES, TRANRETSR;
};
SeriesLists series_lists(const std::vector<std::string>& principal_codes);

// The batch-number width check: when the batch table's BHNO is wider than
// the settings say, the settings take its width; whenever the widths
// differ, the files are checked and re-indexed through the shell. True.
bool CHECKBHWIDTH(gui::Window& shell);

// The built-in locality names of the company's town, added to an empty
// locality table. True.
bool ADDLOCALITYINMASTER();
// The town whose localities are built in (upper case) and its list.
std::string_view locality_city();
const std::vector<std::string>& locality_names();

// The lock period (LOCKEXMONTH) turned from months into days once: a value
// of 12 or less is multiplied by 30 and saved, and the parameter table
// marks the conversion done. True when it changed the setting.
bool convert_lock_period();

// The text shown before the history update window.
std::string history_text();

}  // namespace quim::maintenance::startup
