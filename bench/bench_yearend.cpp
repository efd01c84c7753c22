// How long the year-end closing of the sample company takes: the company
// written at scale 10, then closed into the next year once. The figure is
// printed beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_yearend && build-bench/bench/bench_yearend
//
// An optional argument names the folder to write the company into (default:
// a new folder under the temporary folder, removed at the end). The closing
// changes the folder, so it is written afresh on every run.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/registration.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "data/settings_store.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"

namespace fs = std::filesystem;
using namespace quim;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool given = argc > 1;
  const fs::path root = given ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-yearend-" + std::to_string(::getpid()));
  fs::remove_all(root);
  sample::Options o;
  o.scale = 10;
  o.global_constants = app::globals_for_folder;
  const sample::Summary s = sample::write_sample(root.string(), o);
  if (!s.ok) {
    std::fprintf(stderr, "bench_yearend: %s\n", s.error.c_str());
    return 1;
  }
  data::accounting::register_accounting_tables();
  accounting::yearend::register_yearend_classes();
  auto id = rt::make_ref<app::APPLICATIONID>();
  settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  util::set_program_dir(root.string());
  id->EXECUTABLEDIR(root.string());
  const std::string old = (root / sample::kSampleAlias).string();
  rt::settings().default_dir = old + "/";
  const rt::Date closing = rt::Date::from_ymd(2026, 3, 31);
  util::working_dates().STARTFY = rt::Date::from_ymd(2025, 4, 1);
  util::working_dates().ENDFY = closing;
  settings::set_global("STARTFY", rt::Usual(util::working_dates().STARTFY));
  settings::set_global("ENDFY", rt::Usual(closing));
  data::RESVXPARAM();
  util::BoxRecorder boxes;

  accounting::yearend::ClosingRequest r;
  r.closing = closing;
  r.ask = [](const std::string&, const std::string&) { return true; };
  const auto t0 = std::chrono::steady_clock::now();
  const accounting::yearend::ClosingOutcome out = accounting::yearend::close_financial_year(r);
  const double took = seconds_since(t0);
  if (!out.completed) {
    std::fprintf(stderr, "bench_yearend: the closing stopped: %s (%s): %s\n", out.failure.step.c_str(),
                 out.failure.file.c_str(), out.failure.reason.c_str());
    return 1;
  }
  std::printf("year-end closing of the sample company at scale 10: %.2f s (within 20 s)\n", took);
  if (!given) fs::remove_all(root);
  return took < 20 ? 0 : 2;
}
