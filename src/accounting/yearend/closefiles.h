// The closing's file lists: for every data file of the old company, how it
// reaches the new one (copied whole, made empty with the same structure,
// copied when there, or left to the record transfer), the check that the old
// folder holds each listed file and the new folder none, its report, and the
// copies themselves.
//
// Promises:
//  - A copied file arrives whole: the copy is written beside its name and
//    renamed into place, and is then checked to be as long as its source; a
//    table's memo file travels with it. A source that cannot be read (also
//    one that vanished after the check) fails the step, naming the file.
//  - Nothing here writes into the old folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/yearend/closing.h"

namespace quim::accounting::yearend {

struct FileEntry {
  std::string name;
  bool missing = false;  // not in the old folder
  bool present = false;  // already in the new folder
  int mode = 1;          // 0 record transfer, 1 whole, 2 empty structure, 3 whole when there
  std::string table;     // the table class's name (the name without its principal prefix)
};
using FileList = std::vector<FileEntry>;

// The name as a file name: surrounding blanks removed, ".DBF" added when it
// holds no dot.
std::string list_file_name(const std::string& name);

FileList GETMASTERFILES();
// The data files of principal company ctx.PCOMP (MENUITEMS and CNFFLAG of
// ctx.settings add their entries).
FileList GETDATAFILES(const ClosingContext& ctx);

// Where the other-files list takes its names from.
struct OtherFileSources {
  // The print-format file names of the current principal company, in the
  // order the list takes them.
  std::vector<std::string> print_formats;
  // The users' codes, in the user table's order.
  std::vector<std::string> users;
  // The first value a user saved under a key, or "" when none.
  std::function<std::string(const std::string& user, const std::string& key)> saved_value;
  // The mailing list's closing files: {name, mode}.
  std::vector<std::pair<std::string, int>> mailing_files;
};
// The sources as the running program gives them (the company constants, the
// user table of the old folder, the users' saved parameters).
OtherFileSources program_file_sources(const ClosingContext& ctx);
FileList GETOTHERFILES(const ClosingContext& ctx, bool first, const OtherFileSources& sources);

// Marks the entries missing in ctx.OLDDIR and present in ctx.NEWDIR; true
// when none is marked. Only the tables of the record transfer (mode 0) must
// be there: the program makes a table when it is first needed, so another
// table the old company lacks is started empty in the new company (or, when
// no table class of this program keeps it, left out).
bool CHECKEXIST(const ClosingContext& ctx, FileList& list);
// The boxes of the faulty files; false.
bool DISPERRORLIST(const FileList& list);

// Copies the entries of modes 1 to 3 from OLDDIR to NEWDIR.
StepResult TRANSFERFILES(ClosingContext& ctx, const FileList& list);

// Copies one file (and, for a table, its memo file) so that the target is
// the whole source or is not there; `step` names the step in a failure.
// With `with_index`, the table's compound index comes along when it has one.
StepResult copy_whole_file(const std::string& from, const std::string& to, const std::string& step,
                           bool with_index = false);
// Size of a file; -1 when it cannot be had.
long long file_size(const std::string& path);

}  // namespace quim::accounting::yearend
