// How long the monthly exports take for a large stockist: the sample
// company written at scale 20 (its busiest month holds some 33,000 invoice
// lines), then that month exported by each export from the tables to the
// closed files (best of three runs): the first collector's sales,
// purchase and price files, the second collector's plain and rural text
// files (packed as the program packs them). Each figure is printed beside
// the time it should stay within, with the processor time (user and
// system) and the memory the export took: each export runs in a process of
// its own (this program started again), whose resident set grows from the
// program's alone to its peak.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_transfer && build-bench/bench/bench_transfer
//
// An optional argument names the folder to write the company into (kept,
// and reused when it already holds the company; default: a new folder
// under the temporary folder, removed at the end). QUIM_BENCH_SCALE
// changes the scale.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <functional>
#include <string>

#include "app/globalconst.h"
#include "app/hooks.h"
#include "figure.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "transfer/orx/exports.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"

namespace fs = std::filesystem;
using namespace quim;

namespace {

const char* const kExports[] = {"sales", "purchase", "prices", "plain", "rural"};

// One export of the month, run three times in this process: the best wall
// and processor times, and the resident set's growth over the first run.
int run_one(const fs::path& root, const std::string& which, int year, int month, int scale) {
  const std::string data = (root / sample::kSampleAlias).string();
  app::install_transfer_services();
  transfer::ExportRequest r;
  r.kind = transfer::ExportKind::Sales;
  r.data_folder = data;
  r.out_folder = (root / "out").string();
  fs::create_directories(r.out_folder);
  r.stockist_code = "K25";
  r.year = year;
  r.month = month;
  r.company_state = "Maharashtra";
  r.options = {true, true, true, true};
  r.from = rt::Date::from_ymd(year, month, 1);
  r.upto = transfer::month_end(month, year);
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
  transfer::TextExportRequest text;
  text.data_folder = data;
  text.path = r.out_folder;
  text.stockist_code = "K25            ";
  text.period = {r.from, r.upto};
  text.groups = "/";
  {
    dbf::Table groups;
    if (!groups.open(data + "/GROUP.DBF", {true, true, false})) return 1;
    const int code = groups.field_pos(rt::Symbol("GPCODE"));
    for (groups.go_top(); !groups.eof(); groups.skip()) text.groups += groups.field_get(code).str() + "/";
  }

  long count = 0;
  std::string what, detail;
  std::function<bool()> run;
  double limit = 0.1;
  if (which == "plain" || which == "rural") {
    const bool plain = which == "plain";
    what = plain ? "plain text export of the month" : "rural text export of the month";
    if (plain) limit = 0.3;
    run = [&, plain] {
      std::string error;
      if (plain) {
        const transfer::TextExportResult res = transfer::export_plain_text(text);
        error = res.error;
        count = res.products;
      } else {
        const transfer::RuralExportResult res = transfer::export_rural_text(text);
        error = res.error;
        count = res.lines;
      }
      if (!error.empty()) std::fprintf(stderr, "bench_transfer: %s\n", error.c_str());
      return error.empty();
    };
  } else {
    r.kind = which == "sales" ? transfer::ExportKind::Sales
                              : which == "purchase" ? transfer::ExportKind::Purchase : transfer::ExportKind::Prices;
    what = which == "sales" ? "sales export of a month (scale " + std::to_string(scale) + ")"
                            : which == "purchase" ? "purchase export of the month" : "MRP export of the month";
    run = [&] {
      const transfer::ExportResult res = transfer::run_export(r);
      if (!res.ok) std::fprintf(stderr, "bench_transfer: %s\n", res.error.c_str());
      if (res.ok) count = res.rows.front() - 1;
      return res.ok;
    };
  }

  double wall = 1e9, cpu = 1e9, megabytes = 0;
  const long program_kb = bench::status_kb("VmRSS");
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = bench::cpu_seconds();
    if (!run()) return 1;
    wall = std::min(wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpu = std::min(cpu, bench::cpu_seconds() - c0);
    if (i == 0) megabytes = static_cast<double>(bench::status_kb("VmHWM") - program_kb) / 1024.0;
  }
  char month_text[32];
  std::snprintf(month_text, sizeof month_text, "%02d/%d", month, year);
  const char* unit = which == "plain" ? "products" : which == "rural" ? "lines" : which == "sales" ? "invoice lines" : "rows";
  std::printf("%s %s: %ld %s, %.0f a second: %.3f s wall (limit %.2f s), %.3f s of processor time, %.1f MB\n",
              what.c_str(), month_text, count, unit, count / std::max(wall, 1e-9), wall, limit, cpu, megabytes);
  bench::figure(what, wall, "s", limit);
  bench::figure(what + " (memory)", megabytes, "MB");
  return wall < limit ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--run")
    return run_one(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  const bool keep = argc > 1;
  const fs::path root = keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-transfer-" + std::to_string(::getpid()));
  const int scale = std::getenv("QUIM_BENCH_SCALE") ? std::atoi(std::getenv("QUIM_BENCH_SCALE")) : 20;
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
  std::fflush(stdout);

  // Each export in a process of its own.
  int status = 0;
  for (const char* which : kExports) {
    const std::string year = std::to_string(busiest->first.first), month = std::to_string(busiest->first.second),
                      scale_text = std::to_string(scale), folder = root.string();
    const pid_t child = ::fork();
    if (child == 0) {
      const char* args[] = {argv[0], "--run", folder.c_str(), which, year.c_str(), month.c_str(), scale_text.c_str(),
                            nullptr};
      ::execv("/proc/self/exe", const_cast<char* const*>(args));
      std::_Exit(127);
    }
    int wstatus = 0;
    if (child < 0 || ::waitpid(child, &wstatus, 0) != child || !WIFEXITED(wstatus)) return 1;
    const int code = WEXITSTATUS(wstatus);
    if (code != 0 && code != 2) return 1;
    status = std::max(status, code);
  }
  if (!keep) fs::remove_all(root);
  return status;
}
