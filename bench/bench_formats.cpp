// How long the default print formats take: every document type and kind
// generated and stored into an empty print-format table (CREATEFMT on a new
// master row each), then the default sales-invoice format loaded from the
// table and compiled as a document does before it prints. Each figure is
// printed beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_formats && build-bench/bench/bench_formats
//
// An optional argument names the folder to write the table into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "data/dbfcheck.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "report/fmtdoc/registration.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "util/formats.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using rt::Usual;

namespace {

double millis_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

long count_statements(const rt::Array& fmt) {
  long n = 0;
  for (std::size_t b = 1; b <= fmt.size(); ++b) n += static_cast<long>(fmt[b].as_array()[2].as_array().size());
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-formats-" + std::to_string(::getpid()));
  fs::create_directories(root);
  int status = 0;
  {
    rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, root.string() + "/");
    app::register_program_vocabulary();
    report::formats::register_format_store();
    report::fmtdoc::register_format_documents();
    if (!data::check_tables({{"FORMAT", ""}}, false)) {
      std::fprintf(stderr, "bench_formats: the print-format table could not be made in %s\n", root.c_str());
      return 1;
    }
    // Every type with each of its kinds, as the kind question answers.
    const std::vector<std::pair<const char*, const char*>> formats = {
        {"SI", "C"}, {"SI", "S"}, {"SI", "O"}, {"PK", ""}, {"PI", "P"}, {"PI", "I"}, {"OF", ""}, {"SH", ""},
        {"PR", ""},  {"SR", "o"}, {"SR", "m"}, {"RC", ""}, {"VS", ""},  {"RL", ""},  {"CH", ""}, {"LC", ""}};
    std::string answer;
    report::formats::set_kind_question([&answer](const report::formats::KindQuestion&) { return answer; });
    // The VAT summary's twelve rows {variable, particulars}, as its report hands them over.
    rt::Array vat_rows;
    for (int i = 1; i <= 12; ++i)
      vat_rows.add(Usual(rt::Array{Usual((i < 10 ? "SIpost0" : "SIpost") + std::to_string(i)),
                                   Usual("Row " + std::to_string(i))}));
    long sales_invoice = 0;
    const auto t0 = std::chrono::steady_clock::now();
    {
      data::OpenedTable<report::formats::FORMAT> t;
      for (const auto& [type, kind] : formats) {
        answer = kind;
        const long id = t->APPENDRECORD(type, std::string(type) + kind, "", 0);
        if (std::string(type) == "SI" && std::string(kind) == "S") sales_invoice = id;
        t->CREATEFMT(std::string(type) == "VS" ? Usual(vat_rows) : Usual());
      }
    }
    const double store_ms = millis_since(t0);
    long rows = 0;
    {
      data::OpenedTable<report::formats::FORMAT> t;
      rows = static_cast<long>(t->LASTREC());
    }
    std::printf("bench_formats: %zu default formats generated and stored (%ld rows) in %.1f ms (limit 500 ms)\n",
                formats.size(), rows, store_ms);
    bench::figure("default formats generated and stored", store_ms, "ms", 500);

    const auto t1 = std::chrono::steady_clock::now();
    const rt::Array compiled = util::LOADONEFORMAT(Usual("SI"), sales_invoice, nullptr, true);
    const double load_ms = millis_since(t1);
    std::printf("bench_formats: the default sales-invoice format loaded and compiled (%ld statements) in %.2f ms "
                "(limit 20 ms)\n",
                count_statements(compiled), load_ms);
    bench::figure("sales-invoice format loaded and compiled", load_ms, "ms", 20);
    report::formats::set_kind_question({});
    if (store_ms > 500 || load_ms > 20) status = 2;
  }
  if (!keep) fs::remove_all(root);
  return status;
}
