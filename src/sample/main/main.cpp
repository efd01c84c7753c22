// quim-sample FOLDER [--scale N]: writes a program folder with the sample
// company (see sample/sample.h).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/globalconst.h"
#include "sample/sample.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: quim-sample FOLDER [--scale N]   (N from 1 to %d; 1 is a small stockist)\n",
               quim::sample::kMaxScale);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  quim::sample::Options options;
  options.global_constants = quim::app::globals_for_folder;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--scale" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || n < 1 || n > quim::sample::kMaxScale) return usage();
      options.scale = static_cast<int>(n);
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (folder.empty()) {
      folder = a;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();
  const quim::sample::Summary s = quim::sample::write_sample(folder, options);
  if (!s.ok) {
    std::fprintf(stderr, "quim-sample: %s\n", s.error.c_str());
    return 1;
  }
  std::printf(
      "quim-sample: %s written in %s: %ld products in %ld batches, %ld customers, %ld suppliers, "
      "%ld salesmen; %ld invoices, %ld cash memos, %ld purchases, %ld credit and %ld debit notes, "
      "%ld stock lines; %ld vouchers posted, %ld receipts and %ld payments linked to %ld bills\n",
      quim::sample::kSampleName, folder.c_str(), s.products, s.batches, s.customers, s.suppliers, s.salesmen,
      s.invoices, s.cash_memos, s.purchases, s.credit_notes, s.debit_notes, s.stock_lines, s.vouchers, s.receipts,
      s.payments, s.links);
  return 0;
}
