// How long the general ledger of every account takes: a company of 201
// accounts and 100,000 ledger lines (50,000 journal vouchers of two lines,
// each with a narration), the ledger of all accounts for the year into the
// capture device, with narrations, once with and once without the balance
// column. The figure is printed beside the time it should stay within (1 s).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_ledger && build-bench/bench/bench_ledger
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "accounting/ledger/ledgerreport.h"
#include "bench_books.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "report/device.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using bench::alone;
using bench::append_journal_lines;
using bench::numbered;
using rt::Usual;

namespace {

constexpr long kVouchers = 50000;
constexpr long kAccounts = 200;

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-ledger-" + std::to_string(::getpid()));
  fs::create_directories(root);
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, root.string() + "/");
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK"})
    list.push_back({n, ""});
  if (!data::check_tables(list, false)) {
    std::fprintf(stderr, "bench_ledger: the tables could not be made in %s\n", root.c_str());
    return 1;
  }

  const rt::Date start = rt::Date::from_ymd(2024, 4, 1);
  rt::Array rows;
  const auto t0 = std::chrono::steady_clock::now();
  {
    auto accounts = alone("ACCOUNT");
    auto add_account = [&](const std::string& code, double opening) {
      accounts->APPEND();
      accounts->FIELDPUT(Usual("ACISNO"), Usual(code));
      accounts->FIELDPUT(Usual("ACNAME"), Usual("ACCOUNT " + code));
      accounts->FIELDPUT(Usual("ACPNAME"), Usual("Account " + code));
      accounts->FIELDPUT(Usual("ACOPBAL"), Usual(opening));
      rows.add(Usual(rt::Array{Usual(code), Usual(true), Usual(opening)}));
    };
    add_account("CASH", -25000);
    for (long a = 0; a < kAccounts; ++a) add_account(numbered("S", a, 5), a % 3 ? 1000.0 : 0.0);
    auto headers = alone("VHEADER");
    auto ledger = alone("GRLEDGER");
    auto parts = alone("GLPART");
    for (long v = 1; v <= kVouchers; ++v) {
      const rt::Date date = start + static_cast<int>((v - 1) * 365 / kVouchers);
      const std::string no = numbered("", v, 6);
      const double amount = 100.0 + static_cast<double>(v % 977);
      headers->APPEND();
      headers->FIELDPUT(Usual("VHVTSERIES"), Usual("JV "));
      headers->FIELDPUT(Usual("VHNO"), Usual(no));
      headers->FIELDPUT(Usual("VHDATE"), Usual(date));
      headers->FIELDPUT(Usual("VHAMOUNT"), Usual(amount));
      append_journal_lines(*ledger, no, date, numbered("S", v % kAccounts, 5), amount);
      parts->APPEND();
      parts->FIELDPUT(Usual("GPVTSERIES"), Usual("JV "));
      parts->FIELDPUT(Usual("GPVHNO"), Usual(no));
      parts->FIELDPUT(Usual("GPISNO"), Usual("  "));
      parts->FIELDPUT(Usual("GPSEQNO"), Usual("001"));
      parts->FIELDPUT(Usual("GPPART"), Usual("Received against bill " + no));
    }
  }
  std::printf("%ld accounts, %ld vouchers with %ld ledger lines written in %.1f s\n", kAccounts + 1, kVouchers,
              kVouchers * 2, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

  double worst = 0;
  for (const bool balance_column : {true, false}) {
    double best = 1e9;
    std::size_t lines = 0;
    for (int round = 0; round < 3; ++round) {
      auto r = rt::make_ref<accounting::ledger::LEDGER>();
      r->INIT(nullptr, false, true, false);
      r->PRINTOPT = report::kScreen;
      auto capture = std::make_shared<report::CaptureDevice>();
      r->use_device(capture);
      rt::Array texts;
      for (std::size_t i = 1; i <= rows.size(); ++i) texts.add(Usual(rt::Array{Usual("")}));
      const auto t1 = std::chrono::steady_clock::now();
      r->EXPOSE(Usual(), Usual(), Usual(false), Usual(texts), Usual(rows));
      r->DATEFROM = start;
      r->DATEUPTO = rt::Date::from_ymd(2025, 3, 31);
      r->PRINTBALCOL = balance_column;
      r->DIRECTRUN();
      r->DESTROY(nullptr);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
      if (r->last_run().failed) {
        std::fprintf(stderr, "bench_ledger: the run failed: %s\n", r->last_run().error.c_str());
        return 1;
      }
      lines = 0;
      for (const auto& p : capture->pages()) lines += report::CaptureDevice::lines(p).size();
    }
    worst = std::max(worst, best);
    std::printf("general ledger of every account, %s: %zu printed lines, %.3f s wall (best of 3; should stay under 1 s)\n",
                balance_column ? "with the balance column" : "without it", lines, best);
    bench::figure(std::string("general ledger of 100,000 lines, ") + (balance_column ? "with balances" : "without balances"), best, "s", 1);
  }
  if (!keep) fs::remove_all(root);
  return worst < 1.0 ? 0 : 2;
}
