// How long dating the stock of every batch takes for a large stockist: the
// sample company written at scale 10, then each batch with stock dated over
// its receipts and valued, as the stock-ageing report asks (the purchase
// and transfer-in headers, every receipt kind). The figure is printed
// beside the time it should stay within.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_batches && build-bench/bench/bench_batches
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "accounting/purchaseline.h"
#include "app/globalconst.h"
#include "data/inventory/registry.h"
#include "data/inventory/stock/batch.h"
#include "data/opened_table.h"
#include "inventory/batches/stockdating.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using rt::Usual;

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1])
           : fs::temp_directory_path() / ("quim-bench-batches-" + std::to_string(::getpid()));
  const int scale = 10;
  const std::string data_folder = (root / sample::kSampleAlias).string() + "/";
  if (!fs::exists(data_folder + "BATCH.DBF")) {
    sample::Options o;
    o.scale = scale;
    o.global_constants = app::globals_for_folder;
    o.post = false;  // the dating reads the stock rows only
    const sample::Summary s = sample::write_sample(root.string(), o);
    if (!s.ok) {
      std::fprintf(stderr, "bench_batches: %s\n", s.error.c_str());
      return 1;
    }
  }
  rt::SettingGuard<std::string> dir(&rt::RunSettings::default_dir, data_folder);
  data::inventory::register_inventory_tables();
  accounting::register_purchase_line_functions();
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());

  auto open = [](const char* name, const char* order) {
    data::InitArgs a;
    a.order = Usual(order);
    return data::create_table(rt::Symbol(name), a);
  };
  rt::Ref<data::DBFSERVER> batches = open("BATCH", "BH_PB"), stock = open("STOCK", "ST_NO"),
                           products = open("PRODUCT", "PD_CD"), taxes = open("TAXTYPE", "TX_NO"),
                           methods = open("PURMAS", "PM_NM"), groups = open("GROUP", "GP_CD"),
                           purchases = open("PIHDR", "PI_NO"), transfers = open("TIHDR", "TI_NO");
  for (auto* t : {batches.get(), stock.get(), products.get(), taxes.get()})
    if (!t || !t->USED()) {
      std::fprintf(stderr, "bench_batches: a table of %s could not be opened\n", data_folder.c_str());
      return 1;
    }
  auto* batch = dynamic_cast<data::inventory::BATCH*>(batches.get());
  inventory::batches::StockDatingTables t{stock.get(),  products.get(),  taxes.get(),    methods.get(),
                                          groups.get(), purchases.get(), transfers.get()};
  inventory::batches::StockDatingRequest r;
  r.letters = "PpIRUomscakTtuj";

  long dated = 0, parts = 0;
  double value = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP()) {
    r.quantity = batches->FIELDGET(Usual("BHCURQTY")).as_double();
    if (r.quantity == 0) continue;
    products->SEEK(batches->FIELDGET(Usual("BHPDCODE")));
    if (groups && groups->USED()) groups->SEEK(products->FIELDGET(Usual("PDGPCODE")));
    const rt::Array rows = inventory::batches::GETSTOCKDT(*batch, t, r);
    for (std::size_t i = 1; i <= rows.size(); ++i) value += rows[i].as_array()[5].as_double();
    parts += static_cast<long>(rows.size());
    ++dated;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "stock dating of %ld batches at scale %d (%ld parts, value %.2f): %.3f s (should stay under 1 s)\n",
      dated, scale, parts, value, seconds);
      bench::figure("stock dating of every batch at scale " + std::to_string(scale), seconds, "s", 1);
  batches = stock = products = taxes = methods = groups = purchases = transfers = nullptr;
  if (!keep) fs::remove_all(root);
  return seconds < 1.0 ? 0 : 2;
}
