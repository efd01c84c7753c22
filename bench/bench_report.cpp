// How fast a text report is written: 10,000 detail rows in three levels of
// groups (division, group, product), each level totalled, five columns,
// into the capture device, on one thread. The figure that matters is the
// run's time; it should stay under 0.2 s.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON -DQUIM_TESTS=OFF -DQUIM_GUI=OFF
//   cmake --build build-bench --target bench_report && build-bench/bench/bench_report
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "data/fieldspecs.h"
#include "report/device.h"
#include "report/report.h"
#include "figure.h"

using namespace quim;

namespace {

class BenchReport final : public report::TBWINREPORT {
 public:
  bool DEFINECOLUMNS() override {
    report::TBREPORTCOL::Options bar;
    bar.draw_bar = true;
    code_ = ADDCOLUMN(rt::Symbol("CODE"), "Code", rt::make_ref<data::CHARACTERFS>(6), bar);
    name_ = ADDCOLUMN(rt::Symbol("NAME"), "Product", rt::make_ref<data::CHARACTERFS>(24), bar);
    report::TBREPORTCOL::Options tot = bar;
    tot.totals = true;
    tot.alignment = 2;
    qty_ = ADDCOLUMN(rt::Symbol("QTY"), "Qty", rt::make_ref<data::NUMERICFS>(9), tot);
    rate_ = ADDCOLUMN(rt::Symbol("RATE"), "Rate", rt::make_ref<data::NUMERICFS>(10, 2), bar);
    value_ = ADDAMTCOLUMN(rt::Symbol("VALUE"), "Value", rt::make_ref<data::NUMERICFS>(14, 2), tot);
    name_->FOOTER = rt::Usual("Total");
    return true;
  }
  bool START() override {
    REPONAME = "Stock Valuation";
    PRINTHEADING();
    const int divisions = 4, groups = 25, products = 100;  // 10,000 rows
    std::string code = "P00000";
    for (int d = 0; d < divisions; ++d) {
      QOUTROW(rt::Usual("DIVISION " + std::to_string(d + 1)));
      for (int g = 0; g < groups; ++g) {
        QOUTROW(rt::Usual("  GROUP " + std::to_string(g + 1)));
        for (int p = 0; p < products; ++p) {
          const int n = (d * groups + g) * products + p;
          std::snprintf(code.data(), code.size() + 1, "P%05d", n);
          code_->VALUE(rt::Usual(code));
          name_->VALUE(rt::Usual("PRODUCT NUMBER " + std::to_string(n)));
          const double qty = n % 97, rate = 10.5 + n % 13;
          qty_->VALUE(rt::Usual(qty));
          rate_->VALUE(rt::Usual(rate));
          value_->VALUE(rt::Usual(qty * rate));
          QOUTCOLS(rt::Symbol("DATA"));
          ++rows;
        }
        PRINTTOTALS(1, true, {}, rt::Usual(rt::Symbol("NONE")));
      }
      PRINTTOTALS(2, true, {}, rt::Usual(rt::Symbol("NONE")));
    }
    PRINTTOTALS(3, true, {}, rt::Usual(rt::Symbol("NONE")));
    PRINTOFF();
    return true;
  }
  long rows = 0;

 private:
  rt::Ref<report::TBREPORTCOL> code_, name_, qty_, rate_, value_;
};

}  // namespace

int main() {
  double best = 1e9;
  std::size_t pages = 0, bytes = 0;
  long rows = 0;
  for (int round = 0; round < 5; ++round) {
    auto r = rt::make_ref<BenchReport>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kPrinter;
    auto capture = std::make_shared<report::CaptureDevice>();
    r->use_device(capture);
    // The printer is the station's first queue; nothing is printed.
    report::printer_services().queues = [] { return report::PrinterQueues{{"BENCH"}, "BENCH"}; };
    const auto t0 = std::chrono::steady_clock::now();
    r->DIRECTRUN();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
    pages = capture->pages().size();
    bytes = capture->bytes().size();
    rows = r->rows;
    if (r->last_run().failed) {
      std::fprintf(stderr, "the run failed: %s\n", r->last_run().error.c_str());
      return 1;
    }
  }
  std::printf("report: %ld rows, 3 levels of totals, %zu pages, %zu bytes to the capture device: %.3f s (best of 5)%s\n",
              rows, pages, bytes, best, best < 0.2 ? "" : "  -- over the 0.2 s budget");
  bench::figure("report of " + std::to_string(rows) + " rows", best, "s", 0.015);
  return best < 0.2 ? 0 : 1;
}
