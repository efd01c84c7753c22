// How fast a text-mode report writes its print file: 100,000 lines under
// a column heading, broken into pages of 72 lines with their headings and
// footers, with printer codes, into a file in a temporary folder, on one
// thread. The figure that matters is the run's time; it should stay under 1 s.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON -DQUIM_TESTS=OFF -DQUIM_GUI=OFF
//   cmake --build build-bench --target bench_textreport && build-bench/bench/bench_textreport
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime/settings.h"
#include "report/codes.h"
#include "report/textreport/tbreport.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "figure.h"

using namespace quim;

int main() {
  char folder[] = "/tmp/bench_textreport_XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  rt::settings().default_dir = std::string(folder) + "/";
  ui::register_param_window_classes();
  report::set_printer_code_loader([](std::string_view, std::string_view, bool, bool) {
    report::PrinterCodes c;
    c.DS = "\x1bG";
    c.DS_OFF = "\x1bH";
    c.DS_EXP = "\x1bG\x0e";
    c.DS_EXP_OFF = "\x14\x1bH";
    c.DS_EMPH_UL = "\x1b-1";
    c.D_E_U_OFF = "\x1b-0";
    return c;
  });
  util::BoxRecorder boxes;  // the "Completed...." box of each run
  const long lines = 100000;
  double best = 1e9;
  std::uintmax_t bytes = 0;
  long pages = 0;
  for (int round = 0; round < 5; ++round) {
    auto r = rt::make_ref<report::TBREPORT>();
    r->INIT(nullptr, false, true);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->COADDRESS = "12 MARKET ROAD, PUNE";
    r->REPONAME = "Ledger Listing";
    const std::string file = std::string(folder) + "/LEDGER.PRN";
    const auto t0 = std::chrono::steady_clock::now();
    r->PRINTON(rt::Usual(3L), rt::Usual(file));
    r->HEADLINE = rt::Array{rt::Usual("No.      Date      Particulars                          Amount")};
    r->PRINTHEADING();
    char line[96];
    for (long i = 1; i <= lines; ++i) {
      std::snprintf(line, sizeof line, "%8ld  05/01/2013  ENTRY NUMBER %-24ld %12.2f", i, i, i * 1.25);
      r->QOUT(rt::Usual(std::string(line)));
    }
    pages = r->PAGECOUNT;
    r->PRINTOFF();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
    bytes = std::filesystem::file_size(file);
    r->DESTROY(r->PARAMWINDOW());
  }
  std::printf("text-mode report: %ld lines, %ld pages, %ju bytes written to its print file\n", lines, pages, bytes);
  std::printf("best of 5: %.3f s (%s 1 s)\n", best, best < 1.0 ? "under" : "OVER");
  bench::figure("text report of " + std::to_string(lines) + " lines", best, "s", 1);
  std::filesystem::remove_all(folder);
  return best < 1.0 ? 0 : 2;
}
