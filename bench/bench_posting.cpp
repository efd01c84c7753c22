// How long posting the sample year takes for a large stockist: the sample
// company written at scale 10 (some 30,000 invoices, 6,000 cash memos and
// their purchases) without its ledger, then the year posted: every sales
// invoice and purchase invoice through its posting function and the cash
// memos one voucher a day. The figure is printed beside the time it should
// stay within; the receipts, payments, links and journals the sample adds
// after the documents are timed apart.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_posting && build-bench/bench/bench_posting
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
// The folder must not hold a company yet.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounting/engine/journal.h"
#include "accounting/ledgerpost.h"
#include "app/globalconst.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"

namespace fs = std::filesystem;
using namespace quim;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1])
           : fs::temp_directory_path() / ("quim-bench-posting-" + std::to_string(::getpid()));
  const int scale = 10;
  sample::Options o;
  o.scale = scale;
  o.global_constants = app::globals_for_folder;
  o.post = false;
  const auto t0 = std::chrono::steady_clock::now();
  const sample::Summary s = sample::write_sample(root.string(), o);
  if (!s.ok) {
    std::fprintf(stderr, "bench_posting: %s\n", s.error.c_str());
    return 1;
  }
  std::printf("sample company at scale %d written in %.1f s: %ld invoices, %ld cash memos, %ld purchases\n",
              scale, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), s.invoices,
              s.cash_memos, s.purchases);

  const auto t1 = std::chrono::steady_clock::now();
  const sample::Summary p = sample::post_sample_year(root.string(), o);
  const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  if (!p.ok) {
    std::fprintf(stderr, "bench_posting: %s\n", p.error.c_str());
    return 1;
  }
  std::printf("posting the year's documents: %.2f s wall (should stay under 5 s)\n", p.posting_seconds);
  std::printf(
      "the whole ledger (with opening bills, %ld receipts, %ld payments, %ld links, journals): %.2f s; "
      "%ld vouchers\n",
      p.receipts, p.payments, p.links, all, p.vouchers);

  // One voucher posting as a window makes it: with the journal (each entry
  // synced before its change, the tables synced at the end), with the
  // journal but no syncs, and without the journal.
  {
    rt::SettingGuard<std::string> company(&rt::RunSettings::default_dir,
                                          (root / sample::kSampleAlias).string() + "/");
    namespace jt = accounting::engine::testing;
    long next = 900000;
    auto per_voucher = [&](const char* what) {
      constexpr int kVouchers = 50;
      const auto from = std::chrono::steady_clock::now();
      for (int i = 0; i < kVouchers; ++i) {
        accounting::Voucher v;
        v.series = "JV";
        v.number = std::to_string(++next);
        v.date = rt::Date::from_ymd(2025, 6, 1);
        v.accounts = {"BANK", "FREIGHT", "DISCOUN"};
        v.amounts = {-150, 100, 50};
        v.narration = "Bench";
        if (accounting::Posted p = accounting::LEDGERPOST(v); !p) {
          std::fprintf(stderr, "bench_posting: %s\n", p.reason.c_str());
          return;
        }
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
      std::printf("one voucher of three lines %s: %.2f ms\n", what, ms / kVouchers);
    };
    per_voucher("with the journal");
    jt::set_journal_sync(false);
    per_voucher("with the journal, no syncs");
    jt::set_journal_sync(true);
    jt::set_journaling(false);
    per_voucher("without the journal");
    jt::set_journaling(true);
  }
  if (!keep) fs::remove_all(root);
  return p.posting_seconds < 5.0 ? 0 : 2;
}
