// How long the final statements take: a company of 201 accounts with
// 100,000 ledger lines in its year and a last year's company of the same
// size in a folder of its own. Times a balance sheet with the comparison
// against last year (both years' balances recomputed, both statements
// built) and a detailed trial balance with its balances recomputed, each
// printed beside the time it should stay within (1 s and 0.3 s).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIM_BENCH=ON
//   cmake --build build-bench --target bench_statement && build-bench/bench/bench_statement
//
// An optional argument names the folder to write the companies into (kept;
// default: a new folder under the temporary folder, removed at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "accounting/finals/statement.h"
#include "accounting/trialbal/trialbalance.h"
#include "bench_books.h"
#include "data/accounting/registry.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/fieldspecs.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "report/device.h"
#include "util/tablestate.h"
#include "figure.h"

namespace fs = std::filesystem;
using namespace quim;
using bench::alone;
using bench::append_journal_lines;
using bench::numbered;
using rt::Usual;

namespace {

constexpr long kVouchers = 50000;
constexpr long kAccounts = 200;

// The company list of one company: number, folder and year.
class OneCompany : public util::TableServer {
 public:
  OneCompany(std::string number, std::string folder) : number_(std::move(number)), folder_(std::move(folder)) {}
  const rt::ClassInfo& class_info() const override {
    static rt::ClassInfo c("BENCHCOMPANYLIST");
    return c;
  }
  bool SUSPENDNOTIFICATION() override { return true; }
  bool RESETNOTIFICATION() override { return true; }
  std::string filter_text() const override { return {}; }
  void set_filter(std::string_view) override {}
  int INDEXORD() const override { return 1; }
  bool SETORDER(const Usual&, const Usual&) override { return true; }
  std::int64_t RECNO() const override { return at_ ? 1 : 2; }
  bool GOTO(std::int64_t n) override { return at_ = n == 1; }
  bool GOTOP() override { return at_ = true; }
  bool GOBOTTOM() override { return at_ = true; }
  bool SKIP(std::int64_t) override { return !(at_ = false); }
  bool SEEK(const Usual& key, const Usual&, bool) override { return at_ = key.is_string() && key.str() == number_; }
  bool EOF_() const override { return !at_; }
  bool BOF() const override { return false; }
  Usual FIELDGET(const Usual& field) override {
    if (!at_) return {};
    const std::string f = field.is_symbol() ? std::string(field.as_symbol().name()) : field.str();
    if (f == "CODIR") return Usual(folder_);
    if (f == "COISNO") return Usual(number_);
    if (f == "COSTARTDT") return Usual(rt::Date::from_ymd(2023, 4, 1));
    if (f == "COENDDT") return Usual(rt::Date::from_ymd(2024, 3, 31));
    return {};
  }
  bool write_field(rt::Symbol, const Usual&) override { return false; }
  bool append() override { return false; }
  bool delete_record() override { return false; }
  bool CLOSE() override { return true; }

 private:
  std::string number_, folder_;
  bool at_ = false;
};

// A company of a year starting on `start` in `folder`: schedules of the
// three statements, a cash account and 200 others, 50,000 vouchers of two
// lines between the cash and one of the others.
bool write_company(const fs::path& folder, rt::Date start) {
  fs::create_directories(folder);
  rt::SettingGuard<std::string> here(&rt::RunSettings::default_dir, folder.string() + "/");
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "SCHEDULE", "VNTYPE", "GRLEDGER", "CLDTL"}) list.push_back({n, ""});
  if (!data::check_tables(list, false)) return false;
  struct Schedule {
    long number;
    const char *name, *code;
  };
  const Schedule schedules[] = {{1, "CAPITAL", "B"},   {2, "CASH & BANK", "B"},     {3, "SUNDRY DEBTORS", "B"},
                                {4, "SALES", "T"},     {5, "EXPENSES", "P"},        {14, "OPENING STOCK", "T"},
                                {15, "CLOSING STOCK", "T"}};
  {
    auto s = alone("SCHEDULE");
    for (const Schedule& x : schedules) {
      s->APPEND();
      s->FIELDPUT(Usual("SCISNO"), Usual(x.number));
      s->FIELDPUT(Usual("SCNAME"), Usual(x.name));
      s->FIELDPUT(Usual("SCCODE"), Usual(x.code));
    }
  }
  {
    auto accounts = alone("ACCOUNT");
    auto add = [&](const std::string& code, long schedule, double opening) {
      accounts->APPEND();
      accounts->FIELDPUT(Usual("ACISNO"), Usual(code));
      accounts->FIELDPUT(Usual("ACNAME"), Usual("ACCOUNT " + code));
      accounts->FIELDPUT(Usual("ACPNAME"), Usual("Account " + code));
      accounts->FIELDPUT(Usual("ACSCISNO"), Usual(schedule));
      accounts->FIELDPUT(Usual("ACOPBAL"), Usual(opening));
    };
    add("CASH", 2, -25000);
    add("CAPITAL", 1, 25000);
    for (long a = 0; a < kAccounts; ++a) add(numbered("S", a, 5), a % 3 == 0 ? 3 : a % 3 == 1 ? 4 : 5, 0);
    auto ledger = alone("GRLEDGER");
    for (long v = 1; v <= kVouchers; ++v) {
      const rt::Date date = start + static_cast<int>((v - 1) * 365 / kVouchers);
      const std::string no = numbered("", v, 6);
      const double amount = 100.0 + static_cast<double>(v % 977);
      append_journal_lines(*ledger, no, date, numbered("S", v % kAccounts, 5), amount);
    }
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
      keep ? fs::path(argv[1]) : fs::temp_directory_path() / ("quim-bench-statement-" + std::to_string(::getpid()));
  data::inventory::register_inventory_tables();
  data::accounting::register_accounting_tables();
  const rt::Date start = rt::Date::from_ymd(2024, 4, 1), end = rt::Date::from_ymd(2025, 3, 31);
  const auto t0 = std::chrono::steady_clock::now();
  if (!write_company(root / "THIS", start) || !write_company(root / "LAST", rt::Date::from_ymd(2023, 4, 1))) {
    std::fprintf(stderr, "bench_statement: the tables could not be made in %s\n", root.c_str());
    return 1;
  }
  std::printf("two companies of %ld accounts and %ld ledger lines each written in %.1f s\n", kAccounts + 2,
              kVouchers * 2, seconds_since(t0));

  std::map<std::string, Usual> settings = {
      {"EPSILON", Usual(0.01)},      {"CLSTKSNO", Usual(15L)},      {"OPSTKSNO", Usual(14L)},
      {"STARTFY", Usual(start)},     {"ENDFY", Usual(end)},         {"STMTDATE", Usual(end)},
      {"LASTYEARCOIS", Usual("00001")}, {"PRINTERCOL", Usual(80L)}, {"PRINTMODE", Usual("D")},
      {"PRINTERTYPE", Usual("D")}};
  data::set_constant_reader([&](rt::Symbol f) {
    const auto it = settings.find(std::string(f.name()));
    return it == settings.end() ? Usual() : it->second;
  });
  util::services().open_company_table = [&] {
    return rt::Ref<util::TableServer>(rt::make_ref<OneCompany>("00001", (root / "LAST").string()));
  };
  rt::SettingGuard<std::string> folder(&rt::RunSettings::default_dir, (root / "THIS").string() + "/");

  int status = 0;
  {
    double best = 1e9;
    std::size_t lines = 0, last_lines = 0;
    for (int round = 0; round < 3; ++round) {
      auto st = rt::make_ref<accounting::finals::STATEMENT>();
      st->INIT(nullptr, false, true, false);
      const auto t1 = std::chrono::steady_clock::now();
      st->EXPOSE({}, Usual(static_cast<long>(accounting::finals::kBalanceSheet)));
      st->FDATE = end;
      st->MDATEFROM = start;
      st->MDATEUPTO = end;
      st->MSELECT = 2;
      st->COMPLASTYEAR = true;
      st->OPRINT = "G";
      st->make_statement();
      best = std::min(best, seconds_since(t1));
      lines = static_cast<std::size_t>(st->OSSERVER->RECCOUNT());
      last_lines = static_cast<std::size_t>(st->OASERVER->RECCOUNT());
      st->DESTROY(nullptr);
    }
    std::printf("balance sheet in detail against last year: %zu and %zu lines, %.3f s wall (best of 3; should stay "
                "under 1 s)\n",
                lines, last_lines, best);
    bench::figure("balance sheet against last year", best, "s", 1);
    if (best >= 1.0 || last_lines == 0) status = 2;
  }
  {
    double best = 1e9;
    std::size_t lines = 0;
    for (int round = 0; round < 3; ++round) {
      auto r = rt::make_ref<accounting::trialbal::STTRIALBALANCE>();
      r->INIT(nullptr, false, true, false);
      r->PRINTOPT = report::kScreen;
      auto capture = std::make_shared<report::CaptureDevice>();
      r->use_device(capture);
      const auto t1 = std::chrono::steady_clock::now();
      r->EXPOSE();
      r->FDATE = rt::Date::from_ymd(2024, 12, 31);
      r->MSELECT = 2;
      r->DIRECTRUN();
      r->DESTROY(nullptr);
      best = std::min(best, seconds_since(t1));
      if (r->last_run().failed) {
        std::fprintf(stderr, "bench_statement: the trial balance failed: %s\n", r->last_run().error.c_str());
        return 1;
      }
      lines = 0;
      for (const auto& p : capture->pages()) lines += report::CaptureDevice::lines(p).size();
    }
    std::printf("detailed trial balance with its balances recomputed: %zu printed lines, %.3f s wall (best of 3; "
                "should stay under 0.3 s)\n",
                lines, best);
    bench::figure("trial balance", best, "s", 0.3);
    if (best >= 0.3) status = 2;
  }
  util::services().open_company_table = nullptr;
  if (!keep) fs::remove_all(root);
  return status;
}
