// How long the start-up preparation of the sample company takes: the
// company written at scale 1, then made current in a shell on a scripted
// screen and prepared (best of five runs, the backup prompt left out). The
// figure is printed beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_startup && build-bench/bench/bench_startup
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

#include "app/appid.h"
#include "app/globalconst.h"
#include "app/hooks.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "backup/backupdata.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-startup-" + std::to_string(::getpid()));
  if (!fs::exists(root / "COMPANY.DBF")) {
    sample::Options o;
    o.scale = 1;
    o.global_constants = app::globals_for_folder;
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_startup: %s\n", s.error.c_str());
      return 1;
    }
  }
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  util::BoxRecorder boxes;
  app::register_program_vocabulary();
  app::ProgramServices services;
  backup::backup_services().prompts = false;
  auto id = rt::make_ref<app::APPLICATIONID>();
  settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  settings::vxconst().ORXSALETRANSFER = true;
  auto shell = rt::make_ref<app::MAINWINDOW>();
  gui::Window::construct(*shell, {});
  app::set_main_window(shell);
  rt::settings().default_dir = (root / sample::kSampleAlias).string() + "/";

  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    shell->CHECKVXDATASECURITY();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("preparing the sample company (scale 1): %.3f s (within 0.3 s)%s\n", best,
              boxes.boxes().empty() ? "" : " - a box was shown");
  bench::figure("start-up preparation (scale 1)", best, "s", 0.3);
  shell->DESTROY();
  app::set_main_window({});
  settings::set_globalconst({});
  if (!keep) fs::remove_all(root);
  return best <= 0.3 ? 0 : 2;
}
