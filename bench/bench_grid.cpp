// How fast the grid window takes a large report: 100,000 detail rows under
// group headings collected for the grid, then the grid window opened over
// them and its DBF export written. The figures that matter are the window's
// opening (under 1 s) and the DBF export (under 1 s).
//
//   cmake -S . -B build -G Ninja -DQUIM_BENCH=ON && cmake --build build --target bench_grid && build/bench/bench_grid
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "report/gridexport.h"
#include "report/gridwindow.h"
#include "report/report.h"
#include "util/messages.h"
#include "figure.h"

using namespace quim;

namespace {

class BenchGridReport final : public report::TBWINREPORT {
 public:
  bool DEFINECOLUMNS() override {
    code_ = ADDCOLUMN(rt::Symbol("CODE"), "Code", rt::make_ref<data::CHARACTERFS>(6));
    name_ = ADDCOLUMN(rt::Symbol("NAME"), "Product", rt::make_ref<data::CHARACTERFS>(24));
    report::TBREPORTCOL::Options tot;
    tot.totals = true;
    tot.alignment = 2;
    qty_ = ADDCOLUMN(rt::Symbol("QTY"), "Qty", rt::make_ref<data::NUMERICFS>(9), tot);
    value_ = ADDAMTCOLUMN(rt::Symbol("VALUE"), "Value", rt::make_ref<data::NUMERICFS>(14, 2), tot);
    return true;
  }
  bool START() override {
    REPONAME = "Stock Valuation";
    std::string code = "P00000";
    for (int g = 0; g < 100; ++g) {
      QOUTROW(rt::Usual("GROUP " + std::to_string(g + 1)));
      for (int p = 0; p < 1000; ++p) {
        const int n = g * 1000 + p;
        std::snprintf(code.data(), code.size() + 1, "P%05d", n % 100000);
        code_->VALUE(rt::Usual(code));
        name_->VALUE(rt::Usual("PRODUCT NUMBER " + std::to_string(n)));
        qty_->VALUE(rt::Usual(static_cast<double>(n % 97)));
        value_->VALUE(rt::Usual((n % 97) * 10.5));
        QOUTCOLS(rt::Symbol("DATA"));
      }
    }
    PRINTOFF();
    return true;
  }

 private:
  rt::Ref<report::TBREPORTCOL> code_, name_, qty_, value_;
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  util::BoxRecorder boxes;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_grid";
  std::filesystem::create_directories(folder);
  report::register_grid_window();

  auto r = rt::make_ref<BenchGridReport>();
  r->INIT(nullptr, false, true, false);
  r->PRINTOPT = report::kExport;
  auto t0 = std::chrono::steady_clock::now();
  r->DIRECTRUN();
  const double collected = seconds_since(t0);
  const long rows = r->GRIDDATALIST->COUNT();
  if (auto* first = r->grid_window()) static_cast<report::GRIDWINDOW*>(first)->DESTROY();

  double open = 1e9, dbf = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto g = rt::make_ref<report::GRIDWINDOW>();
    t0 = std::chrono::steady_clock::now();
    gui::Window::construct(*g, {});
    g->POSTINIT(*r);
    g->SHOW(true);
    open = std::min(open, seconds_since(t0));
    const std::string file = (folder / "GRID.DBF").string();
    t0 = std::chrono::steady_clock::now();
    const report::DbfExportOutcome done = report::export_grid_to_dbf(*g, file);
    dbf = std::min(dbf, seconds_since(t0));
    if (!done.written) {
      std::fprintf(stderr, "the DBF export failed: %s\n", done.error.c_str());
      return 1;
    }
    g->DESTROY();
  }
  std::filesystem::remove_all(folder);
  std::printf("grid: %ld rows collected in %.3f s\n", rows, collected);
  std::printf("grid window opened over them: %.3f s (best of 3)%s\n", open, open < 1 ? "" : "  -- over the 1 s budget");
  bench::figure("grid window over the rows", open, "s", 1);
  std::printf("DBF export: %.3f s (best of 3)%s\n", dbf, dbf < 1 ? "" : "  -- over the 1 s budget");
  bench::figure("grid DBF export", dbf, "s", 1);
  return open < 1 && dbf < 1 ? 0 : 1;
}
