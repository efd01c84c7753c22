// How long resequencing a large voucher series takes: 20,000 journal
// vouchers of three ledger lines each (60,000 lines), each with a
// narration, numbered against their dates so that nearly every voucher
// moves, then one resequencing run of the series. The figure is printed
// beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_resequence && build-bench/bench/bench_resequence
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounting/vouchers/renumbering.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using rt::Usual;

namespace {

constexpr long kVouchers = 20000;
constexpr int kLines = 3;

data::OpenedTable<data::DBFSERVER> alone(const char* name) {
  data::OpenAs how;
  how.access = data::Access::Exclusive;
  how.order = Usual(0L);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(name), data::unopened()), how);
}

char number_buf[8];
const char* number_text(long n) {
  std::snprintf(number_buf, sizeof number_buf, "%06ld", n);
  return number_buf;
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-reseq-" + std::to_string(::getpid()));
  fs::create_directories(root);
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, root.string() + "/");
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK", "PDCHDR", "PDCDTL",
                        "CHQISSUE", "TDSDTL"})
    list.push_back({n, ""});
  if (!data::check_tables(list, false)) {
    std::fprintf(stderr, "bench_resequence: the tables could not be made in %s\n", root.c_str());
    return 1;
  }

  const auto t0 = std::chrono::steady_clock::now();
  {
    auto headers = alone("VHEADER");
    auto ledger = alone("GRLEDGER");
    auto parts = alone("GLPART");
    const rt::Date start = rt::Date::from_ymd(2024, 4, 1);
    for (long v = 1; v <= kVouchers; ++v) {
      // Numbers run against the dates: the last number is the earliest voucher.
      const rt::Date date = start + static_cast<int>((kVouchers - v) * 365 / kVouchers);
      const std::string no = number_text(v);
      headers->APPEND();
      headers->FIELDPUT(Usual("VHVTSERIES"), Usual("JV "));
      headers->FIELDPUT(Usual("VHNO"), Usual(no));
      headers->FIELDPUT(Usual("VHDATE"), Usual(date));
      headers->FIELDPUT(Usual("VHAMOUNT"), Usual(300.0));
      for (int l = 0; l < kLines; ++l) {
        ledger->APPEND();
        ledger->FIELDPUT(Usual("GLVTSERIES"), Usual("JV "));
        ledger->FIELDPUT(Usual("GLVHNO"), Usual(no));
        ledger->FIELDPUT(Usual("GLISNO"), Usual(std::string{'\x80', static_cast<char>(0x81 + l)}));
        ledger->FIELDPUT(Usual("GLDATE"), Usual(date));
        ledger->FIELDPUT(Usual("GLACISNO"), Usual(l == 0 ? "CASH" : "S" + std::to_string(v % 50)));
        ledger->FIELDPUT(Usual("GLAMOUNT"), Usual(l == 0 ? -300.0 : 150.0));
      }
      parts->APPEND();
      parts->FIELDPUT(Usual("GPVTSERIES"), Usual("JV "));
      parts->FIELDPUT(Usual("GPVHNO"), Usual(no));
      parts->FIELDPUT(Usual("GPISNO"), Usual("  "));
      parts->FIELDPUT(Usual("GPSEQNO"), Usual("001"));
      parts->FIELDPUT(Usual("GPPART"), Usual("VOUCHER " + no));
    }
  }
  std::printf("%ld vouchers with %ld ledger lines written in %.1f s\n", kVouchers, kVouchers * kLines,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

  const auto t1 = std::chrono::steady_clock::now();
  // Each step's start, for a look at where the time goes.
  auto step = [&](int n, int steps, const std::string& what) {
    std::printf("  %5.2f s  step %d/%d %s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count(),
                n, steps, what.c_str());
  };
  const accounting::Posted p = accounting::vouchers::resequence_voucher_numbers("JV", step, data::PeriodLock{});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  if (!p) {
    std::fprintf(stderr, "bench_resequence: %s\n", p.reason.c_str());
    return 1;
  }
  std::printf("resequencing the series: %.2f s wall (should stay under 2 s)\n", took);
  bench::figure("resequence a series", took, "s", 2);
  if (!keep) fs::remove_all(root);
  return took < 2.0 ? 0 : 2;
}
