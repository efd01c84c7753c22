// How long the monthly sales export takes for a large stockist: the sample
// company written at a scale whose busiest month holds some 50,000 invoice
// lines, then that month exported into the three transfer files (best of
// three runs). The figure is printed beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_transfer && build-bench/bench/bench_transfer
//
// An optional argument names the folder to write the company into (kept,
// and reused when it already holds the company; default: a new folder
// under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/globalconst.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "transfer/orx/exports.h"

namespace fs = std::filesystem;
using namespace quim;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root = keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-transfer-" + std::to_string(::getpid()));
  const int scale = 35;
  const std::string data = (root / sample::kSampleAlias).string();
  if (!fs::exists(root / "COMPANY.DBF")) {
    const auto t0 = std::chrono::steady_clock::now();
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    o.post = false;  // the export reads the documents only
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_transfer: %s\n", s.error.c_str());
      return 1;
    }
    std::printf("sample company at scale %d written in %.1f s: %ld stock lines\n", scale,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), s.stock_lines);
  }

  // The busiest month of sales lines.
  std::map<std::pair<int, int>, long> per_month;
  {
    dbf::Table stock;
    if (!stock.open(data + "/STOCK.DBF", {true, true, false})) return 1;
    const int sr = stock.field_pos(rt::Symbol("STSR")), date = stock.field_pos(rt::Symbol("STDATE"));
    for (stock.go_top(); !stock.eof(); stock.skip()) {
      const std::string s(stock.field_get(sr).as_string());
      if (s == "C" || s == "S" || s == "A") {
        const rt::Date d = stock.field_get(date).as_date();
        ++per_month[{d.year(), d.month()}];
      }
    }
  }
  const auto busiest = std::max_element(per_month.begin(), per_month.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });

  transfer::ExportRequest r;
  r.kind = transfer::ExportKind::Sales;
  r.data_folder = data;
  r.out_folder = (root / "out").string();
  fs::create_directories(r.out_folder);
  r.stockist_code = "K25";
  r.year = busiest->first.first;
  r.month = busiest->first.second;
  r.company_state = "Maharashtra";
  r.options = {true, true, true, true};
  // QUIM_BENCH_STEPS set: the time at each step of the progress window.
  if (std::getenv("QUIM_BENCH_STEPS")) {
    auto start = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    r.progress = [start](const transfer::ExportProgress& p) {
      std::printf("  %.3f s  step %d/%d %s\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - *start).count(), p.step, p.total,
                  p.text.c_str());
      return true;
    };
  }
  double best = 1e9, best_cpu = 1e9;
  long rows = 0;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    const transfer::ExportResult res = transfer::run_export(r);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!res.ok) {
      std::fprintf(stderr, "bench_transfer: %s\n", res.error.c_str());
      return 1;
    }
    rows = res.rows.front() - 1;
    best = std::min(best, s);
    best_cpu = std::min(best_cpu, static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
  }
  std::printf("sales export of %02d/%d: %ld invoice lines in %.3f s wall (limit 1 s), %.3f s of processor time\n",
              r.month, r.year, rows, best, best_cpu);
  if (!keep) fs::remove_all(root);
  return best < 1.0 ? 0 : 2;
}
