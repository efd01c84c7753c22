// How long the export to the outside accounting product's import files
// takes for a large stockist: the sample company written at scale 10, then
// its masters and a year of every series (each voucher series of the
// ledger and the voucher types, the invoice postings that follow them and
// the collection receipts) written into one folder (best of three runs).
// The figure is printed beside the time it should stay within (2 s).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_tally && build-bench/bench/bench_tally
//
// An optional argument names the folder to write the company into (kept,
// and reused when it already holds the company; default: a new folder
// under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "accounting/interchange/tallyexport.h"
#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "platform/dbf/table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
namespace ix = quim::accounting::interchange;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root = keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-tally-" + std::to_string(::getpid()));
  const int scale = 10;
  const std::string data = (root / sample::kSampleAlias).string();
  if (!fs::exists(root / "COMPANY.DBF")) {
    const auto t0 = std::chrono::steady_clock::now();
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_tally: %s\n", s.error.c_str());
      return 1;
    }
    std::printf("sample company at scale %d written in %.1f s: %ld vouchers, %ld receipts\n", scale,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), s.vouchers,
                s.receipts);
  }

  // Every series of the ledger and of the voucher types, and the year the
  // ledger spans.
  std::set<std::string> series{"Rc "};
  rt::Date first, last;
  {
    dbf::Table ledger;
    if (!ledger.open(data + "/GRLEDGER.DBF", {true, true, false})) return 1;
    const int sr = ledger.field_pos(rt::Symbol("GLVTSERIES")), date = ledger.field_pos(rt::Symbol("GLDATE"));
    for (ledger.go_top(); !ledger.eof(); ledger.skip()) {
      series.insert(std::string(ledger.field_get(sr).as_string()));
      const rt::Date d = ledger.field_get(date).as_date();
      if (d.empty()) continue;
      if (first.empty() || d < first) first = d;
      if (last.empty() || last < d) last = d;
    }
    dbf::Table types;
    if (types.open(data + "/VNTYPE.DBF", {true, true, false})) {
      const int code = types.field_pos(rt::Symbol("VTSERIES"));
      for (types.go_top(); !types.eof(); types.skip()) series.insert(std::string(types.field_get(code).as_string()));
    }
  }

  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, data + "/");
  ix::TallyExportRequest r;
  r.path = (root / "tally").string();
  fs::create_directories(r.path);
  r.masters = true;
  r.vouchers = true;
  for (const std::string& s : series) r.series.push_back({s, true, s});
  r.settings.company = sample::kSampleName;
  r.settings.from = first;
  r.settings.upto = last;

  double best = 1e9;
  ix::TallyExportResult result;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    result = ix::run_tally_export(r);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!result.ok()) {
      std::fprintf(stderr, "bench_tally: %s\n", ix::tally_export_summary(result).c_str());
      return 1;
    }
  }
  std::uintmax_t bytes = 0;
  for (const std::string& f : result.written) bytes += fs::file_size(f);
  std::printf("XML export of the masters and %zu series (%s to %s): %zu files, %.1f MB in %.2f s (should stay within 2 s)\n",
              series.size(), first.dtoc().c_str(), last.dtoc().c_str(), result.written.size(),
              static_cast<double>(bytes) / 1e6, best);
  bench::figure("Tally export (" + std::to_string(static_cast<long>(static_cast<double>(bytes) / 1e6)) + " MB)", best, "s", 2);
  if (!keep) fs::remove_all(root);
  return 0;
}
