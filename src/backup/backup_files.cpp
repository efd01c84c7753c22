#include "backup/backup_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <random>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/os/media.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::backup {

namespace fs = std::filesystem;

namespace {

std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool iequal(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

std::string in_folder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

std::string extension_of(std::string_view name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : upper(name.substr(dot + 1));
}

std::string stem_of(std::string_view name) {
  const auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

// The kinds of file a backup takes; tables bring their memo and index files.
bool backed_up_kind(std::string_view ext) {
  static const char* const kinds[] = {"DBF", "DBT", "FPT", "CDX", "REP", "PRN", "XML", "QRY"};
  for (const char* k : kinds)
    if (ext == k) return true;
  return false;
}

// A name nothing else uses, for probes and temporary folders.
std::string unique_suffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  char b[40];
  std::snprintf(b, sizeof b, "%d-%016llx", static_cast<int>(::getpid()),
                static_cast<unsigned long long>(gen()));
  return b;
}

// The files of one folder that a backup takes, stored under `prefix`.
void add_folder_files(const std::string& folder, const std::string& prefix, bool tables_only,
                      std::vector<archive::Member>& out) {
  for (const os::DirEntry& e : os::list_directory(folder)) {
    if (e.is_dir) continue;
    const std::string ext = extension_of(e.name);
    const bool take = tables_only ? (ext == "DBF" || ext == "DBT" || ext == "FPT" || ext == "CDX") : backed_up_kind(ext);
    if (take) out.push_back({in_folder(folder, e.name), prefix.empty() ? e.name : prefix + "/" + e.name});
  }
}

void add_tree(const std::string& folder, const std::string& prefix, std::vector<archive::Member>& out) {
  add_folder_files(folder, prefix, false, out);
  for (const os::DirEntry& e : os::list_directory(folder)) {
    if (!e.is_dir || e.name.empty() || e.name[0] == '.') continue;
    add_tree(in_folder(folder, e.name), prefix.empty() ? e.name : prefix + "/" + e.name, out);
  }
}

// Whether a file begins as a table does: some settings files carry the
// tables' extension and hold text.
bool looks_like_table(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char head[32];
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got < sizeof head) return false;
  static const unsigned char versions[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
  const unsigned char v = head[0];
  return std::find(std::begin(versions), std::end(versions), v) != std::end(versions);
}

// Holds the file locks of the tables among a backup's members while they
// are read, and lets them go by whatever way the backup ends.
class TableLocks {
 public:
  // False, with `why`, when a table cannot be opened or locked.
  bool take(const std::vector<archive::Member>& members, std::string& why) {
    for (const archive::Member& m : members) {
      if (extension_of(m.path) != "DBF" || !looks_like_table(m.path)) continue;
      // The node table marks who works where; its rows stay locked while
      // stations work, and a backup needs no steady copy of it.
      if (iequal(fs::path(m.path).filename().string(), "GLOBAL.DBF")) continue;
      data::InitArgs a;
      a.file = rt::Usual(m.path);
      data::OpenedTable<data::DBFSERVER>& t =
          held_.emplace_back(data::OpenAs{.access = data::Access::Shared, .quiet = true}, a);
      if (!t) {
        why = "The table " + m.path + " cannot be read" +
              (t.failure().empty() ? std::string(": another station holds it alone") : ": " + t.failure());
        held_.pop_back();
        return false;
      }
      bool locked = t->FLOCK();
      // A record being saved at another station is let go within moments.
      for (int tries = 0; !locked && tries < 10; ++tries) {
        data::pause_for_lock(std::chrono::milliseconds(200));
        locked = t->FLOCK();
      }
      if (!locked) {
        why = "The table " + m.path + " is being changed at another station; try again when it is free";
        held_.pop_back();
        return false;
      }
    }
    return true;
  }
  // The tables were only read: a failure while letting them go changes
  // nothing and does not stop the others being let go.
  ~TableLocks() {
    for (auto& t : held_) {
      try {
        if (t) t->UNLOCK();
      } catch (const std::exception&) {
      }
      try {
        t.close();
      } catch (const std::exception&) {
      }
    }
  }

 private:
  std::list<data::OpenedTable<data::DBFSERVER>> held_;
};

}  // namespace

// ============================================================ names

std::string probe_name() { return ".quim-probe-" + unique_suffix(); }

std::string date_stamp(rt::Date d) { return two(d.day()) + two(d.month()) + two(d.year()); }

std::string archive_of_day(rt::Date working, std::string_view extension) {
  return "BK" + date_stamp(working) + std::string(extension);
}

std::string monthly_name(std::string_view base, rt::Date today, std::string_view extension) {
  return util::trim(base) + two(today.month()) + std::string(extension);
}

std::string set_name(std::string_view base, std::string_view extension) { return util::EXTENSION(base, extension); }

std::string with_bkf_extension(std::string_view path) {
  const auto sep = path.find_last_of("/\\");
  const std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
  const auto dot = path.find('.', start);
  return std::string(path.substr(0, dot == std::string_view::npos ? path.size() : dot)) + ".BKF";
}

std::string last_name(std::string_view folder) {
  std::string f = util::trim(folder);
  while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  const auto sep = f.find_last_of("/\\:");
  return sep == std::string::npos ? f : f.substr(sep + 1);
}

std::string local_folder(std::string_view stored, const std::string& program) {
  const std::string t = util::trim(stored);
  if (t.empty()) return {};
  const bool absolute = t[0] == '\\' || t[0] == '/' || t.find(':') != std::string::npos;
  std::string p = os::native_path(t);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return absolute ? p : in_folder(program, p);
}

std::string month_end_reminder(rt::Date today) {
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  if (today.empty()) return {};
  const std::string month = months[today.month() - 1];
  if (today.day() == 1)
    return "It's first " + month + ".\r\nPlease take Monthly Backup of the Last Month\r\nbefore proceeding further\r\n"
           "if the Monthly Backup is not taken by you.";
  if ((today + 1).month() != today.month())
    return "It's the last day of " + month + " month.\r\nYou should also take Monthly Backup\r\n in MONTHLY BACKUP SET DISKETTE.";
  if ((today + 2).month() != today.month())
    return "It's Second last day of " + month +
           " month.\r\nTomorrow, You should also take Monthly Backup\r\n In MONTHLY BACKUP SET DISKETTE.";
  return {};
}

// ============================================================ backing up

std::vector<archive::Member> backup_members(const std::string& program, const std::string& company,
                                            std::string* error) {
  std::vector<archive::Member> out;
  auto readable = [&](const std::string& f) {
    if (os::is_directory(f)) return true;
    if (error) *error = "The folder " + f + " cannot be read";
    return false;
  };
  if (!readable(program)) return {};
  if (company.empty()) {
    add_tree(program, "", out);
    return out;
  }
  if (!readable(company)) return {};
  add_folder_files(program, "", true, out);
  add_folder_files(company, last_name(company), false, out);
  return out;
}

BackupOutcome make_backup(const std::string& archive_path, const std::vector<archive::Member>& members) {
  BackupOutcome out;
  out.archive = archive_path;
  if (members.empty()) {
    out.message = "There are no files to back up";
    return out;
  }
  const std::string folder = fs::path(archive_path).parent_path().string();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (!folder.empty() && (ec || !os::is_directory(folder))) {
    out.message = "Can not create the folder " + folder + (ec ? ": " + ec.message() : std::string());
    return out;
  }
  const std::string probe = probe_name();
  if (int err = os::probe_writable(folder.empty() ? "." : folder, probe)) {
    // A probe whose removal failed goes on a second try.
    os::io::remove_file(in_folder(folder.empty() ? "." : folder, probe));
    out.message = "Can not write into " + folder + ": " + os::error_text(err);
    return out;
  }
  archive::Result r;
  try {
    TableLocks locks;
    if (!locks.take(members, out.message)) return out;
    // The fastest deflate level: the user waits for the archive, and tables
    // pack well at any level.
    r = archive::pack(archive_path, members, 1);
  } catch (const std::exception& e) {
    out.message = std::string("The backup was not made: ") + e.what();
    return out;
  }
  if (!r.ok) {
    out.message = "The backup was not made: " + r.error;
    return out;
  }
  out.ok = true;
  return out;
}

// ============================================================ restoring

std::string find_entry(const std::vector<archive::Entry>& entries, std::string_view file, std::string_view prefer) {
  std::string found;
  for (const archive::Entry& e : entries) {
    const auto sep = e.name.find_last_of("/\\");
    const std::string base = sep == std::string::npos ? e.name : e.name.substr(sep + 1);
    if (!iequal(base, file)) continue;
    const std::string folder = sep == std::string::npos ? std::string() : e.name.substr(0, sep);
    const std::string folder_last = last_name(folder);
    if (!prefer.empty() && iequal(folder_last, prefer)) return e.name;
    if (found.empty()) found = e.name;
  }
  return found;
}

namespace {

int write_new_file(const std::string& path, std::string_view bytes) {
  os::io::FileLayer& l = os::io::layer();
  const int fd = l.open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno ? errno : EIO;
  int rc = os::io::write_all(fd, bytes.data(), bytes.size(), 0);
  if (rc == 0) rc = os::io::sync_file(fd);
  if (int c = l.close(fd); c != 0 && rc == 0) rc = c;
  return rc;
}

// One file of a restore: the new one made in the work folder, the one it
// replaces in the company folder, and where that one is kept meanwhile.
struct Swap {
  std::string fresh;   // in the work folder
  std::string target;  // in the company folder
  std::string aside;   // in the work folder; empty when nothing was replaced
  bool placed = false;
};

// The company's own spelling of a file, or the name upper-cased.
std::string company_file(const std::string& company, const std::string& name) {
  if (auto f = os::find_file_ci(company, name)) return *f;
  return in_folder(company, upper(name));
}

// Removes the work folder and what is left in it.
void remove_work_folder(const std::string& work) {
  for (const os::DirEntry& e : os::list_directory(work)) os::io::remove_file(in_folder(work, e.name));
  os::io::layer().remove_folder(work);
}

}  // namespace

RestoreOutcome restore_tables(const std::string& archive_path, const std::string& company,
                              const std::vector<std::string>& tables) {
  RestoreOutcome out;
  std::vector<archive::Entry> entries;
  if (archive::Result r = archive::list(archive_path, entries); !r.ok) {
    out.message = "The backup file cannot be read: " + r.error;
    return out;
  }
  if (tables.empty()) {
    out.message = "No table was chosen to restore";
    return out;
  }
  const std::string prefer = last_name(company);

  // What each table needs from the archive: the table, its memo, and its
  // index when the company has none of its own.
  struct Wanted {
    std::string entry, name;
  };
  std::vector<std::vector<Wanted>> per_table;
  std::vector<std::string> found, missing;
  for (const std::string& t : tables) {
    const std::string base = upper(util::trim(t));
    if (base.empty()) continue;
    const std::string dbf = find_entry(entries, base + ".DBF", prefer);
    if (dbf.empty()) {
      missing.push_back(base);
      continue;
    }
    found.push_back(base);
    std::vector<Wanted> w{{dbf, base + ".DBF"}};
    for (const char* memo : {".FPT", ".DBT"})
      if (std::string e = find_entry(entries, base + memo, prefer); !e.empty()) w.push_back({e, base + memo});
    if (!os::find_file_ci(company, base + ".CDX"))
      if (std::string e = find_entry(entries, base + ".CDX", prefer); !e.empty()) w.push_back({e, base + ".CDX"});
    per_table.push_back(std::move(w));
  }
  if (found.empty()) {
    out.message = "None of the tables chosen is in the backup file " + archive_path + "; nothing was restored";
    return out;
  }
  for (const std::string& m : missing) out.not_in_archive.push_back(m);

  const std::string work = in_folder(company, ".restore-" + unique_suffix());
  if (::mkdir(work.c_str(), 0700) != 0) {
    out.message = "Can not make a work folder in " + company + ": " + std::strerror(errno);
    return out;
  }
  struct WorkFolder {
    std::string path;
    bool keep = false;
    ~WorkFolder() {
      if (!keep) remove_work_folder(path);
    }
  } cleanup{work};

  std::vector<Swap> swaps;
  // The tables written into the work folder and opened there.
  for (std::size_t i = 0; i < per_table.size(); ++i) {
    for (const Wanted& w : per_table[i]) {
      std::string bytes;
      if (archive::Result r = archive::read(archive_path, w.entry, bytes); !r.ok) {
        out.message = "The backup file cannot be read: " + r.error + "; nothing was restored";
        return out;
      }
      Swap s;
      s.fresh = in_folder(work, w.name);
      s.target = company_file(company, w.name);
      if (int err = write_new_file(s.fresh, bytes)) {
        out.message = "Can not write " + s.fresh + ": " + os::error_text(err) + "; nothing was restored";
        return out;
      }
      swaps.push_back(std::move(s));
    }
    const std::string base = stem_of(per_table[i].front().name);
    // The company's index goes with the table, rebuilt for the restored rows.
    if (auto cdx = os::find_file_ci(company, base + ".CDX")) {
      Swap s;
      s.fresh = in_folder(work, base + ".CDX");
      s.target = *cdx;
      auto bytes = os::read_file(*cdx);
      int err = bytes ? write_new_file(s.fresh, *bytes) : EIO;
      if (err) {
        out.message = "Can not copy the index " + *cdx + ": " + os::error_text(err) + "; nothing was restored";
        return out;
      }
      swaps.push_back(std::move(s));
    }
    data::InitArgs a;
    a.file = rt::Usual(in_folder(work, base + ".DBF"));
    std::string failure;
    try {
      data::OpenedTable<data::DBFSERVER> t({.access = data::Access::Exclusive, .quiet = true}, a);
      if (!t) failure = t.failure().empty() ? "it cannot be opened" : t.failure();
      else if (!t->REINDEX()) failure = "its index cannot be rebuilt";
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      out.message = "The backup's table " + base + " is not sound (" + failure + "); nothing was restored";
      return out;
    }
  }

  // All in place together: each replaced file kept aside, and every step
  // undone when one fails. A replaced file that cannot be put back stays in
  // the work folder, which is then kept and named.
  os::io::FileLayer& l = os::io::layer();
  auto undo = [&]() -> std::string {
    bool all_back = true;
    for (auto s = swaps.rbegin(); s != swaps.rend(); ++s) {
      if (!s->aside.empty()) {
        if (l.rename(s->aside, s->target) != 0) all_back = false;
      } else if (s->placed) {
        if (l.unlink(s->target) != 0) all_back = false;
      }
    }
    os::io::sync_folder_of(in_folder(company, "x"));
    if (all_back) return "; nothing was restored";
    cleanup.keep = true;
    return "; not every replaced file could be put back: they are kept in " + work;
  };
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    Swap& s = swaps[i];
    if (os::exists_ci(s.target)) {
      const std::string aside = in_folder(work, "old-" + std::to_string(i));
      if (l.rename(s.target, aside) != 0) {
        const int err = errno;
        out.message = "Can not set " + s.target + " aside: " + std::strerror(err);
        out.message += undo();
        return out;
      }
      s.aside = aside;
    }
    if (int err = os::io::replace_by_rename(-1, s.fresh, s.target)) {
      out.message = "Can not put " + s.target + " in place: " + std::strerror(err);
      out.message += undo();
      return out;
    }
    s.placed = true;
  }
  os::io::sync_folder_of(in_folder(company, "x"));
  out.restored = found;
  out.ok = true;
  return out;
}

}  // namespace quim::backup
