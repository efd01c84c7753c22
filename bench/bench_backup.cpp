// How long a verified backup of the sample company takes, and the restore
// of all its tables from that backup: the company written at scale 10, the
// backup packed, read back and put in place, then every table restored
// from it (best of three runs each). The figures are printed beside the
// times they should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_backup && build-bench/bench/bench_backup
//
// An optional argument names the folder to write the company into (kept,
// and reused when it already holds the company; default: a new folder
// under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/globalconst.h"
#include "backup/backup_files.h"
#include "sample/sample.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

namespace {

// The tables of a folder: the .DBF files that begin as tables do (some
// settings files carry the extension and hold text).
std::vector<std::string> tables_of(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext != ".DBF") continue;
    std::FILE* f = std::fopen(e.path().c_str(), "rb");
    unsigned char v = 0;
    const bool read = f && std::fread(&v, 1, 1, f) == 1;
    if (f) std::fclose(f);
    if (read && (v == 0x03 || v == 0x30 || v == 0x83 || v == 0xF5)) out.push_back(e.path().stem().string());
  }
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root = keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-backup-" + std::to_string(::getpid()));
  const int scale = 10;
  const fs::path company = root / sample::kSampleAlias;
  if (!fs::exists(root / "COMPANY.DBF")) {
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_backup: %s\n", s.error.c_str());
      return 1;
    }
  }
  std::string why;
  const auto members = backup::backup_members(root.string(), company.string(), &why);
  if (!why.empty()) {
    std::fprintf(stderr, "bench_backup: %s\n", why.c_str());
    return 1;
  }
  const std::string archive = (root / "Backup" / "BK010425.ZIP").string();
  double backup_best = 1e9, restore_best = 1e9;
  std::uintmax_t bytes = 0;
  for (const auto& m : members) bytes += fs::file_size(m.path);
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const backup::BackupOutcome out = backup::make_backup(archive, members);
    backup_best = std::min(backup_best, seconds_since(t0));
    if (!out.ok) {
      std::fprintf(stderr, "bench_backup: %s\n", out.message.c_str());
      return 1;
    }
  }
  const std::vector<std::string> tables = tables_of(company);
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    const backup::RestoreOutcome r = backup::restore_tables(archive, company.string(), tables);
    restore_best = std::min(restore_best, seconds_since(t0));
    if (!r.ok) {
      std::fprintf(stderr, "bench_backup: %s\n", r.message.c_str());
      return 1;
    }
  }
  std::printf("sample company at scale %d: %zu files, %.1f MB\n", scale, members.size(), bytes / 1e6);
  std::printf("verified backup: %.2f s (should stay under 2 s)\n", backup_best);
  bench::figure("verified backup (" + std::to_string(static_cast<long>(bytes / 1e6)) + " MB)", backup_best, "s", 2);
  std::printf("restore of all %zu tables: %.2f s (should stay under 3 s)\n", tables.size(), restore_best);
  bench::figure("restore of all tables", restore_best, "s", 3);
  if (!keep) fs::remove_all(root);
  return backup_best < 2.0 && restore_best < 3.0 ? 0 : 1;
}
