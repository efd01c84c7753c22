// The application identity: one object per run that names the program, its
// folder and version, holds the blocks that restore a company's settings and
// build the shell's heading, the company folder and filter asked for on the
// command line, and the lock that keeps two copies of the program out of one
// company folder.
//
// The program folder is the working folder at start; company folders named
// without a root lie below it (ADDEXECPATH). Stored folder texts keep their
// drive letters and backslashes; the file layer maps them to paths.
//
// The folder lock is a lock file per program short name and company folder,
// held (an open-file-description write lock) for as long as this run works
// in that folder. The lock goes with the process, so a copy that dies
// leaves nothing behind that blocks the folder. Another copy, and also a
// second open of the same lock file within this process, finds it taken.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::app {

// The firm whose name heads the shell's caption.
inline constexpr std::string_view kMakerName = "Quillmere (India) Pvt. Ltd.";

// A lock held on a lock file for the life of the object.
class FolderLock {
 public:
  // Tries to take the lock file at `path`. held() tells whether it worked;
  // taken_by_other() whether another holder has it.
  explicit FolderLock(std::string path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  bool taken_by_other() const { return busy_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool busy_ = false;
};

// The folder that holds the lock files: $XDG_RUNTIME_DIR/quim, else the
// per-user settings folder's "locks", else a folder of this user under the
// temporary folder. Tests point it elsewhere.
std::string lock_folder();
void set_lock_folder(std::string folder);
// The lock file of a lock name: every character that cannot stand in a file
// name becomes "_"; a very long name keeps a hash of the whole.
std::string lock_file_name(std::string_view lock_name);

// Step 1 of reading the command line: the text after the quoted program
// path (the first double quote followed by a blank), or from the second
// character; trimmed, upper case, with "/" appended.
std::string argument_text(std::string_view command_line);
// The process's arguments as one text ("/D COMP1 /S ALL"). main sets them.
void set_command_arguments(std::vector<std::string> args);
const std::string& command_arguments();

class APPLICATIONID : public rt::Object {
 public:
  // INIT: the program folder is the working folder at start (the folder
  // argument is accepted for the start method's interface); defaults; then
  // the command line.
  explicit APPLICATIONID(std::string_view folder = {});
  ~APPLICATIONID() override;

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- fields ----------------------------------------------------------------
  std::string CAPPNAME = "Application";
  rt::Usual CBHEADING;  // block without arguments: the shell's caption
  std::string CVERINFO = "Version 1.1.1 July 2001";
  std::string CVERSION = "AP 1.1.1";
  rt::Date DVERDELDATE;
  rt::Date DVERINSTDATE;
  rt::Usual CBRESCONSTFUN;  // block with the shell window as argument
  rt::Usual SYMMAINMENU;    // nil or a symbol
  std::string CRDDNAME = "DBFNTX";
  std::string CHELPFILENAME = "QUIM.HLP";
  rt::Usual OHELPDISPLAY;
  std::string CODIR;  // from "/D"; then the current company's folder
  bool FILTERCOMPANY = true;
  bool DISPLAYQUIMSCREEN = true;

  const std::string& EXECUTABLEDIR() const { return program_dir_; }
  // Trimmed, without one trailing separator; also the utility library's
  // program folder.
  const std::string& EXECUTABLEDIR(std::string_view folder);

  // ---- methods ---------------------------------------------------------------
  // A path starting at a root ("\", "/") or naming a drive stays; any other
  // lies below the program folder.
  std::string ADDEXECPATH(std::string_view path) const;
  // Reads CODIR and FILTERCOMPANY from the argument text (see
  // argument_text); with no text, from the process's arguments.
  APPLICATIONID& GETCMDARG();
  APPLICATIONID& GETCMDARG(std::string_view arguments);
  // True when another copy of the program holds the folder (default: the
  // run's default folder); the box "Already running in the company" is
  // shown when asked. Otherwise this run now holds the folder's lock (the
  // one held before is released) and the answer is false.
  bool ALREADYRUNNINGINDIRECTORY(bool show_message = true, std::string_view folder = {});
  bool INITFORVENDRA();
  // Lets go of the folder lock held now, if any (the run is over).
  void release_folder_lock();

  // The lock name of a folder: CAPPNAME, "_", the folder, with "\" as "_".
  std::string lock_name(std::string_view folder) const;
  // The lock held now (APPMUTEXHANDLE); empty when none.
  std::string held_lock() const;

  // The default heading: the maker, the company centred in 45 characters,
  // the working date and the financial year.
  static rt::Usual default_heading_block();
  std::string heading() const;

 private:
  std::string program_dir_;
  std::string held_name_;
  std::unique_ptr<FolderLock> lock_;
};

}  // namespace quim::app
