#include "accounting/engine/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/notices.h"
#include "data/opened_table.h"
#include "data/write_watch.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::engine {

using data::DBFSERVER;
using rt::Usual;

namespace {

// ---- test hooks -----------------------------------------------------------------------

struct FaultState {
  long nth = 0;
  long seen = 0;
  testing::Fault kind = testing::Fault::None;
  bool sync = true;
  bool journal = true;
};
FaultState& faults() {
  static FaultState f;
  return f;
}

void count_write() {
  FaultState& f = faults();
  ++f.seen;
  if (f.kind == testing::Fault::None || f.seen != f.nth) return;
  if (f.kind == testing::Fault::Exit) _exit(testing::kFaultExit);
  throw testing::FaultThrown{};
}

// A failure of the journal itself: the change it was to cover is not made.
struct JournalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- the journal's lines -------------------------------------------------------------
//
//   L <label>                       the posting now being written
//   F <class> <path> <recno> <pos> <value>   a field's old value
//   M <class> <path> <recno> <0|1>           the old deletion mark
//   A <class> <path> <lastrec>               an append about to be made
//   R <class> <path> <recno>                 the record an append made
//
// Fields are separated by tabs; a line counts only when its newline made it
// to the file (a torn last line describes a change that was never made).

std::string escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string encoded(const Usual& v) {
  if (v.is_string()) return "C" + escaped(v.as_string());
  if (v.is_long()) return "I" + std::to_string(v.as_long());
  if (v.is_number()) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v.as_double());
    return std::string("N") + buf;
  }
  if (v.is_date()) return "D" + std::to_string(v.as_date().julian());
  if (v.is_logic()) return v.as_logic() ? "L1" : "L0";
  return "U";
}

Usual decoded(std::string_view s) {
  if (s.empty()) return {};
  const std::string rest(s.substr(1));
  switch (s[0]) {
    case 'C': return Usual(unescaped(rest));
    case 'I': return Usual(static_cast<long long>(std::strtoll(rest.c_str(), nullptr, 10)));
    case 'N': return Usual(std::strtod(rest.c_str(), nullptr));
    case 'D': return Usual(rt::Date::from_julian(static_cast<std::int32_t>(std::strtol(rest.c_str(), nullptr, 10))));
    case 'L': return Usual(rest == "1");
    default: return {};
  }
}

std::vector<std::string> split_tabs(std::string_view line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    out.emplace_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) return out;
    from = tab + 1;
  }
}

struct Entry {
  char kind = 'F';
  std::string cls, path;
  std::int64_t recno = 0;  // F, M, R: the record; A: the count before the append
  int pos = 0;
  Usual value;  // F: the old value
  bool mark = false;  // M: the old deletion mark
};

std::string line_of(const Entry& e) {
  std::string l(1, e.kind);
  l += '\t' + escaped(e.cls) + '\t' + escaped(e.path) + '\t' + std::to_string(e.recno);
  if (e.kind == 'F') l += '\t' + std::to_string(e.pos) + '\t' + encoded(e.value);
  if (e.kind == 'M') l += e.mark ? "\t1" : "\t0";
  return l + '\n';
}

// The entries and the last label of a journal's text.
std::vector<Entry> parse(const std::string& text, std::string& label) {
  std::vector<Entry> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    if (nl == std::string::npos) break;  // a torn last line
    const std::string_view line(text.data() + from, nl - from);
    from = nl + 1;
    if (line.empty()) continue;
    if (line[0] == 'L') {
      label = unescaped(line.size() > 2 ? line.substr(2) : std::string_view());
      continue;
    }
    const std::vector<std::string> f = split_tabs(line);
    if (f.size() < 4 || f[0].size() != 1) continue;
    Entry e;
    e.kind = f[0][0];
    e.cls = unescaped(f[1]);
    e.path = unescaped(f[2]);
    e.recno = std::strtoll(f[3].c_str(), nullptr, 10);
    if (e.kind == 'F') {
      if (f.size() < 6) continue;
      e.pos = std::atoi(f[4].c_str());
      e.value = decoded(f[5]);
    } else if (e.kind == 'M') {
      if (f.size() < 5) continue;
      e.mark = f[4] == "1";
    } else if (e.kind != 'A' && e.kind != 'R') {
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

// ---- locks ------------------------------------------------------------------------------

// An exclusive OS lock on byte 0 of a file, held while the descriptor is open.
bool try_lock(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return os::io::layer().lock(fd, F_OFD_SETLK, fl) == 0;
}

std::string in_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

constexpr char kLockName[] = "POSTING.LCK";
constexpr char kJournalPrefix[] = "POST-";
constexpr char kJournalSuffix[] = ".JNL";

// How long a posting waits for another station's posting to end.
constexpr auto kLockWait = std::chrono::seconds(30);

void status(std::string_view text) {
  if (auto& show = data::server_services().status_text) show(text);
}

// The posting lock of a folder, held while it lives.
class PostingLock {
 public:
  // Empty when held, else why not.
  std::string take(const std::string& folder) {
    const std::string path = in_folder(folder, kLockName);
    fd_ = os::io::layer().open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return "The posting lock " + path + " could not be opened: " + os::error_text(errno) + ".";
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    bool waited = false;
    while (!try_lock(fd_)) {
      if (std::chrono::steady_clock::now() > until) {
        release();
        return "Another station has been posting for too long; the books are busy. Try again.";
      }
      if (!waited) status("Waiting for another station's posting...");
      waited = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited) status("");
    return {};
  }
  void release() {
    if (fd_ >= 0) os::io::layer().close(fd_);
    fd_ = -1;
  }
  ~PostingLock() { release(); }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::string host_name() {
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "HOST";
  std::string h(buf);
  for (char& c : h)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return h.empty() ? "HOST" : h;
}

std::string undone_text(const std::string& label) {
  return "An interrupted posting of " + (label.empty() ? std::string("a document") : label) +
         " was undone; post it again";
}

void to_error_log(const std::string& line) { data::inventory::log_line(line); }

// Rebuilds the index of a table whose last index update was interrupted,
// opening it alone; false when it cannot be had alone.
bool rebuild_index(const Entry& e) {
  rt::Ref<DBFSERVER> s = data::create_table(rt::Symbol(e.cls), data::unopened({.file = Usual(e.path)}));
  if (!s) return false;
  try {
    bool missing = false;
    std::string failure;
    (void)data::open_as(*s, data::OpenAs{.access = data::Access::Exclusive}, &missing, &failure);
  } catch (const rt::RuntimeError&) {
    // The open reports the interrupted update and leaves the table open
    // for its rebuild.
  }
  if (!s->USED()) return false;
  bool ok = false;
  try {
    ok = s->REINDEX();
    s->CLOSE();
  } catch (const rt::RuntimeError&) {
    ok = false;
  }
  if (ok) to_error_log("The index of " + e.path + " was rebuilt after an interrupted posting");
  return ok;
}

// Tables opened by the way back, one per file.
class Reopened {
 public:
  // The server for an entry: the live one when it still stands open, else
  // one opened here. Null with `why` when the table cannot be opened.
  DBFSERVER* get(const Entry& e, DBFSERVER* live, std::string& why) {
    if (live && live->USED()) return live;
    auto it = open_.find(e.path);
    if (it != open_.end()) return it->second->get();
    rt::Ref<DBFSERVER> s = data::create_table(rt::Symbol(e.cls), data::unopened({.file = Usual(e.path)}));
    if (!s) s = data::create_table(rt::Symbol("DBFSERVER"), data::unopened({.file = Usual(e.path)}));
    if (!s) {
      why = "The table " + e.path + " could not be made.";
      return nullptr;
    }
    auto t = std::make_unique<data::OpenedTable<DBFSERVER>>(s, data::OpenAs{.quiet = true});
    if (!*t && t->failure().find("must be rebuilt") != std::string::npos && rebuild_index(e)) {
      // The dead station was inside an index update: its tags are rebuilt
      // from the table first (possible while no other station has it open).
      s = data::create_table(rt::Symbol(e.cls), data::unopened({.file = Usual(e.path)}));
      t = std::make_unique<data::OpenedTable<DBFSERVER>>(s, data::OpenAs{.quiet = true});
    }
    if (!*t) {
      why = "The table " + e.path + " could not be opened: " + t->failure();
      return nullptr;
    }
    DBFSERVER* out = t->get();
    open_.emplace(e.path, std::move(t));
    return out;
  }
  std::string sync_all() {
    std::string why;
    for (auto& [path, t] : open_)
      if (std::string w = data::sync_table(**t); !w.empty() && why.empty()) why = w;
    return why;
  }

 private:
  std::map<std::string, std::unique_ptr<data::OpenedTable<DBFSERVER>>> open_;
};

// Puts back entries [from, end) in reverse order. Empty when all went back.
std::string roll_back(const std::vector<Entry>& entries, std::size_t from,
                      const std::function<DBFSERVER*(const Entry&)>& live_of, Reopened& reopened) {
  std::string first_failure;
  auto failed = [&](const std::string& why) {
    if (first_failure.empty()) first_failure = why;
  };
  // The records an append made go; an append whose record was never named
  // leaves a blank record after the old count, which goes too.
  std::set<std::pair<std::string, std::int64_t>> appended;
  for (std::size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == 'R') appended.insert({entries[i].path, entries[i].recno});
  for (std::size_t i = entries.size(); i-- > from;) {
    const Entry& e = entries[i];
    std::string why;
    DBFSERVER* s = reopened.get(e, live_of(e), why);
    if (!s) {
      failed(why);
      continue;
    }
    switch (e.kind) {
      case 'F':
        if (appended.count({e.path, e.recno})) break;
        why = data::restore_record(*s, e.recno, {{e.pos, e.value}}, std::nullopt);
        break;
      case 'M':
        if (appended.count({e.path, e.recno})) break;
        why = data::restore_record(*s, e.recno, {}, e.mark);
        break;
      case 'R':
        // An append held until its commit never reached the file when its
        // writer died before the commit: there is nothing to take back.
        if (e.recno > s->LASTREC()) break;
        why = data::restore_record(*s, e.recno, {}, true);
        break;
      case 'A': {
        const bool named = i + 1 < entries.size() && entries[i + 1].kind == 'R' && entries[i + 1].path == e.path;
        if (named) break;
        for (std::int64_t r = e.recno + 1; r <= s->LASTREC(); ++r)
          if (data::record_blank(*s, r)) (void)data::restore_record(*s, r, {}, true);
        break;
      }
    }
    if (!why.empty()) failed(why);
  }
  return first_failure;
}

}  // namespace

// ---- the journal ------------------------------------------------------------------------

class Journal final : public data::WriteWatcher {
 public:
  Journal(bool batch, std::string label) : batch_(batch), label_(std::move(label)) {}
  // A journal not finished stays on the disk for the next station's recovery.
  ~Journal() override { close_file(false); }

  // Takes the posting lock (rolling back dead owners' journals first) and
  // makes the journal file. Empty when done.
  std::string open() {
    if (lock_.held()) return {};
    folder_ = journal_folder();
    if (std::string why = lock_.take(folder_); !why.empty()) return why;
    for (const std::string& line : recover_under_lock(folder_)) recovered_.push_back(line);
    static long counter = 0;
    path_ = in_folder(folder_, std::string(kJournalPrefix) + host_name() + "-" + std::to_string(getpid()) + "-" +
                                   std::to_string(++counter) + kJournalSuffix);
    fd_ = os::io::layer().open(path_, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      const std::string why = "The posting journal " + path_ + " could not be made: " + os::error_text(errno) + ".";
      lock_.release();
      return why;
    }
    if (!try_lock(fd_)) {
      close_file(true);
      lock_.release();
      return "The posting journal " + path_ + " could not be locked.";
    }
    size_ = 0;
    write_line("L\t" + escaped(label_) + "\n", sync_each());
    return {};
  }
  bool is_open() const { return fd_ >= 0; }

  void label(const std::string& l) {
    label_ = l;
    if (is_open()) write_line("L\t" + escaped(l) + "\n", false);
  }

  std::size_t size() const { return entries_.size(); }

  // Makes every write so far durable and removes the journal. Empty when done.
  std::string make_durable() {
    std::string why;
    // Each file once, through one of its servers.
    std::set<std::string> synced;
    for (auto& [s, path] : live_)
      if (synced.insert(path).second)
        if (std::string w = data::sync_table(*s); !w.empty() && why.empty()) why = w;
    if (why.empty() && !close_failure_.empty()) why = close_failure_;
    if (!why.empty()) return why;
    finish();
    return {};
  }

  // Puts back the entries from `mark` on and forgets them.
  std::string undo_from(std::size_t mark) {
    Reopened reopened;
    std::string why;
    {
      data::WatchedWrites unwatched(nullptr);
      why = roll_back(entries_, mark, [this](const Entry& e) { return live_for(e); }, reopened);
      for (auto& [s, path] : live_)
        if (std::string w = data::sync_table(*s); !w.empty() && why.empty()) why = w;
      if (std::string w = reopened.sync_all(); !w.empty() && why.empty()) why = w;
    }
    entries_.resize(mark);
    rebuild_seen();
    return why;
  }

  // Everything back; the journal goes when all went back (else it stays
  // for the next station's recovery).
  std::string undo_all() {
    std::string why = undo_from(0);
    if (why.empty())
      finish();
    else
      abandon();
    return why;
  }

  bool batch() const { return batch_; }
  int& units() { return units_; }
  std::vector<std::string>& recovered() { return recovered_; }

  // ---- data::WriteWatcher
  void changing_field(DBFSERVER& s, int pos) override {
    if (!is_open()) return;  // a batch's own writes between its units
    count_write();
    Entry e = entry_of('F', s, s.RECNO());
    if (appended_.count({e.path, e.recno}) || !seen_.insert({e.path, e.recno, pos}).second) return;
    e.pos = pos;
    e.value = s.FIELDGET(Usual(static_cast<long>(pos)));
    add(std::move(e), s);
  }
  void changing_mark(DBFSERVER& s) override {
    if (!is_open()) return;  // a batch's own writes between its units
    count_write();
    Entry e = entry_of('M', s, s.RECNO());
    if (appended_.count({e.path, e.recno}) || !seen_.insert({e.path, e.recno, 0}).second) return;
    e.mark = s.DELETED();
    add(std::move(e), s);
  }
  void appending(DBFSERVER& s) override {
    if (!is_open()) return;  // a batch's own writes between its units
    count_write();
    add(entry_of('A', s, s.LASTREC()), s);
  }
  void appended(DBFSERVER& s) override {
    if (!is_open()) return;  // a batch's own writes between its units
    Entry e = entry_of('R', s, s.RECNO());
    appended_.insert({e.path, e.recno});
    add(std::move(e), s);
  }
  void closing(DBFSERVER& s) override {
    auto it = live_.find(&s);
    if (it == live_.end()) return;
    // The writes of a table closed inside the unit reach the disk now.
    if (std::string w = data::sync_table(s); !w.empty() && close_failure_.empty()) close_failure_ = w;
    live_.erase(it);
  }

 private:
  bool sync_each() const { return !batch_ && faults().sync; }

  Entry entry_of(char kind, DBFSERVER& s, std::int64_t recno) {
    Entry e;
    e.kind = kind;
    e.cls = s.class_info().name().name();
    e.path = data::table_path(s);
    e.recno = recno;
    return e;
  }

  void add(Entry e, DBFSERVER& s) {
    write_line(line_of(e), sync_each());
    live_[&s] = e.path;
    entries_.push_back(std::move(e));
  }

  DBFSERVER* live_for(const Entry& e) {
    for (auto& [s, path] : live_)
      if (path == e.path && s->USED()) return s;
    return nullptr;
  }

  void rebuild_seen() {
    seen_.clear();
    appended_.clear();
    for (const Entry& e : entries_) {
      if (e.kind == 'F') seen_.insert({e.path, e.recno, e.pos});
      if (e.kind == 'M') seen_.insert({e.path, e.recno, 0});
      if (e.kind == 'R') appended_.insert({e.path, e.recno});
    }
  }

  void write_line(const std::string& line, bool sync) {
    if (int err = os::io::write_all(fd_, line.data(), line.size(), size_); err != 0)
      throw JournalError("The posting journal could not be written: " + os::error_text(err) + ".");
    size_ += line.size();
    if (sync)
      if (int err = os::io::sync_file(fd_); err != 0)
        throw JournalError("The posting journal could not be written to the disk: " + os::error_text(err) + ".");
  }

  // The unit is over: the journal goes and the posting lock with it.
  void finish() { let_go(true); }
  // The journal stays for recovery; this process lets go of it.
  void abandon() { let_go(false); }
  void let_go(bool remove) {
    close_file(remove);
    lock_.release();
    entries_.clear();
    seen_.clear();
    appended_.clear();
    live_.clear();
    close_failure_.clear();
  }
  void close_file(bool remove) {
    if (fd_ < 0) return;
    if (remove) (void)os::io::remove_file(path_);
    os::io::layer().close(fd_);
    fd_ = -1;
  }

 public:
  static std::vector<std::string> recover_under_lock(const std::string& folder);

 private:
  bool batch_;
  std::string label_;
  std::string folder_, path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  PostingLock lock_;
  std::vector<Entry> entries_;
  std::set<std::tuple<std::string, std::int64_t, int>> seen_;
  std::set<std::pair<std::string, std::int64_t>> appended_;
  std::map<DBFSERVER*, std::string> live_;
  std::string close_failure_;
  int units_ = 0;
  std::vector<std::string> recovered_;
};

namespace {
thread_local Journal* t_journal = nullptr;

// The journal of the thread while a unit or batch that made it lives.
struct Installed {
  std::unique_ptr<Journal> journal;
  std::unique_ptr<data::WatchedWrites> watch;
};
thread_local std::vector<Installed> t_installed;

void install(std::unique_ptr<Journal> j) {
  Installed in;
  in.watch = std::make_unique<data::WatchedWrites>(j.get());
  t_journal = j.get();
  in.journal = std::move(j);
  t_installed.push_back(std::move(in));
}
void uninstall() {
  if (t_installed.empty()) return;
  t_installed.back().watch.reset();
  t_installed.pop_back();
  t_journal = t_installed.empty() ? nullptr : t_installed.back().journal.get();
}

void report_recovered(Journal& j) {
  for (const std::string& line : j.recovered()) data::notice_error(line);
  j.recovered().clear();
}
}  // namespace

std::vector<std::string> Journal::recover_under_lock(const std::string& folder) {
  std::vector<std::string> out;
  for (const os::DirEntry& d : os::list_directory(folder.empty() ? std::string(".") : folder)) {
    const std::string& name = d.name;
    if (name.rfind(kJournalPrefix, 0) != 0 || name.size() < 5 || name.substr(name.size() - 4) != kJournalSuffix) continue;
    const std::string path = in_folder(folder, name);
    const int fd = os::io::layer().open(path, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) continue;
    if (!try_lock(fd)) {  // its owner lives
      os::io::layer().close(fd);
      continue;
    }
    const std::optional<std::string> text = os::read_file(path);
    std::string label;
    const std::vector<Entry> entries = parse(text.value_or(std::string()), label);
    std::string why;
    {
      data::WatchedWrites unwatched(nullptr);
      Reopened reopened;
      why = roll_back(entries, 0, [](const Entry&) { return nullptr; }, reopened);
      if (std::string w = reopened.sync_all(); !w.empty() && why.empty()) why = w;
    }
    std::string line;
    if (why.empty()) {
      (void)os::io::remove_file(path);
      if (!entries.empty()) line = undone_text(label);
    } else {
      line = "An interrupted posting of " + (label.empty() ? std::string("a document") : label) +
             " could not be undone yet (" + why + "); the books must not be used until it is";
    }
    os::io::layer().close(fd);
    if (!line.empty()) {
      to_error_log(line);
      out.push_back(line);
    }
  }
  return out;
}

std::string journal_folder() {
  std::string f = os::native_path(rt::settings().default_dir);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f.empty() ? std::string(".") : f;
}

std::vector<std::string> recover_interrupted_postings(const std::string& folder) {
  const std::string f = folder.empty() ? journal_folder() : folder;
  PostingLock lock;
  if (std::string why = lock.take(f); !why.empty()) return {"The books could not be checked for interrupted postings: " + why};
  return Journal::recover_under_lock(f);
}

// ---- units ------------------------------------------------------------------------------

PostingUnit::PostingUnit(std::string label) : label_(std::move(label)) {
  if (!faults().journal) {
    done_ = true;
    return;
  }
  if (t_journal) {
    Journal& j = *t_journal;
    if (!j.is_open()) {
      if (std::string why = j.open(); !why.empty()) {
        failure_ = why;
        done_ = true;
        return;
      }
      report_recovered(j);
    }
    mark_ = j.size();
    try {
      j.label(label_);
    } catch (const std::exception& e) {
      failure_ = e.what();
      done_ = true;
    }
    return;
  }
  auto j = std::make_unique<Journal>(false, label_);
  try {
    failure_ = j->open();
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
  if (!failure_.empty()) {
    done_ = true;
    return;
  }
  own_ = true;
  install(std::move(j));
  report_recovered(*t_journal);
}

PostingUnit::~PostingUnit() {
  if (done_) return;
  try {
    rollback("");
  } catch (...) {
    // What could not be put back stays in the journal for the next
    // station's recovery.
    to_error_log("Undoing the posting of " + label_ + " stopped; the next opening of the books undoes it");
  }
}

std::string PostingUnit::commit() {
  if (done_) return failure_;
  Journal& j = *t_journal;
  if (!own_) {
    done_ = true;
    if (j.batch() && ++j.units() >= kBatchGroup) {
      j.units() = 0;
      if (std::string why = j.make_durable(); !why.empty()) {
        (void)j.undo_all();
        return why;
      }
    }
    return {};
  }
  std::string why = j.make_durable();
  if (!why.empty()) {
    std::string back = j.undo_all();
    if (!back.empty()) to_error_log("Undoing the posting of " + label_ + ": " + back);
  }
  done_ = true;
  uninstall();
  return why;
}

void PostingUnit::rollback(const std::string& why) {
  if (done_) return;
  done_ = true;
  Journal& j = *t_journal;
  // The unit's own journal leaves the thread however the undoing ends.
  struct Leave {
    bool own;
    ~Leave() {
      if (own) uninstall();
    }
  } leave{own_};
  if (!why.empty()) to_error_log("The posting of " + label_ + " was undone: " + why);
  const std::string back = own_ ? j.undo_all() : j.undo_from(mark_);
  if (!back.empty()) to_error_log("Undoing the posting of " + label_ + ": " + back);
}

PostingBatch::PostingBatch(std::string label) {
  if (t_journal || !faults().journal) return;  // inside a unit or another batch: that one decides
  own_ = true;
  install(std::make_unique<Journal>(true, std::move(label)));
}

PostingBatch::~PostingBatch() {
  // Every unit of the batch has ended whole (committed, or undone by
  // itself): what the last group holds stays.
  if (!own_) return;
  if (std::string why = commit(); !why.empty()) to_error_log("Ending a run of postings: " + why);
}

std::string PostingBatch::commit() {
  if (!own_ || !t_journal) return {};
  std::string why;
  if (t_journal->is_open()) {
    why = t_journal->make_durable();
    if (!why.empty()) (void)t_journal->undo_all();
  }
  uninstall();
  own_ = false;
  return why;
}

namespace testing {
void set_write_fault(long nth, Fault kind) {
  faults().nth = nth;
  faults().kind = kind;
  faults().seen = 0;
}
long writes_seen() { return faults().seen; }
void set_journal_sync(bool on) { faults().sync = on; }
void set_journaling(bool on) { faults().journal = on; }
}  // namespace testing

}  // namespace quim::accounting::engine
