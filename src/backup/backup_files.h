// The company's backups and their restore, made in-process.
//
// A backup is one zip archive. The program folder's tables lie at its root;
// the company folder's files lie under the folder's last name
// ("COMP01/PRODUCT.DBF"). Every table goes in with its memo and index files,
// each table read while its file lock is held, so no station writes it
// half-way through. The archive is written under a temporary name, read
// back entry by entry and only then put in place of an archive of the same
// name (platform/archive): a failed backup leaves no file that looks like a
// backup, and an older one of that name as it was.
//
//   std::string why;
//   std::vector<archive::Member> m = backup_members(program, company, &why);
//   BackupOutcome out = make_backup(dest + "/BK050408.ZIP", m);
//   if (!out.ok) show(out.message);
//
// A restore takes chosen tables (and their memo files) from an archive,
// also one written by older versions with "\" in its names. They are
// written into a temporary folder inside the company folder and opened
// there, their indexes rebuilt there, and then put in place together; the
// files they replace are kept aside until the last one is in, and put back
// when anything fails, so a company is never left half restored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/zip.h"
#include "platform/runtime/date.h"

namespace quim::backup {

// ---- names ----------------------------------------------------------------------

// Day, month and two-digit year of the date: 5 April 2008 gives "050408".
std::string date_stamp(rt::Date d);
// The archive of the day: "BK" + date_stamp + extension ("BK050408.ZIP").
std::string archive_of_day(rt::Date working, std::string_view extension);
// A monthly archive: the base name, today's month as two digits, the extension.
std::string monthly_name(std::string_view base, rt::Date today, std::string_view extension);
// A removable-set archive: the base name given the extension (util::EXTENSION).
std::string set_name(std::string_view base, std::string_view extension);
// The name an archive of the other backup tool gets: only the extension of
// the file name is replaced by ".BKF"; folders holding dots keep them.
std::string with_bkf_extension(std::string_view path);
// The last name of a folder written with "\" or "/" ("C:\APP\CO1" -> "CO1").
std::string last_name(std::string_view folder);
// A folder as the company list or a setting stores it, as a path here: a
// drive letter dropped, "\" read as "/", a relative one under `program`.
std::string local_folder(std::string_view stored, const std::string& program);

// The reminder a daily backup shows on the first, the last and the
// second-last day of a month (by today's date); empty on other days.
std::string month_end_reminder(rt::Date today);

// A file name no other file uses, for a probe that tests a folder takes
// files: never one of the user's own names.
std::string probe_name();

// ---- backing up --------------------------------------------------------------------

// What goes into a backup. With a company folder: the program folder's tables
// at the root, and the company folder's tables, memo, index, report, printer,
// XML and query files under its last name. Without one: those kinds of file
// of the whole program folder, with their folders. Names match in any case.
// Empty, with `error`, when a folder cannot be read.
std::vector<archive::Member> backup_members(const std::string& program, const std::string& company,
                                            std::string* error);

struct BackupOutcome {
  bool ok = false;
  std::string message;  // for the user, when not ok
  std::string archive;  // the archive made
};

// Creates the archive's folder when missing, tests that it takes a file (a
// probe under a name of its own, never one of the user's files), locks the
// tables among the members and packs them into `archive_path`.
BackupOutcome make_backup(const std::string& archive_path, const std::vector<archive::Member>& members);

// ---- restoring -----------------------------------------------------------------------

struct RestoreOutcome {
  bool ok = false;
  std::string message;                // for the user, when not ok
  std::vector<std::string> restored;  // the tables put back, as named
  std::vector<std::string> not_in_archive;  // chosen, but not in the archive
};

// The archive entry of a file: its last name (after "/" or "\") equal to
// `file` in any case; an entry under the folder `prefer` (any case) wins.
// Empty when there is none.
std::string find_entry(const std::vector<archive::Entry>& entries, std::string_view file, std::string_view prefer = {});

// Restores the tables (file names without extension, "PRODUCT",
// "1PRODUCT") from the archive into the company folder, as said above.
// Tables the archive does not hold are listed and the others restored;
// when it holds none of them nothing is done.
RestoreOutcome restore_tables(const std::string& archive_path, const std::string& company,
                              const std::vector<std::string>& tables);

}  // namespace quim::backup
