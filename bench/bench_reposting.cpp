// How long the balance validation of the sample company takes: the company
// written at scale 10, then the run the year-end closing makes (batch and
// product balances and the expiry/breakage balances rebuilt from every
// stock line and note line), best of three runs. The figure is printed
// beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_reposting && build-bench/bench/bench_reposting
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

#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "maintenance/validation/balvalid.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"

namespace fs = std::filesystem;
using namespace quim;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-reposting-" + std::to_string(::getpid()));
  const int scale = 10;
  if (!fs::exists(root / "COMPANY.DBF")) {
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_reposting: %s\n", s.error.c_str());
      return 1;
    }
  }
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  settings::set_globalconst(app::globals_for_folder(root.string()));
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (root / sample::kSampleAlias).string() + "/"};
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  double best = 1e9;
  bool ran = true;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    ran = maintenance::validation::run_closing_balance_validation(nullptr) && ran;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("balance validation of the sample company at scale %d: %.3f s (within 3 s)%s\n", scale, best,
              ran ? "" : "; the run did not complete");
  settings::set_globalconst({});
  if (!keep) fs::remove_all(root);
  return ran ? 0 : 1;
}
