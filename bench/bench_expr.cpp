// How fast compiled stored text evaluates against a record: an index key of
// the usual kind, a FOR condition, and compiling itself.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON -DQUIM_TESTS=OFF
//   -DQUIM_GUI=OFF cmake --build build-bench --target bench_expr && build-bench/bench/bench_expr
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/runtime/expr.h"
#include "platform/runtime/record.h"

using namespace quim::rt;

namespace {

// A record of fixed values, the way a table cursor hands out its fields.
class BenchRecord final : public RecordSource {
 public:
  BenchRecord() {
    names_ = {Symbol("CODE"), Symbol("NAME"), Symbol("QTY"), Symbol("DT")};
    values_ = {Usual("P00042"), Usual("Paracetamol 500 mg strip      "), Usual::number(125.5, 10, 2),
               Usual(Date::from_ymd(2024, 7, 16))};
  }
  int field_pos(Symbol name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i + 1);
    return 0;
  }
  int field_count() const override { return static_cast<int>(names_.size()); }
  Symbol field_name(int pos) const override { return names_[static_cast<std::size_t>(pos - 1)]; }
  Usual field_get(int pos) override { return values_[static_cast<std::size_t>(pos - 1)]; }
  void field_put(int pos, const Usual& v) override { values_[static_cast<std::size_t>(pos - 1)] = v; }

 private:
  std::vector<Symbol> names_;
  std::vector<Usual> values_;
};

void run_eval(benchmark::State& state, const char* text) {
  BenchRecord rec;
  RecordScope scope(&rec);
  Expression e = Expression::compile(text);
  for (auto _ : state) benchmark::DoNotOptimize(e.eval());
  state.SetItemsProcessed(state.iterations());
}

void BM_KeyUpperNamePlusDtos(benchmark::State& state) { run_eval(state, "UPPER(NAME)+DTOS(DT)"); }
BENCHMARK(BM_KeyUpperNamePlusDtos);

void BM_ForCondition(benchmark::State& state) {
  run_eval(state, "QTY >= 100 .and. Left(CODE, 2) != Chr(128) + Chr(128)");
}
BENCHMARK(BM_ForCondition);

void BM_Arithmetic(benchmark::State& state) { run_eval(state, "(QTY * 3 - 1) / 2 > 10 .and. DT > DT - 1"); }
BENCHMARK(BM_Arithmetic);

void BM_CompileKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Expression::compile("UPPER(NAME)+DTOS(DT)"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompileKey);

}  // namespace

BENCHMARK_MAIN();
