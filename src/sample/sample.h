// The sample company: a complete program folder written through the table
// classes, for the demonstration, the tests and the benchmarks.
//
//   FOLDER/COMPANY.DBF, COMPANY.CDX    the company list, one company
//   FOLDER/KPD25/                      its data folder: settings (the
//                                      parameter table, the constants and
//                                      message files), masters, a year of
//                                      documents and their stock lines,
//                                      and the year posted into the ledger
//                                      (see ledger.h)
//
// Every value comes from a pseudo-random generator of our own with a fixed
// seed, so one scale and seed give the same files on every machine and day:
// the tables' headers say they were last written on the year's last day.
//
// Promises:
//  - A folder that already holds a company list, or the sample company's
//    data folder, is left untouched and the answer says why.
//  - The company list is written last: a run that fails leaves no company
//    list, and the data folder it made is removed, so nothing half-written
//    looks like a complete company.
//  - Run-wide state the writer borrows (default folder, program folder,
//    settings objects, box handler) is given back however it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/object.h"

namespace quim::sample {

// The largest scale: its codes and numbers still fit their fields (product
// codes of five digits, invoice numbers of six).
inline constexpr int kMaxScale = 100;

// Makes the program's own global constants object for a program folder,
// its identity naming that folder (where the company list is kept). The
// settings files the writer stores hold its defaults, so the writer needs
// one; the program (or a test linking the start-up layer) gives it.
using GlobalConstantsMaker = std::function<rt::Ref<rt::Object>(const std::string& program_folder)>;

struct Options {
  int scale = 1;  // 1 to kMaxScale: scale 1 is a small stockist
  std::uint64_t seed = 0x51a7e5c0ffeeULL;
  GlobalConstantsMaker global_constants;  // required
  bool post = true;  // post the year into the ledger
};

// What was written, for the report on the terminal and for tests.
struct Summary {
  bool ok = false;
  std::string error;  // what failed and where, when !ok
  long products = 0, batches = 0, customers = 0, suppliers = 0, salesmen = 0;
  long invoices = 0, cash_memos = 0, purchases = 0, credit_notes = 0, debit_notes = 0, stock_lines = 0;
  long vouchers = 0, receipts = 0, payments = 0, links = 0;  // the ledger
  double posting_seconds = 0;  // posting the invoices, purchases and cash memos
};

// The sample company's alias and data folder name.
inline constexpr const char* kSampleAlias = "KPD25";
inline constexpr const char* kSampleName = "Kavyadhara Pharma Distributors";

// Writes the program folder `folder` (created when missing).
Summary write_sample(const std::string& folder, const Options& options = {});

// Posts the year of a sample company written without posting (Options::post
// false): the benchmarks time it. Posting a folder twice doubles its
// receipts; it is meant for a fresh one.
Summary post_sample_year(const std::string& folder, const Options& options = {});

// The generator: splitmix64, the same sequence everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A whole number from lo to hi, both included.
  long between(long lo, long hi);
  // True with the chance p (0 to 1).
  bool chance(double p);
  template <class C>
  const typename C::value_type& pick(const C& c) {
    return c[static_cast<std::size_t>(between(0, static_cast<long>(c.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace quim::sample
