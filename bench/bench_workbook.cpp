// How fast a grid goes into a workbook: 100,000 rows of five columns (a
// code, a name, a quantity, an amount and a date) in an array server,
// exported through the grid's workbook export into a temporary folder. The
// figure that matters is the export's time; it should stay under 3 s.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON -DQUIM_TESTS=OFF -DQUIM_GUI=OFF
//   cmake --build build-bench --target bench_workbook && build-bench/bench/bench_workbook
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "figure.h"

using namespace quim;
using rt::Array;
using rt::Symbol;
using rt::Usual;

int main() {
  char folder[] = "/tmp/quim_bench_xls_XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, std::string(folder) + "/"};

  const int rows = 100000;
  Array data;
  char code[16];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(code, sizeof code, "P%06d", i);
    data.add(Usual(Array{Usual(code), Usual("PRODUCT NUMBER " + std::to_string(i)), Usual(static_cast<long>(i % 97)),
                         Usual::number(10.5 * (i % 13), 12, 2), Usual(rt::Date::from_ymd(2013, 1 + i % 12, 1 + i % 28))}));
  }
  auto server = rt::make_ref<ui::BARRAYSERVER>(
      Array{Usual(Array{"CODE", "C", 7, 0}), Usual(Array{"NAME", "C", 30, 0}), Usual(Array{"QTY", "N", 5, 0}),
            Usual(Array{"AMOUNT", "N", 12, 2}), Usual(Array{"DT", "D", 8, 0})});
  server->USE(data);
  auto owner = rt::make_ref<gui::Window>();
  owner->set_geometry({0, 0}, {800, 600});
  auto grid = rt::make_ref<ui::TBBROWSER>("BROWSER");
  grid->INIT(*owner, {0, 0}, {600, 400});
  grid->USEWITHFS(server, {}, {}, {},
                  Array{Usual(Array{"Code", Symbol("CODE"), 7L}), Usual(Array{"Name", Symbol("NAME"), 30L}),
                        Usual(Array{"Qty", Symbol("QTY"), 5L}), Usual(Array{"Amount", Symbol("AMOUNT"), 12L}),
                        Usual(Array{"Date", Symbol("DT"), 10L})});

  const auto start = std::chrono::steady_clock::now();
  const bool ok = grid->BBEXPORTXL(Usual("bench.xls"), {}, {}, Usual(true));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto size = ok ? std::filesystem::file_size(std::string(folder) + "/bench.xls") : 0;
  std::printf("workbook export: %d rows x 5 columns in %.3f s (%s, %ju bytes)\n", rows, seconds,
              ok ? "written" : "FAILED", static_cast<std::uintmax_t>(size));
  bench::figure("workbook export of " + std::to_string(rows) + " rows", seconds, "s");
  grid->USEWITHFS(nullptr);
  owner->DESTROY();
  std::filesystem::remove_all(folder);
  return ok && seconds < 3.0 ? 0 : 1;
}
