// How fast a document's format is ready to print: the default sales-invoice
// format generated and stored in an empty print-format table, then loaded
// and compiled (every statement at the user level) as a document loads it
// before it prints. The load and compile should stay under 20 ms.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_fmtdoc && build-bench/bench/bench_fmtdoc
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "data/dbfcheck.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "report/fmtdoc/registration.h"
#include "report/formats/fmtarray.h"
#include "report/formats/format.h"
#include "report/formats/generators.h"
#include "report/formats/registration.h"
#include "settings/constants.h"
#include "util/formats.h"
#include "util/messages.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;

int main() {
  const fs::path root = fs::temp_directory_path() / ("quim-bench-fmtdoc-" + std::to_string(::getpid()));
  fs::create_directories(root);
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, root.string() + "/");
  util::set_box_handler([](const util::Box& b) {
    std::fprintf(stderr, "box: %s\n", b.text.c_str());
    return false;
  });
  data::inventory::register_inventory_tables();
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  app::register_program_vocabulary();
  report::formats::register_format_store();
  report::fmtdoc::register_format_documents();
  if (!data::check_tables({{"FORMAT", ""}}, false)) {
    std::fprintf(stderr, "bench_fmtdoc: the print-format table could not be made in %s\n", root.c_str());
    return 1;
  }

  long id = 0;
  rt::Array format;
  {
    data::OpenedTable<report::formats::FORMAT> t;
    id = t->APPENDRECORD("SI", "Sales Invoice", "", 0);
    report::formats::FmtArrayScope scope;
    // The invoice kind the program's box asks first: the plain invoice.
    const report::formats::AskKind box = report::formats::set_kind_question(
        [](const report::formats::KindQuestion&) { return std::string("I"); });
    report::formats::CREATESIFMT(rt::Usual(0L));
    report::formats::set_kind_question(box);
    format = scope.array();
  }
  long lines = 0;
  for (const rt::Usual& b : format.items()) lines += static_cast<long>(b.as_array()[2].as_array().size());
  const bool stand_in = lines == 0;
  if (stand_in) {
    // Until the generator writes the invoice: a format of its size, twelve
    // blocks of sixteen statements of the kinds the invoice uses.
    const char* kinds[] = {"ROUT(MNAME, 40, _CENTER, _EXP)", "RROUT(MADDRESS1, 40, _LEFT, _COMPRESS)",
                           "RROUT(STR(FV('SALESTBL', 'INVAMT'), 12, 2), 12, _RIGHT, _EMPH)",
                           "BAROUT(_BAR, 1)", "IIF(OTBR:CHECKOUTOFFMTPAGE(4), OTBR:SKIPLINES(2), NIL)",
                           "ROUTUNDERLINE(PAGEWIDTH(), .F.)", "RROUT(DTOC(DATE()), 10, 'RIGHT')",
                           "CARGO1 := IIF(EMPTY(CARGO1), 0, CARGO1) + 1"};
    for (int b = 1; b <= 12; ++b) {
      rt::Array block;
      for (int l = 1; l <= 16; ++l) block.add(rt::Usual(rt::Array{rt::Usual(l * 10L), rt::Usual(std::string("{|| ") + kinds[(b + l) % 8] + "}")}));
      format.add(rt::Usual(rt::Array{rt::Usual("BLOCK" + std::to_string(b)), rt::Usual(block)}));
      lines += 16;
    }
  }
  if (!report::formats::UPDATEFORMAT("SI", id, format)) {
    std::fprintf(stderr, "bench_fmtdoc: the sales invoice format was not stored\n");
    return 1;
  }

  const int runs = 20;
  double best = 1e9;
  std::size_t blocks = 0;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const rt::Array loaded = util::LOADONEFORMAT(rt::Usual("SI"), id);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    blocks = loaded.size();
  }
  std::printf("sales invoice format: %ld generated lines in %zu blocks; loading and compiling it: %.2f ms "
              "(best of %d; should stay under 20 ms)\n",
              lines, blocks, best, runs);
  bench::figure("sales-invoice format loaded and compiled (document)", best, "ms", 20);
  if (stand_in) std::printf("(the sales invoice generator wrote no lines yet: timed on a stand-in of its size)\n");
  fs::remove_all(root);
  return 0;
}
