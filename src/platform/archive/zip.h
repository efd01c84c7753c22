// Zip archives written and read in-process (libzip), in place of an outside
// archiver started through a batch file.
//
// pack() builds an archive from whole files: the archive is written under a
// temporary name beside its final place, closed, opened again and checked
// entry by entry against the files it was made from, synced and only then
// renamed into place. A failure at any step leaves no file under the
// archive's name (an older archive of that name stays as it was) and says
// what failed and where.
//
//   archive::Result r = archive::pack("/media/usb/M012K033S.zip",
//                                     {data + "/SM012K033.DBF", data + "/PM012K033.DBF"});
//   if (!r.ok) show_error(r.error);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quim::archive {

struct Result {
  bool ok = true;
  std::string error;  // what failed and where; empty when ok
};

struct Entry {
  std::string name;       // the name stored in the archive
  std::uint64_t size = 0; // uncompressed
  std::uint32_t crc = 0;
};

// A file to pack: where it is on disk and the name it is stored under
// (folders separated by "/").
struct Member {
  std::string path;
  std::string name;
};

// Packs `members` (deflated) into a new archive at `archive`, replacing any
// file of that name once the new one is complete and verified. Two members
// of one stored name are refused.
Result pack(const std::string& archive, const std::vector<Member>& members);
// As above at a deflate level (1 fastest .. 9 smallest; 0 deflate's default,
// 6): large archives made while the user waits take level 1. The members
// are deflated on several threads, one per core, and laid out in the one
// archive in their order.
Result pack(const std::string& archive, const std::vector<Member>& members, int level);
// As above, each file stored under its own file name without a folder.
Result pack(const std::string& archive, const std::vector<std::string>& files);

// Opens the archive with its consistency checks, reads every entry through
// and compares its checksum; with `sources`, also that the archive holds
// exactly those members (by stored name) with the same bytes.
Result verify(const std::string& archive, const std::vector<Member>& sources);
// As above, the files stored under their own names.
Result verify(const std::string& archive, const std::vector<std::string>& sources = {});

// The entries of an archive in stored order.
Result list(const std::string& archive, std::vector<Entry>& entries);

// The bytes of one entry.
Result read(const std::string& archive, const std::string& name, std::string& bytes);

}  // namespace quim::archive
