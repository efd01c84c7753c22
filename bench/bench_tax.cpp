// How fast the tax engine values an invoice: 100 sales lines over six tax
// types (discounts of both kinds, free goods, abatement, MRP and promotion
// types), the totals with a header discount, and the same invoice in line
// mode. The figure that matters is invoices a second on one thread.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON -DQUIM_TESTS=OFF
//   -DQUIM_GUI=OFF cmake --build build-bench --target bench_tax && build-bench/bench/bench_tax
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "inventory/taxengine.h"

using namespace quim;
using namespace quim::inventory;

namespace {

TaxTypeSource tax_types() {
  TaxTypeSource src;
  auto add = [&](const char* code, double rate, auto&& set) {
    TaxTypeSource::Row r;
    r.TXFLAG = "S";
    r.rules.TAXCD = code;
    r.rules.TAXRT = rate;
    r.rules.RSTRT = rate;
    set(r.rules);
    src.rows.push_back(r);
  };
  add("S0", 0, [](TaxTypeRules&) {});
  add("S5", 5, [](TaxTypeRules& r) { r.TXFQTYFLAG = true; });
  add("S12", 12.5, [](TaxTypeRules& r) {
    r.ABTFLAG = "B";
    r.ABTRT = 4;
    r.SCRT = 10;
    r.SCAC = "SURCH";
  });
  add("V4", 4, [](TaxTypeRules& r) { r.TXBEFOREDS = true; });
  add("M13", 13.5, [](TaxTypeRules& r) {
    r.TXMRPFLAG = true;
    r.TXABATERT = 35;
    r.TXLTEFLAG = true;
  });
  add("P5", 5, [](TaxTypeRules& r) { r.TXPROMORT = 8; });
  return src;
}

std::vector<std::pair<std::string, SalesLine>> invoice() {
  static const char* codes[] = {"S0", "S5", "S12", "V4", "M13", "P5"};
  std::vector<std::pair<std::string, SalesLine>> lines;
  for (int i = 0; i < 100; ++i) {
    SalesLine l;
    l.qty = 1 + i % 17;
    l.free = (i % 5 == 0) ? 1.05 : 0;
    l.rate = 3.37 + i * 1.13;
    l.disc = (i % 3) * 2.5;
    l.disc_type = i % 7 == 0 ? "R" : "%";
    l.sch = i % 4 == 0 ? 1.5 : 0;
    l.lot = i % 9 == 0 ? 0.75 : 0;
    l.mrp = l.rate * 1.4;
    lines.emplace_back(codes[i % 6], l);
  }
  return lines;
}

void BM_InvoiceItemMode(benchmark::State& state) {
  SITAXSYSTEM s(tax_types());
  const auto lines = invoice();
  double tax = 0;
  for (auto _ : state) {
    s.INITWITHZERO();
    for (const auto& [code, l] : lines) s.SCALCITVALUE(nullptr, nullptr, code, l);
    tax = s.SCALCTAXANDHDDISC(2.5).tax;
    benchmark::DoNotOptimize(tax);
  }
  state.counters["invoices/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InvoiceItemMode);

void BM_InvoiceLineMode(benchmark::State& state) {
  SITAXSYSTEM s(tax_types());
  const auto lines = invoice();
  for (auto _ : state) {
    s.INITWITHZERO();
    SalesLineTotals t;
    for (const auto& [code, l] : lines) s.SCALCITVALUE(nullptr, nullptr, code, l, 2.5, t);
    benchmark::DoNotOptimize(t.tax);
  }
  state.counters["invoices/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InvoiceLineMode);

}  // namespace

BENCHMARK_MAIN();
