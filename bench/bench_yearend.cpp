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

#include "accounting/datatransfer/balvalid_run.h"
#include "accounting/yearend/closing_run.h"
#include "accounting/yearend/registration.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The balance validation over a ledger of 200,000 lines (100,000 vouchers
// of two lines over 2,000 accounts, one account's balance wrong), in a
// company folder of its own under `root`. 0 when it stays within 2 s.
int bench_balance_validation(const fs::path& root) {
  const fs::path folder = root / "BALVALID";
  fs::create_directories(folder);
  rt::SettingGuard in_folder(&rt::RunSettings::default_dir, folder.string() + "/");
  data::accounting::register_accounting_tables();
  if (!data::check_tables({{"ACCOUNT", ""}, {"GRLEDGER", ""}, {"GLPART", ""}, {"VHEADER", ""}, {"LINK", ""}}, false)) {
    std::fprintf(stderr, "bench_yearend: the ledger tables could not be made\n");
    return 1;
  }
  constexpr int kAccounts = 2000, kVouchers = 100000;
  auto code = [](int i) {
    char b[16];
    std::snprintf(b, sizeof b, "A%05d", i);
    return std::string(b);
  };
  std::vector<double> balance(kAccounts, 0.0);
  {
    data::OpenedTable<data::accounting::GRLEDGER> g(data::OpenAs{.access = data::Access::Exclusive});
    data::OpenedTable<data::accounting::VHEADER> h(data::OpenAs{.access = data::Access::Exclusive});
    if (!g || !h) return 1;
    const rt::Date day = rt::Date::from_ymd(2025, 4, 1);
    for (int v = 0; v < kVouchers; ++v) {
      char number[8];
      std::snprintf(number, sizeof number, "%06d", v + 1);
      const double amount = 100 + v % 997;
      const int dr = v % kAccounts, cr = (v * 7 + 3) % kAccounts;
      for (int side = 0; side < 2; ++side) {
        g->APPEND();
        g->FIELDPUT(rt::Usual("GLVTSERIES"), rt::Usual("JV "));
        g->FIELDPUT(rt::Usual("GLVHNO"), rt::Usual(std::string(number)));
        g->FIELDPUT(rt::Usual("GLISNO"), rt::Usual(std::string(1, static_cast<char>(0x80)) +
                                                   std::string(1, static_cast<char>(0x81 + side))));
        g->FIELDPUT(rt::Usual("GLDATE"), rt::Usual(day + v % 360));
        g->FIELDPUT(rt::Usual("GLACISNO"), rt::Usual(code(side ? cr : dr)));
        g->FIELDPUT(rt::Usual("GLAMOUNT"), rt::Usual(side ? amount : -amount));
        g->COMMITANDUNLOCK();
      }
      balance[dr] -= amount;
      balance[cr] += amount;
      h->APPEND();
      h->FIELDPUT(rt::Usual("VHVTSERIES"), rt::Usual("JV "));
      h->FIELDPUT(rt::Usual("VHNO"), rt::Usual(std::string(number)));
      h->FIELDPUT(rt::Usual("VHAMOUNT"), rt::Usual(amount));
      h->COMMITANDUNLOCK();
    }
    data::OpenedTable<data::accounting::ACCOUNT> a(data::OpenAs{.access = data::Access::Exclusive});
    if (!a) return 1;
    for (int i = 0; i < kAccounts; ++i) {
      a->APPEND();
      a->FIELDPUT(rt::Usual("ACISNO"), rt::Usual(code(i)));
      a->FIELDPUT(rt::Usual("ACNAME"), rt::Usual("ACCOUNT " + code(i)));
      a->FIELDPUT(rt::Usual("ACSCISNO"), rt::Usual(9L));
      a->FIELDPUT(rt::Usual("ACCURBAL"), rt::Usual(i == 17 ? balance[i] + 1 : balance[i]));
      a->COMMITANDUNLOCK();
    }
  }
  util::BoxRecorder boxes;
  const auto t0 = std::chrono::steady_clock::now();
  const accounting::datatransfer::BalValidResult r = accounting::datatransfer::validate_balances();
  const double took = seconds_since(t0);
  if (r.wrong_balances.size() != 1 || !r.problems.empty()) {
    std::fprintf(stderr, "bench_yearend: the balance validation found %zu wrong balances, %zu problems\n",
                 r.wrong_balances.size(), r.problems.size());
    return 1;
  }
  std::printf("balance validation over 200,000 ledger lines: %.2f s (within 2 s)\n", took);
  bench::figure("balance validation of 200,000 lines", took, "s", 2);
  return took < 2 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool given = argc > 1;
  const fs::path root =
      given ? fs::path(argv[1])
            : fs::temp_directory_path() / ("quim-bench-yearend-" + std::to_string(::getpid()));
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
  bench::figure("year end at scale 10", took, "s", 20);
  const int validation = bench_balance_validation(root);
  if (!given) fs::remove_all(root);
  return took < 20 && validation == 0 ? 0 : 2;
}
