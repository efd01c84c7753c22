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

#include "app/globalconst.h"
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
  if (!keep) fs::remove_all(root);
  return p.posting_seconds < 5.0 ? 0 : 2;
}
