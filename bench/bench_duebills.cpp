// How long the bill-wise outstanding report takes: a company of 200
// parties in the sundry debtors with 100,000 ledger lines in its year
// (25,000 bills and 25,000 receipts, each against the cash) and 50,000
// bill links, each receipt settling parts of two bills. Times the total
// outstanding of the schedule as on a day in the year, so that the
// settlements are counted as on that day, and prints it beside the time it
// should stay within (0.5 s).
//
//   cmake -S . -B build -G Ninja -DQUIM_BENCH=ON
//   cmake --build build --target bench_duebills && build/bench/bench_duebills
//
// An optional argument names the folder to write the company into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "accounting/receivables/duebills.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/fieldspecs.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "report/device.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using rt::Usual;

namespace {

constexpr long kBills = 25000;
constexpr long kParties = 200;

data::OpenedTable<data::DBFSERVER> alone(const char* name) {
  data::OpenAs how;
  how.access = data::Access::Exclusive;
  how.order = Usual(0L);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(name), data::unopened()), how);
}

std::string numbered(const char* lead, long n, int width) {
  std::string s = std::to_string(n);
  return lead + std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, '0') + s;
}

bool write_company(const fs::path& folder, rt::Date start) {
  fs::create_directories(folder);
  rt::SettingGuard<std::string> here(&rt::RunSettings::default_dir, folder.string() + "/");
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "SCHEDULE", "VNTYPE", "GRLEDGER", "GLPART", "LINK", "ACADDRES"})
    list.push_back({n, ""});
  if (!data::check_tables(list, false)) return false;
  {
    auto s = alone("SCHEDULE");
    s->APPEND();
    s->FIELDPUT(Usual("SCISNO"), Usual(3L));
    s->FIELDPUT(Usual("SCNAME"), Usual("SUNDRY DEBTORS"));
    s->FIELDPUT(Usual("SCCODE"), Usual("B"));
  }
  auto accounts = alone("ACCOUNT");
  auto add = [&](const std::string& code, long schedule) {
    accounts->APPEND();
    accounts->FIELDPUT(Usual("ACISNO"), Usual(code));
    accounts->FIELDPUT(Usual("ACNAME"), Usual("ACCOUNT " + code));
    accounts->FIELDPUT(Usual("ACPNAME"), Usual("Account " + code));
    accounts->FIELDPUT(Usual("ACSCISNO"), Usual(schedule));
  };
  add("CASH", 2);
  for (long a = 0; a < kParties; ++a) add(numbered("P", a, 5), 3);
  auto ledger = alone("GRLEDGER");
  auto links = alone("LINK");
  auto line = [&](const char* series, const std::string& no, int item, rt::Date date, const std::string& account,
                  double amount, double own, double settled) {
    ledger->APPEND();
    ledger->FIELDPUT(Usual("GLVTSERIES"), Usual(series));
    ledger->FIELDPUT(Usual("GLVHNO"), Usual(no));
    ledger->FIELDPUT(Usual("GLISNO"), Usual(numbered("", item, 2)));
    ledger->FIELDPUT(Usual("GLDATE"), Usual(date));
    ledger->FIELDPUT(Usual("GLACISNO"), Usual(account));
    ledger->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
    ledger->FIELDPUT(Usual("GLLINK"), Usual(own));
    ledger->FIELDPUT(Usual("GLLINKED"), Usual(settled));
  };
  auto link = [&](const std::string& receipt, const std::string& bill, double amount) {
    links->APPEND();
    links->FIELDPUT(Usual("LINKGLSR"), Usual("RC "));
    links->FIELDPUT(Usual("LINKGLVN"), Usual(receipt));
    links->FIELDPUT(Usual("LINKGLIS"), Usual("01"));
    links->FIELDPUT(Usual("LINKEDGLSR"), Usual("JV "));
    links->FIELDPUT(Usual("LINKEDGLVN"), Usual(bill));
    links->FIELDPUT(Usual("LINKEDGLIS"), Usual("01"));
    links->FIELDPUT(Usual("LINKAMOUNT"), Usual(amount));
  };
  auto bill_amount = [](long v) { return 1000.0 + static_cast<double>(v % 977); };
  for (long v = 1; v <= kBills; ++v) {
    const rt::Date date = start + static_cast<int>((v - 1) * 365 / kBills);
    const std::string party = numbered("P", v % kParties, 5);
    const std::string no = numbered("", v, 6);
    // The bill: settled by half by its own receipt, by a quarter by the next party's one.
    const double half = bill_amount(v) / 2, quarter = v + kParties <= kBills ? bill_amount(v) / 4 : 0;
    line("JV ", no, 1, date, party, -bill_amount(v), 0, half + quarter);
    line("JV ", no, 2, date, "CASH", bill_amount(v), 0, 0);
    // The receipt a few days on: half of this bill, a quarter of the
    // party's bill before.
    const double earlier = v > kParties ? bill_amount(v - kParties) / 4 : 0;
    line("RC ", no, 1, date + 7, party, half + earlier, -(half + earlier), 0);
    line("RC ", no, 2, date + 7, "CASH", -(half + earlier), 0, 0);
    link(no, no, -half);
    if (v > kParties) link(no, numbered("", v - kParties, 6), -earlier);
  }
  return true;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep = argc > 1;
  const fs::path root =
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-duebills-" + std::to_string(::getpid()));
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  const rt::Date start = rt::Date::from_ymd(2024, 4, 1), end = rt::Date::from_ymd(2025, 3, 31);
  const auto t0 = std::chrono::steady_clock::now();
  if (!write_company(root, start)) {
    std::fprintf(stderr, "bench_duebills: the tables could not be made in %s\n", root.c_str());
    return 1;
  }
  std::printf("a company of %ld parties, %ld ledger lines and %ld links written in %.1f s\n", kParties, kBills * 4,
              kBills * 2 - kParties, seconds_since(t0));
  std::map<std::string, Usual> settings = {{"EPSILON", Usual(0.01)},  {"STARTFY", Usual(start)},
                                           {"ENDFY", Usual(end)},     {"CURRENTDATE", Usual(end)},
                                           {"WITHCODES", Usual(false)}, {"PRINTERCOL", Usual(80L)},
                                           {"PRINTMODE", Usual("D")}, {"PRINTERTYPE", Usual("D")}};
  data::set_constant_reader([&](rt::Symbol f) {
    const auto it = settings.find(std::string(f.name()));
    return it == settings.end() ? Usual() : it->second;
  });
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, root.string() + "/");

  double best = 1e9;
  std::size_t lines = 0;
  for (int round = 0; round < 3; ++round) {
    auto r = rt::make_ref<accounting::receivables::DUEBILLS>();
    r->INIT(nullptr, false, true, false);
    r->LREADPARAM = false;
    r->PRINTOPT = report::kScreen;
    auto capture = std::make_shared<report::CaptureDevice>();
    r->use_device(capture);
    const auto t1 = std::chrono::steady_clock::now();
    r->FRDATE = start;
    r->LDATE = end;
    r->FDATE = rt::Date::from_ymd(2024, 12, 31);
    r->MSCISNO = 3;
    r->MSCNAME = "SUNDRY DEBTORS";
    r->CSERIES = "JV/RC/";
    r->ASERIES = rt::Array{Usual(rt::Array{Usual("JV "), Usual(true), Usual(30L), Usual("Journal")}),
                           Usual(rt::Array{Usual("RC "), Usual(true), Usual(0L), Usual("Receipt")})};
    if (!r->OPENDB()) return 1;
    r->DIRECTRUN();
    r->DESTROY(nullptr);
    best = std::min(best, seconds_since(t1));
    if (r->last_run().failed) {
      std::fprintf(stderr, "bench_duebills: the run failed: %s\n", r->last_run().error.c_str());
      return 1;
    }
    lines = 0;
    for (const auto& p : capture->pages()) lines += report::CaptureDevice::lines(p).size();
  }
  std::printf("total outstanding of the schedule as on a day in the year: %zu printed lines, %.3f s wall (best of 3; "
              "should stay under 0.5 s)\n",
              lines, best);
  bench::figure("due bills: total outstanding of a schedule", best, "s", 0.5);
  if (!keep) fs::remove_all(root);
  return best >= 0.5 ? 2 : 0;
}
