// How fast the table driver does the everyday work of a stockist's books, on a
// table of 100,000 records opened shared with two tags, CODE (C6) and
// UPPER(NAME)+DTOS(DT): appending them all, random seeks, an ordered walk,
// rebuilding both tags, and a filtered scan of 1,000,000 records. Each figure
// is printed beside the time it should stay within.
//
//   cmake -S . -B build-benchdbf -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//     -DQUIM_TESTS=OFF -DQUIM_GUI=OFF
//   cmake --build build-benchdbf --target bench_dbf && build-benchdbf/bench/bench_dbf
//
// An optional argument names the folder to work in (default: a new folder
// under the temporary folder, removed at the end). QUIM_BENCH_ONLY, when set,
// names the parts to time (any of "append", "bulk", "sync", "seek", "skip",
// "rebuild", "scan", separated by commas), e.g. to profile one of them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/dbf/dbf_file.h"
#include "platform/dbf/table.h"
#include "platform/os/file_io.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/usual.h"

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::rt::Array;
using quim::rt::Date;
using quim::rt::Usual;

namespace {

constexpr int kRecords = 100000;
constexpr int kScanRecords = 1000000;

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

int missed = 0;

// Counts the calls the driver makes of the system's file layer.
class CountingLayer : public quim::os::io::FileLayer {
 public:
  ssize_t read_at(int fd, void* buf, std::size_t n, std::uint64_t at) override {
    ++reads;
    const ssize_t r = FileLayer::read_at(fd, buf, n, at);
    if (r > 0) bytes_read += r;
    return r;
  }
  ssize_t write_at(int fd, const void* buf, std::size_t n, std::uint64_t at) override {
    ++writes;
    return FileLayer::write_at(fd, buf, n, at);
  }
  int size(int fd, std::uint64_t& out) override {
    ++others;
    return FileLayer::size(fd, out);
  }
  int sync(int fd) override {
    ++others;
    return FileLayer::sync(fd);
  }
  int lock(int fd, int command, struct flock& request) override {
    ++locks;
    return FileLayer::lock(fd, command, request);
  }
  long long reads = 0, writes = 0, locks = 0, others = 0, bytes_read = 0;
};

void print_calls(const char* what, const CountingLayer& calls, double n) {
  std::printf("%-48s %8.2f     (reads %.2f, writes %.2f, locks %.2f, other %.2f; %.0f bytes read)\n", what,
              (calls.reads + calls.writes + calls.locks + calls.others) / n, calls.reads / n, calls.writes / n,
              calls.locks / n, calls.others / n, calls.bytes_read / n);
}

bool wanted(const char* part) {
  const char* only = std::getenv("QUIM_BENCH_ONLY");
  if (!only || !*only) return true;
  std::string list = std::string(",") + only + ",";
  return list.find(std::string(",") + part + ",") != std::string::npos;
}

void report(const char* what, double seconds, double target) {
  const bool ok = seconds <= target;
  if (!ok) ++missed;
  std::printf("%-48s %8.3f s   (target %.2f s)%s\n", what, seconds, target, ok ? "" : "   MISSED");
  std::fflush(stdout);
}

Array structure() {
  auto row = [](const char* name, const char* type, int len, int dec) {
    return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
  };
  return Array{row("CODE", "C", 6, 0), row("NAME", "C", 30, 0), row("DT", "D", 8, 0), row("AMT", "N", 12, 2),
               row("QTY", "N", 8, 0)};
}

// Deterministic records: every code once in a shuffled order, names made of
// syllables (so keys share prefixes, as product names do), dates over a year.
struct Source {
  std::vector<std::string> codes, names;
  std::vector<Date> dates;
  std::vector<double> amounts;

  explicit Source(int n) {
    std::mt19937 rng(42);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    static const char* const syll[] = {"PARA", "CETA", "MOL", "AMOXI", "CILLIN", "DOLO", "CAL", "VITA",
                                       "ZINC", "ORS", "Tab ", "Cap ", "Syr ", "Inj ", "500", "650"};
    const std::int32_t day0 = Date::from_ymd(2024, 4, 1).julian();
    for (int i = 0; i < n; ++i) {
      char b[16];
      std::snprintf(b, sizeof b, "%06d", order[static_cast<std::size_t>(i)]);
      codes.emplace_back(b);
      std::string name;
      for (int k = 0; k < 4; ++k) name += syll[rng() % 16];
      names.push_back(name);
      dates.push_back(Date::from_julian(day0 + static_cast<std::int32_t>(rng() % 365)));
      amounts.push_back(static_cast<double>(rng() % 100000) / 100.0);
    }
  }
};

void put(Table& t, const Source& s, std::size_t i) {
  t.field_put("CODE", Usual(s.codes[i]));
  t.field_put("NAME", Usual(s.names[i]));
  t.field_put("DT", Usual(s.dates[i]));
  t.field_put("AMT", Usual::number(s.amounts[i], 12, 2));
  t.field_put("QTY", Usual(static_cast<long long>(i % 1000)));
}

std::string make_table(const fs::path& dir, const char* name) {
  const std::string path = Table::create((dir / name).string(), structure());
  Table t;
  if (!t.open(path, {.shared = false})) throw std::runtime_error("cannot open " + path);
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  t.create_order({"NMDT", "UPPER(NAME)+DTOS(DT)", "", false, false, "", false});
  return path;
}

void bench_books(const fs::path& dir, const Source& s) {
  // Appends one by one through a shared cursor: the new record's lock, the
  // record and both tags, as a data-entry station does. Each append and its
  // commit take some 7 system calls that other stations rely on (4 lock
  // calls, 3-4 writes), which alone cost 10-30 us depending on the machine,
  // so this figure stays far above the bulk one. The index files and the
  // table's append tail stay locked, and the indexes marked, from the append
  // to its commit, so the blank record's keys never go in and out again and
  // the record is written once, with its final bytes; the count and the
  // index headers (update mark, change counter) are read and written through
  // shared mappings:
  //   append  index lock, update mark (mapped), append tail (the new record
  //           and every number after it, one call)
  //   commit  record and end-of-file byte, count (mapped), one key page per
  //           tag (sometimes two), mark cleared (mapped), index unlock, then
  //           the record's unlock with the rest of the tail (one call)
  {
    const std::string path = make_table(dir, "STOCK.DBF");
    Table t;
    t.open(path);
    const bool timed = wanted("append");
    if (!timed && !t.flock()) throw std::runtime_error("file lock refused");
    Stopwatch w;
    for (int i = 0; i < kRecords; ++i) {
      if (!t.append()) throw std::runtime_error("append refused");
      put(t, s, static_cast<std::size_t>(i));
      if (timed) t.unlock();
    }
    t.unlock_all();
    // About a quarter of what another xBase implementation takes for the same work.
    if (timed) report("append 100,000 (record locks)", w.seconds(), 0.50);
  }
  // The same work counted in calls of the file layer (the first version of
  // the driver made 22.2 per append and commit, the one before the record
  // waited for its commit 8.43).
  if (wanted("append")) {
    const std::string path = make_table(dir, "CALLS.DBF");
    Table t;
    t.open(path);
    constexpr int kCounted = 10000;
    CountingLayer calls;
    {
      quim::os::io::ScopedLayer counting(calls);
      for (int i = 0; i < kCounted; ++i) {
        if (!t.append()) throw std::runtime_error("append refused");
        put(t, s, static_cast<std::size_t>(i));
        t.unlock();
      }
    }
    t.unlock_all();
    print_calls("  system calls per append and commit", calls, kCounted);
  }
  // The same under the file lock, as a bulk load holds it.
  if (wanted("bulk")) {
    const std::string path = make_table(dir, "BULK.DBF");
    Table t;
    t.open(path);
    Stopwatch w;
    if (!t.flock()) throw std::runtime_error("file lock refused");
    for (int i = 0; i < kRecords; ++i) {
      if (!t.append()) throw std::runtime_error("append refused");
      put(t, s, static_cast<std::size_t>(i));
    }
    Stopwatch end;
    t.unlock_all();  // the run's records and keys written, the table synced once
    const double at_end = end.seconds();
    report("append 100,000 (file lock held)", w.seconds(), 0.35);
    std::printf("%-48s %8.3f s\n", "  of which the end of the run (one sync)", at_end);
  }

  // What durability costs: a form's save syncs the table and its index once
  // after its commit (1,000 saves, each append, commit, sync, unlock), and a
  // bulk run syncs once at its end (timed apart from the run above).
  if (wanted("sync")) {
    const std::string path = make_table(dir, "SAVES.DBF");
    Table t;
    t.open(path);
    constexpr int kSaves = 1000;
    Stopwatch w;
    for (int i = 0; i < kSaves; ++i) {
      if (!t.append()) throw std::runtime_error("append refused");
      put(t, s, static_cast<std::size_t>(i));
      t.commit();
      t.sync();
      t.unlock();
    }
    std::printf("%-48s %8.3f ms per save\n", "form save with its sync (1,000 saves)", w.seconds() * 1000 / kSaves);
  }

  Table t;
  t.open((dir / "STOCK.DBF").string());
  if (t.lastrec() != kRecords) throw std::runtime_error("records missing");
  if (wanted("seek")) {
    std::mt19937 rng(7);
    std::vector<std::string> keys;
    for (int i = 0; i < kRecords; ++i) keys.push_back(s.codes[rng() % kRecords]);
    t.set_order("CODE");
    int found = 0;
    CountingLayer calls;
    Stopwatch w;
    {
      quim::os::io::ScopedLayer counting(calls);
      for (const auto& k : keys) found += t.seek(Usual(k)) ? 1 : 0;
    }
    const double sec = w.seconds();
    if (found != kRecords) throw std::runtime_error("seek missed keys");
    report("100,000 random seeks on CODE", sec, 0.10);
    print_calls("  system calls per seek", calls, kRecords);
  }
  // What an export does on a shared open: a seek, then the few records of
  // the key, for 100,000 random keys. A shared open reads the records again
  // once they are 100 ms old, which the refresh every 250 seeks stands for
  // (about an export's pace), so these figures count what is read again
  // after it too.
  if (wanted("seek")) {
    std::mt19937 rng(11);
    std::vector<std::string> keys;
    for (int i = 0; i < kRecords; ++i) keys.push_back(s.codes[rng() % kRecords].substr(0, 5));
    t.set_order("CODE");
    long long seen = 0;
    CountingLayer calls;
    Stopwatch w;
    {
      quim::os::io::ScopedLayer counting(calls);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 250 == 0) t.refresh();
        if (!t.seek(Usual(keys[i]))) continue;
        for (int k = 0; k < 4 && !t.eof(); ++k, t.skip()) seen += t.field_get("QTY").as_double() >= 0 ? 1 : 0;
      }
    }
    const double sec = w.seconds();
    if (seen < kRecords) throw std::runtime_error("seek and read missed records");
    std::printf("%-48s %8.3f s\n", "100,000 seeks, each reading 4 records", sec);
    print_calls("  system calls per seek and its records", calls, kRecords);
  }
  if (wanted("skip")) {
    t.set_order("NMDT");
    int n = 0;
    CountingLayer calls;
    Stopwatch w;
    {
      quim::os::io::ScopedLayer counting(calls);
      for (t.go_top(); !t.eof(); t.skip()) ++n;
    }
    const double sec = w.seconds();
    if (n != kRecords) throw std::runtime_error("ordered walk missed records");
    report("ordered skip through all on NMDT", sec, 0.03);
    print_calls("  system calls per skip", calls, kRecords);
  }
  // A rebuild reads the records in one read, makes the keys by ranges of
  // records and sorts and packs each tag on threads of its own (at most 8,
  // joined before it returns), and writes each index file's new pages in one
  // write. Shared, the tags are replaced in place under the index lock; the
  // exclusive rebuild writes a new file, syncs it, renames it over the old one
  // and syncs the folder, which alone takes some 10-14 ms here.
  if (wanted("rebuild")) {
    Stopwatch w;
    t.reindex();
    report("rebuild both tags (shared open)", w.seconds(), 0.02);
  }
  t.close();
  if (wanted("rebuild")) {
    Table x;
    x.open((dir / "STOCK.DBF").string(), {.shared = false});
    Stopwatch w;
    x.reindex();
    report("rebuild both tags (exclusive open)", w.seconds(), 0.02);
  }
}

void bench_scan(const fs::path& dir, const Source& s) {
  // A million records written through the file layer (not timed).
  const std::string path = quim::dbf::DbfFile::create(
      (dir / "LEDGER.DBF").string(), {{"CODE", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"DT", 'D', 8, 0},
                                      {"AMT", 'N', 12, 2}, {"QTY", 'N', 8, 0}});
  {
    auto f = quim::dbf::DbfFile::open(path, {.shared = false});
    std::string rec = f->blank_record();
    for (int i = 0; i < kScanRecords; ++i) {
      const std::size_t j = static_cast<std::size_t>(i % kRecords);
      f->put_field(rec, 0, Usual(s.codes[j]));
      f->put_field(rec, 1, Usual(s.names[j]));
      f->put_field(rec, 2, Usual(s.dates[j]));
      f->put_field(rec, 3, Usual::number(s.amounts[j], 12, 2));
      f->put_field(rec, 4, Usual(static_cast<long long>(i % 1000)));
      f->append(rec);
    }
  }
  Table t;
  t.open(path);
  t.set_filter("AMT > 900 .AND. QTY < 10");
  std::int64_t n = 0;
  Stopwatch w;
  for (t.go_top(); !t.eof(); t.skip()) ++n;
  const double sec = w.seconds();
  report("filtered scan of 1,000,000 (skip loop)", sec, 0.30);
  t.clear_filter();
  {
    quim::dbf::TableScope scope;
    scope.for_ = "AMT > 900 .AND. QTY < 10";
    Stopwatch w2;
    const std::int64_t c = t.count(scope);
    report("filtered scan of 1,000,000 (COUNT FOR)", w2.seconds(), 0.30);
    if (c != n) throw std::runtime_error("filtered walk and count differ");
  }
  std::printf("  (%lld of 1,000,000 records pass the filter)\n", static_cast<long long>(n));
  // Random places in a table larger than what a shared open reads in 100 ms
  // (the refresh every 250 stands for that again): each goes to a record and
  // reads the three after it, as a lookup of a document's lines does.
  {
    std::mt19937 rng(13);
    CountingLayer calls;
    long long seen = 0;
    Stopwatch w3;
    {
      quim::os::io::ScopedLayer counting(calls);
      for (int i = 0; i < kRecords; ++i) {
        if (i % 250 == 0) t.refresh();
        t.go_to(1 + static_cast<std::int64_t>(rng() % (kScanRecords - 4)));
        for (int k = 0; k < 4; ++k, t.skip()) seen += t.field_get("QTY").as_double() >= 0 ? 1 : 0;
      }
    }
    const double sec = w3.seconds();
    if (seen != 4LL * kRecords) throw std::runtime_error("random reads missed records");
    std::printf("%-48s %8.3f s\n", "100,000 random places of 1,000,000, 4 records", sec);
    print_calls("  system calls per place and its records", calls, kRecords);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir;
  bool remove = false;
  if (argc > 1) {
    dir = argv[1];
    fs::create_directories(dir);
  } else {
    dir = fs::temp_directory_path() / ("quim-benchdbf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    remove = true;
  }
  int rc = 0;
  try {
    const Source s(kRecords);
    bench_books(dir, s);
    if (wanted("scan")) bench_scan(dir, s);
    std::printf("%s\n", missed ? "some targets missed" : "all targets met");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_dbf: %s\n", e.what());
    rc = 1;
  }
  if (remove) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return rc;
}
