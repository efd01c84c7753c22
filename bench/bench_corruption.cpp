// How long the record corruption check of the sample company takes: the
// company written at scale 10, then the whole check run (every table read
// once, the report written), best of three runs. The figure is printed
// beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_corruption && build-bench/bench/bench_corruption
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
#include "maintenance/corruption/corruption.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-corruption-" + std::to_string(::getpid()));
  const int scale = 10;
  if (!fs::exists(root / "COMPANY.DBF")) {
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_corruption: %s\n", s.error.c_str());
      return 1;
    }
  }
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (root / sample::kSampleAlias).string() + "/"};
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto shell = rt::make_ref<gui::Window>();
  gui::Window::construct(*shell, nullptr);
  double best = 1e9;
  bool corrupted = false;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    corrupted = maintenance::corruption::CHECKCORRUPTION(*shell) || corrupted;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  shell->DESTROY();
  std::printf("corruption check of the sample company at scale %d: %.3f s (within 2 s)%s\n", scale, best,
              corrupted ? "; it found corrupt records" : "");
  bench::figure("corruption check at scale " + std::to_string(scale), best, "s", 2);
  if (!keep) fs::remove_all(root);
  return corrupted ? 1 : 0;
}
