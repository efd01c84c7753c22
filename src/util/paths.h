// Paths, files and outside programs of the utility library.
//
// Names are built as plain strings. Both "\" and "/" count as separators on
// input; a folder gets "/" appended where a separator is missing. A file
// named without a folder lies in the default folder
// (quim::rt::settings().default_dir, the current company's folder while a
// company is current). Files that exist are found whatever their letter case
// (quim::os::find_file_ci); new ones are created as spelled.
//
// Outside programs are started from an argument vector, never through a
// shell, and not waited for; the text viewer and the calculator are the
// configurable commands of quim::os::outside_commands().
//
// Functions callable from stored text are registered by
// register_paths_functions(); those that create folders or start programs
// (MAKEDIR, DOSEXEC, CALCDISPLAY) only for the program's own text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::util {

// The program folder (no trailing separator). Until the start-up sets it,
// the process's current folder at first use.
const std::string& program_dir();
void set_program_dir(std::string dir);

// Where a file named by the program lies: a name holding a separator as it
// is, any other in the default folder; as a native path, its existing parts
// in their real letter case.
std::string data_path(std::string_view file);

// True when an entry of that name exists, folder or plain file, in any case.
bool ISDIREXIST(std::string_view path);

// The full name of a file: a name holding a separator is only completed with
// the extension; otherwise the folder (default: the default folder; empty:
// none) with a separator, then the name with the extension (default "PRN").
std::string DEFAULTDIR(std::string_view file, std::optional<std::string_view> folder = std::nullopt,
                       std::optional<std::string_view> extension = std::nullopt);

// The trimmed file name with the extension, unless the name has a "." already.
// An extension of four characters holding a "." loses its dots; any other
// longer than three characters gives "".
std::string EXTENSION(std::string_view file, std::string_view extension);

// The rule of names that users type for folders and files. A character no
// name may hold: a control character or one of / : * ? " < > |. A level of
// a path (the text between two "\"s) that names another place than it
// says: "." or "..", or one ending in a dot or a blank, which the system
// drops.
bool forbidden_in_name(char c);
bool misleading_level(std::string_view level);
// Why a name cannot be a file's name in the folder it is written in: "" when
// it can. A plain name only: no "\", no drive, nothing the rule above refuses.
std::string plain_file_name_fault(std::string_view name);

// Creates every missing level of a folder path. 0 when all exist or were
// created; else the operating system's code of the first creation that
// failed, which is also shown in an error box (deeper levels are not tried).
int MAKEDIR(std::string_view path);

// True when no entry of that name (trimmed, any case) exists in the parent
// folder (default: the program folder); an existing one is reported in a
// warning box when `warn` is true.
bool CHECKDIR(std::string_view name, bool warn = true, std::optional<std::string_view> parent = std::nullopt);

// The path up to and including the last separator, or "".
std::string FILEPATH(std::string_view file);

// The folder for the program's settings file: this system's per-user
// settings folder (see quim::os::user_config_dir), or "C:\Windows" when the
// system gives none. The folder is not created here.
std::string GETWINDIR();

// The value of a field of the record found by a key in a table-server class,
// or NIL when no table-server class of that name exists.
rt::Usual DBFINFO(const rt::Usual& server_class, const rt::Usual& order, const rt::Usual& key,
                  const rt::Usual& field);

// True when the file (completed by DEFAULTDIR) is a DBF table: a known
// version byte and a plausible header (see paths.cpp); an unopenable file is
// reported in an error box.
bool ISDBFFILE(std::string_view file);

// Copies a file, or every file matching a pattern, to a target folder or
// file; missing target folders are created and existing files replaced
// without asking. True when everything was copied.
bool SHCOPY(std::string_view from, std::string_view to);

// Starts the program with five arguments (missing ones are the text "NIL");
// the show mode is accepted for its interface and has no effect here.
// Returns 33 when started, else a small error code (2 not found ...).
int DOSEXEC(std::string_view program, const std::vector<std::optional<std::string>>& args = {},
            int show_mode = 10);

// Shows a text file (completed by DEFAULTDIR) in the text viewer, or starts
// the text editor when no file is given.
void NOTEPADDISPLAY(std::optional<std::string_view> file = std::nullopt);
void CALCDISPLAY();
// Starts the configured view of scheduled tasks; tells the user when this
// system has none.
void SCHEDULERDISPLAY();

// The version record of a loaded Windows library. No Windows library is ever
// loaded here, so the numbers stay 0.
class WINDLLVERSION {
 public:
  explicit WINDLLVERSION(std::string_view dll) { DLL(dll); }
  std::string CDLLNAME;
  std::uint32_t MAJORVERSION = 0;
  std::uint32_t MINORVERSION = 0;
  std::uint32_t BUILD = 0;
  std::uint32_t PLATFORMID = 0;

  void DLL(std::string_view name);
  const std::string& DLL() const { return CDLLNAME; }
  bool ISWINNT() const { return PLATFORMID == 2; }
};

// Registers CHECKDIR, DEFAULTDIR, EXTENSION, MAKEDIR, ISDIREXIST, FILEPATH,
// GETWINDIR, DBFINFO, DOSEXEC and CALCDISPLAY for stored text.
void register_paths_functions();

}  // namespace quim::util
