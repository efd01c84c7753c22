// Files and folders as the program sees them on a POSIX file system.
//
// The program's stored names come from a Windows world: "\" separators, drive
// letters and file names that match whatever their letter case. This unit is
// the one place that turns such names into paths this system can open:
//  - both "\" and "/" are accepted as separators; paths are built with "/";
//  - a leading drive ("C:") names no drive here (one file system) and is
//    dropped, so "C:\DATA\A.DBF" becomes "/DATA/A.DBF";
//  - an existing file or folder is found whatever the letter case of each part
//    of its name (an exact match wins; among several case variants the first
//    in byte order); a new one is created as the caller spells it.
//
// Writes that replace a file go through `AtomicFile`: the new content is built
// in a temporary file beside the old one and renamed over it only when it is
// complete, so a failure never leaves a half-written file looking complete.
//
// Nothing here shows a message: results are codes and the callers report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quim::os {

// "\" becomes "/", a leading drive letter with its colon is dropped.
std::string native_path(std::string_view path);
bool is_separator(char c);

// The existing path whose parts match `path` without regard to letter case,
// or nothing when some part does not exist.
std::optional<std::string> find_path_ci(std::string_view path);
// The real path of the file `name` in `folder` (both matched without regard
// to case), or nothing when there is none. An empty folder is the current one.
std::optional<std::string> find_file_ci(std::string_view folder, std::string_view name);
// The path to use for a file that may or may not exist: the real name of the
// existing one, else the longest existing folder part in its real case
// followed by the rest as spelled.
std::string resolve_path_ci(std::string_view path);

// True when an entry (folder or plain file) of that name exists, any case.
bool exists_ci(std::string_view path);
bool is_directory(std::string_view native);

// Creates one folder; 0 on success (also when a folder of that name already
// exists), else the operating system's error code.
int make_directory(std::string_view native);
// The operating system's text for an error code.
std::string error_text(int code);

struct DirEntry {
  std::string name;
  bool is_dir = false;
};
// The entries of a folder without "." and "..", sorted by name; empty when
// the folder cannot be read.
std::vector<DirEntry> list_directory(std::string_view native_folder);

// "*" any run of characters, "?" any one character.
bool wildcard_match(std::string_view pattern, std::string_view name, bool ignore_case);
bool has_wildcards(std::string_view name);

// A file that replaces `target` only when commit() succeeds. The temporary
// file lies in the target's folder; the destructor removes it unless it was
// committed. The new file gets the permissions of the file it replaces (or
// the usual ones for a new file), without any bit outside `mode_limit`:
// a private file (0600) is never readable by others, even when the file
// it replaces was (that file is narrowed when the temporary file is made,
// so it stays narrowed should the replacement fail).
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file for `target` (a native path); 0 or errno.
  int open(std::string target, unsigned mode_limit = 07777);
  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& target() const { return target_; }
  // Writes all bytes; 0 or errno (a short write is ENOSPC).
  int write(std::string_view bytes);
  // Syncs, renames over the target and syncs the folder; 0 or errno (the
  // temporary file is gone either way).
  int commit();
  // As commit(), but only when no file has the target's name yet: EEXIST
  // otherwise, and the existing file stays as it is.
  int commit_new();
  // Closes and removes the temporary file.
  void discard();

 private:
  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::string target_;
  std::string temp_;
};

// Writes a whole file through AtomicFile; 0 or errno.
int write_file_atomic(const std::string& native_target, std::string_view bytes, unsigned mode_limit = 07777);

// Appends `bytes` to the end of a file whole or not at all: under a write
// lock on the file (stations share logs), and a write that fails is cut
// back to the old end. A missing file is created when `create` is set
// (never a missing folder), else the result is ENOENT. `lead` goes before
// the bytes when the file already existed. 0 or errno.
int append_whole(const std::string& native_path, std::string_view bytes, bool create, std::string_view lead = {});
// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> read_file(const std::string& native_path);

// Copies one file (replacing the target through AtomicFile), creating the
// target's missing folders; 0 or errno.
int copy_file(const std::string& native_from, const std::string& native_to);

// A writable folder for this user's settings files: $XDG_CONFIG_HOME/quim,
// else $HOME/.config/quim; empty when neither variable is set. Not created.
std::string user_config_dir();

}  // namespace quim::os
