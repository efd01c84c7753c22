// How long the maintenance runs take on the sample company: the sales
// reposting of the sample year (scale 1, some 3,300 distribution invoices
// with their stock lines, each voucher posted again), and the balance
// validation the year-end closing runs on the company at scale 10 (batch
// and product balances and the expiry/breakage balances rebuilt from every
// stock line and note line, best of three runs), each against the time it
// should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_reposting && build-bench/bench/bench_reposting
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "data/settings_store.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/reposting/salespost.h"
#include "maintenance/validation/balvalid.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

namespace {

// The company's settings as the program loads them when it opens it.
bool open_company(const fs::path& root) {
  rt::settings().default_dir = (root / sample::kSampleAlias).string() + "/";
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  settings::set_globalconst(app::globals_for_folder(root.string()));
  util::WorkingDates& wd = util::working_dates();
  wd.STARTFY = rt::Date::from_ymd(2025, 4, 1);
  wd.ENDFY = rt::Date::from_ymd(2026, 3, 31);
  wd.SDATE = wd.STARTFY;
  wd.CURRENTDATE = wd.ENDFY;
  return data::RESVXCONST();
}

// The sales reposting of the whole year, in seconds; negative when it stopped.
double sales_reposting_seconds(long* reposted) {
  maintenance::reposting::SalesRepostRequest r;
  r.from = util::working_dates().STARTFY;
  r.to = util::working_dates().ENDFY;
  r.series = {"A"};
  maintenance::reposting::RepairLog log("Sales Reposting");
  const auto t0 = std::chrono::steady_clock::now();
  const maintenance::reposting::SalesRepostResult done = maintenance::reposting::repost_sales(r, log);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  *reposted = done.reposted;
  if (!done) std::fprintf(stderr, "bench_reposting: %s\n", done.stopped.c_str());
  return done ? s : -1;
}

// The balance validation of a company written at scale 10 under `root`, in
// seconds (best of three); negative when it did not run or the company
// could not be written.
double balance_validation_seconds(const fs::path& root) {
  sample::Options o;
  o.scale = 10;
  o.global_constants = app::globals_for_folder;
  const sample::Summary s = sample::write_sample(root.string(), o);
  if (!s.ok) {
    std::fprintf(stderr, "bench_reposting: %s\n", s.error.c_str());
    return -1;
  }
  rt::settings().default_dir = (root / sample::kSampleAlias).string() + "/";
  settings::set_globalconst(app::globals_for_folder(root.string()));
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!maintenance::validation::run_closing_balance_validation(nullptr)) return -1;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-reposting-" + std::to_string(::getpid()));
  sample::Options o;
  o.global_constants = app::globals_for_folder;
  const sample::Summary s = sample::write_sample(root.string(), o);
  if (!s.ok) {
    std::fprintf(stderr, "bench_reposting: %s\n", s.error.c_str());
    return 1;
  }
  if (!open_company(root)) {
    std::fprintf(stderr, "bench_reposting: the company's settings could not be read\n");
    return 1;
  }
  int status = 0;
  long reposted = 0;
  const double sales = sales_reposting_seconds(&reposted);
  if (sales < 0) return 1;
  std::printf("sales reposting of the sample year (scale 1, %ld invoices): %.2f s (should stay under 2 s)\n", reposted,
              sales);
  bench::figure("sales reposting of the year (scale 1)", sales, "s", 2);
  if (sales >= 2.0) status = 2;
  const double balances = balance_validation_seconds(root / "scale10");
  if (balances < 0) return 1;
  std::printf("balance validation of the sample company at scale 10: %.2f s (should stay under 3 s)\n", balances);
  bench::figure("balance validation at scale 10", balances, "s", 3);
  if (balances >= 3.0) status = 2;
  if (!keep) fs::remove_all(root);
  return status;
}
