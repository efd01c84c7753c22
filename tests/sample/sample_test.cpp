// The sample company: written at scale 1 into a fresh folder, it passes the
// catalogue's check run with every table as it was written, its settings
// load without the system-constants dialog, its stock adds up batch by
// batch, and the same seed writes the same bytes.
#include "sample/sample.h"
#include "support/program_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <set>
#include <sstream>
#include <string>

#include "accounting/posting/documentpost.h"
#include "accounting/vouchers/numbering.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/accounting/vntype.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/inventory/registry.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "platform/dbf/table.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "support/ledger_invariants.h"
#include "support/temp_dir.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace {

using namespace quim;
namespace fs = std::filesystem;
using quim::test::TempDir;

// Every file under a folder, by its path below it, with its bytes.
std::map<std::string, std::string> contents(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out[fs::relative(e.path(), folder).string()] = ss.str();
  }
  return out;
}

// The tables the sample writes into the company's folder.
const char* const kTables[] = {"TAXTYPE",  "GROUP",  "PRODUCT", "BATCH",  "SPMAS", "CUSTOMER",
                               "SUPPLIER", "STOCK",  "SIHDR",   "CMHDR",  "PIHDR", "CRDRHDR",
                               "CRDRDTL",  "CR2HDR", "CR2DTL",  "VXPARAM", "SCHEDULE", "ACCOUNT"};

// The company folder as the program has it once the company is current:
// the default folder, fresh settings objects, the program's global
// constants, boxes recorded; all given back at the end.
class CompanyOpen {
 public:
  explicit CompanyOpen(const std::string& program, const std::string& data)
      : dir_(&rt::RunSettings::default_dir, data + "/"), program_(util::program_dir()) {
    data::inventory::register_inventory_tables();
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    auto identity = rt::make_ref<app::APPLICATIONID>();
    identity->EXECUTABLEDIR(program);
    settings::set_globalconst(rt::Ref<rt::Object>(rt::make_ref<app::GLOBALCONSTCLASS>(identity)));
    data::settings_store_services().settings_dialog = [this](const rt::Usual&, bool) {
      ++dialogs;
      return false;
    };
  }
  ~CompanyOpen() {
    data::settings_store_services().settings_dialog = nullptr;
    settings::set_globalconst({});
    settings::set_vxconst({});
    settings::set_sysconst({});
    rt::memvar::release_all();
    util::set_program_dir(program_);
  }
  CompanyOpen(const CompanyOpen&) = delete;
  CompanyOpen& operator=(const CompanyOpen&) = delete;

  int dialogs = 0;
  util::BoxRecorder boxes;

 private:
  rt::SettingGuard<std::string> dir_;
  std::string program_;
};

double num(dbf::Table& t, const char* field) {
  rt::Usual v = t.field_get(field);
  return v.is_number() ? v.as_double() : 0.0;
}
std::string text(dbf::Table& t, const char* field) { return util::trim(t.field_get(field).str()); }

class SampleCompany : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("sample");
    summary_ = test::write_program_sample(dir_->path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string data() { return dir_->path() + "/" + sample::kSampleAlias; }

  static TempDir* dir_;
  static sample::Summary summary_;
};
TempDir* SampleCompany::dir_ = nullptr;
sample::Summary SampleCompany::summary_;

TEST_F(SampleCompany, ScaleOneIsASmallStockistsYear) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  EXPECT_EQ(summary_.products, 400);
  EXPECT_EQ(summary_.customers, 151);  // and the counter's own
  EXPECT_NEAR(summary_.invoices, 3000, 150);
  EXPECT_GT(summary_.batches, summary_.products);
  EXPECT_GT(summary_.cash_memos, 0);
  EXPECT_GT(summary_.purchases, 0);
  EXPECT_GT(summary_.credit_notes, 0);
  EXPECT_GT(summary_.debit_notes, 0);
  EXPECT_GT(summary_.salesmen, 0);

  // The company list names the company and its folder, the year it keeps.
  dbf::Table list;
  ASSERT_TRUE(list.open(dir_->file("COMPANY.DBF"), {.shared = true, .read_only = true}));
  int rows = 0;
  for (list.go_top(); !list.eof(); list.skip()) ++rows;
  ASSERT_EQ(rows, 1);
  list.go_top();
  EXPECT_EQ(text(list, "CONAME"), sample::kSampleName);
  EXPECT_EQ(text(list, "CODIR"), sample::kSampleAlias);
  EXPECT_EQ(list.field_get("COSTARTDT").as_date(), rt::Date::from_ymd(2025, 4, 1));
  EXPECT_EQ(list.field_get("COENDDT").as_date(), rt::Date::from_ymd(2026, 3, 31));
}

TEST_F(SampleCompany, PassesTheCheckRunAndOpensWithoutTheSettingsDialog) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  const auto before = contents(dir_->path());
  std::set<std::string> catalogue;
  {
    CompanyOpen open(dir_->path(), data());
    // What making the company current does with its settings: loaded, no dialog.
    ASSERT_TRUE(data::RESVXCONST(true));
    EXPECT_EQ(open.dialogs, 0);
    EXPECT_EQ(util::trim(settings::sysconst().STD_MSG),
              "Goods once sold will be taken back only against a credit note.");

    // Every table the sample writes is one of the catalogue's.
    rt::Array all = data::TBFILESYSTEM().FILELIST();
    std::vector<data::CatalogueEntry> run;
    for (std::size_t i = 1; i <= all.size(); ++i) {
      rt::Array e = all[i].as_array();
      catalogue.insert(util::trim(e[1].str()));
      run.push_back({util::trim(e[1].str()), util::trim(e[2].str())});
    }
    for (const char* t : kTables) EXPECT_TRUE(catalogue.count(t)) << t;

    // The whole catalogue's check run: tables not yet written are created,
    // and those the sample wrote stand as they are.
    EXPECT_TRUE(data::check_tables(run, false));
    for (const util::Box& b : open.boxes.boxes())
      EXPECT_NE(b.text.find("Server Not Created"), std::string::npos) << b.caption << ": " << b.text;
  }
  const auto after = contents(dir_->path());
  for (const auto& [file, bytes] : before) {
    auto it = after.find(file);
    ASSERT_NE(it, after.end()) << file;
    EXPECT_TRUE(it->second == bytes) << file << " was changed by the check run";
  }
  // The sample already holds every table the check run can make, so a
  // re-index over the whole catalogue finds each of them.
  for (const auto& [file, bytes] : after)
    if (catalogue.count(rt::upper_ascii(fs::path(file).stem().string())))
      EXPECT_TRUE(before.count(file)) << file << " was missing from the sample";
}

// The ledger's chart: every account is filed under a schedule that exists,
// every party has its account under its own code, and the tax accounts sit
// under the tax liabilities.
TEST_F(SampleCompany, EveryPartyHasItsAccountUnderAKnownSchedule) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  std::map<long, std::string> schedules;
  dbf::Table sc;
  ASSERT_TRUE(sc.open(data() + "/SCHEDULE.DBF", {.shared = true, .read_only = true}));
  for (sc.go_top(); !sc.eof(); sc.skip()) schedules[static_cast<long>(num(sc, "SCISNO"))] = text(sc, "SCNAME");
  EXPECT_EQ(schedules[11], "TAX LIABILITIES");
  EXPECT_EQ(schedules[12], "PURCHASES");
  EXPECT_EQ(schedules[13], "SALES");
  std::map<std::string, long> accounts;
  dbf::Table ac;
  ASSERT_TRUE(ac.open(data() + "/ACCOUNT.DBF", {.shared = true, .read_only = true}));
  for (ac.go_top(); !ac.eof(); ac.skip()) {
    const std::string code = text(ac, "ACISNO");
    EXPECT_TRUE(accounts.emplace(code, static_cast<long>(num(ac, "ACSCISNO"))).second) << "twice: " << code;
    EXPECT_TRUE(schedules.count(accounts[code])) << code;
    EXPECT_NE(text(ac, "ACNAME"), "") << code;
  }
  for (const char* code : {"CASH", "BANK", "SALES", "PURCH"}) EXPECT_TRUE(accounts.count(code)) << code;
  EXPECT_EQ(accounts["OUTVAT"], 11);
  EXPECT_EQ(accounts["INPVAT"], 11);
  for (const auto& [file, field, schedule] : {std::tuple{"/CUSTOMER.DBF", "CUCODE", 3L},
                                              std::tuple{"/SUPPLIER.DBF", "SUCODE", 4L}}) {
    dbf::Table parties;
    ASSERT_TRUE(parties.open(data() + file, {.shared = true, .read_only = true}));
    for (parties.go_top(); !parties.eof(); parties.skip()) {
      auto it = accounts.find(text(parties, field));
      ASSERT_NE(it, accounts.end()) << file << " " << text(parties, field);
      // The counter's own cash customer posts to the cash account.
      if (it->first != "CASH") EXPECT_EQ(it->second, schedule) << it->first;
    }
  }
}

// Each batch's stock is its opening stock and the lines that moved it; each
// product's is the sum of its batches'; no batch is sold below nothing.
TEST_F(SampleCompany, StockAddsUpBatchByBatch) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  CompanyOpen open(dir_->path(), data());
  std::map<std::string, double> moved;  // product + batch
  dbf::Table stock;
  ASSERT_TRUE(stock.open(data() + "/STOCK.DBF", {.shared = true, .read_only = true}));
  std::set<std::string> kinds;
  for (stock.go_top(); !stock.eof(); stock.skip()) {
    const std::string kind = stock.field_get("STSR").str();
    kinds.insert(kind);
    const double q = num(stock, "STQTYIN") + std::floor(num(stock, "STFREEQTY")) + num(stock, "STREPLQTY");
    const std::string key = text(stock, "STPDCODE") + "/" + text(stock, "STBHNO");
    if (data::inventory::is_receipt(kind))
      moved[key] += q;
    else if (data::inventory::is_issue(kind))
      moved[key] -= q;
    else
      ADD_FAILURE() << "a stock line of no direction: " << kind;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"S", "C", "P", "c", "e"}));

  std::map<std::string, double> product_total;
  dbf::Table batch;
  ASSERT_TRUE(batch.open(data() + "/BATCH.DBF", {.shared = true, .read_only = true}));
  for (batch.go_top(); !batch.eof(); batch.skip()) {
    const std::string key = text(batch, "BHPDCODE") + "/" + text(batch, "BHNO");
    const double current = num(batch, "BHCURQTY");
    EXPECT_DOUBLE_EQ(current, num(batch, "BHOPQTY") + moved[key]) << key;
    EXPECT_GE(current, 0) << key;
    product_total[text(batch, "BHPDCODE")] += current;
  }
  dbf::Table product;
  ASSERT_TRUE(product.open(data() + "/PRODUCT.DBF", {.shared = true, .read_only = true}));
  for (product.go_top(); !product.eof(); product.skip())
    EXPECT_DOUBLE_EQ(num(product, "PDCURQTY"), product_total[text(product, "PDCODE")])
        << text(product, "PDCODE");
}

// Every ledger line and account balance, to see that a posting changed nothing.
std::vector<std::string> ledger_rows(const std::string& data) {
  std::vector<std::string> out;
  dbf::Table g;
  EXPECT_TRUE(g.open(data + "/GRLEDGER.DBF", {.shared = true, .read_only = true}));
  for (g.go_top(); !g.eof(); g.skip())
    if (!g.deleted())
      out.push_back(g.field_get("GLVTSERIES").str() + g.field_get("GLVHNO").str() + g.field_get("GLISNO").str() + " " +
                    g.field_get("GLACISNO").str() + " " + std::to_string(num(g, "GLAMOUNT")) + " " +
                    g.field_get("GLDATE").as_date().dtos() + " " + std::to_string(num(g, "GLLINK")) + " " +
                    std::to_string(num(g, "GLLINKED")));
  dbf::Table a;
  EXPECT_TRUE(a.open(data + "/ACCOUNT.DBF", {.shared = true, .read_only = true}));
  for (a.go_top(); !a.eof(); a.skip())
    out.push_back(a.field_get("ACISNO").str() + " " + std::to_string(num(a, "ACOPBAL")) + " " +
                  std::to_string(num(a, "ACCURBAL")));
  return out;
}

// The year in the ledger: every document posted, most bills settled by a
// linked receipt or payment, the opening balances summing to zero, the
// ledger's invariants kept; posting the year again changes nothing.
TEST_F(SampleCompany, TheYearIsPostedAndPostingItAgainChangesNothing) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  CompanyOpen open(dir_->path(), data());
  data::accounting::register_accounting_tables();
  ASSERT_TRUE(data::RESVXCONST(true));
  EXPECT_EQ(settings::sysconst().WPOSTMETHOD, "D");
  EXPECT_GT(summary_.vouchers, summary_.invoices + summary_.purchases);
  EXPECT_GT(summary_.links, summary_.invoices * 3 / 4);
  EXPECT_GT(summary_.receipts, 0);
  EXPECT_GT(summary_.payments, 0);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  double opening = 0;
  dbf::Table a;
  ASSERT_TRUE(a.open(data() + "/ACCOUNT.DBF", {.shared = true, .read_only = true}));
  for (a.go_top(); !a.eof(); a.skip()) opening += num(a, "ACOPBAL");
  EXPECT_NEAR(opening, 0, 0.005);
  a.close();

  const std::vector<std::string> before = ledger_rows(data());
  const accounting::DocumentPosting again =
      accounting::post_documents(rt::Date::from_ymd(2025, 4, 1), rt::Date::from_ymd(2026, 3, 31), {"A"});
  ASSERT_TRUE(again) << again.stopped;
  EXPECT_EQ(again.refused, std::vector<std::string>{});
  EXPECT_EQ(again.invoices, summary_.invoices);
  EXPECT_EQ(ledger_rows(data()), before);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// The ledger's lines of the company in the current folder: none but the
// opening bills dated outside the year, and the cash in hand (the cash
// account's opening debit plus its lines) never below zero at the end of
// any day. Empty: all well; else each fault.
std::vector<std::string> dates_and_cash_faults(const std::string& folder) {
  const rt::Date start = rt::Date::from_ymd(2025, 4, 1), end = rt::Date::from_ymd(2026, 3, 31);
  std::vector<std::string> faults;
  std::map<rt::Date, double> cash_moves;
  dbf::Table g;
  if (!g.open(folder + "/GRLEDGER.DBF", {.shared = true, .read_only = true})) return {"no ledger"};
  for (g.go_top(); !g.eof(); g.skip()) {
    if (g.deleted()) continue;
    const std::string number = g.field_get("GLVHNO").str();
    const rt::Date d = g.field_get("GLDATE").as_date();
    const bool opening_bill = !number.empty() && number[0] == ' ' && text(g, "GLVTSERIES") != "CB";
    if (!opening_bill && (d < start || end < d))
      faults.push_back("line " + text(g, "GLVTSERIES") + "-" + util::trim(number) + " is dated " + d.dtos());
    if (text(g, "GLACISNO") == "CASH") cash_moves[d] -= num(g, "GLAMOUNT");
  }
  dbf::Table a;
  if (!a.open(folder + "/ACCOUNT.DBF", {.shared = true, .read_only = true})) return {"no accounts"};
  double held = 0;
  for (a.go_top(); !a.eof(); a.skip())
    if (text(a, "ACISNO") == "CASH") held = -num(a, "ACOPBAL");
  for (const auto& [d, in] : cash_moves) {
    held += in;
    if (held < -0.005) faults.push_back("the cash in hand is " + std::to_string(held) + " on " + d.dtos());
  }
  return faults;
}

// Receipts and payments fall within the year; the cash book never pays
// out more cash than came in.
TEST_F(SampleCompany, NothingIsPaidBeforeTheYearAndTheCashNeverRunsOut) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  EXPECT_EQ(dates_and_cash_faults(data()), std::vector<std::string>{});
}

// The ledger's lines of one voucher, in serial order.
struct LedgerLine {
  std::string serial, account, reference;
  double amount = 0;
  rt::Date date;
};

// The vouchers look as the voucher entry form and the cash book leave them:
// the company has the standard voucher types; every voucher of a series
// with a voucher type has exactly one header, dated as its lines, with the
// type's master account and the voucher's amount, and its master line
// first on the type's side; the next number of each series is one more
// than its highest; the cash book's days hold each entry's line directly
// followed by its cash line, and no header.
TEST_F(SampleCompany, VouchersLookAsTheEntryFormAndTheCashBookSaveThem) {
  ASSERT_TRUE(summary_.ok) << summary_.error;
  CompanyOpen open(dir_->path(), data());
  data::accounting::register_accounting_tables();
  using data::accounting::number_at;
  using data::accounting::padded;
  using data::accounting::text_at;
  namespace vouchers = accounting::vouchers;

  std::map<std::string, vouchers::VoucherType> types;
  {
    data::OpenedTable<data::accounting::VNTYPE> t({.access = data::Access::ReadOnly, .order = rt::Usual("VT_SR")});
    ASSERT_TRUE(t);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      vouchers::VoucherType type = vouchers::voucher_type_of(*t);
      types[vouchers::series_key(type.series)] = type;
    }
  }
  for (const char* series : {"RC ", "PY ", "DP ", "WD ", "JV ", "CN ", "DN ", "CB "})
    EXPECT_TRUE(types.count(series)) << series;
  EXPECT_NE(types["CB "].window_block.find("OpenBrowser('CashBookBrowser'"), std::string::npos);
  EXPECT_EQ(util::trim(types["WD "].account), "BANK");

  std::map<std::string, std::vector<LedgerLine>> lines;  // series + number
  {
    data::OpenedTable<data::accounting::GRLEDGER> g({.access = data::Access::ReadOnly, .order = rt::Usual("GL_SR")});
    ASSERT_TRUE(g);
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      const std::string series = padded(text_at(*g, "GLVTSERIES"), 3);
      if (!types.count(series)) continue;
      lines[series + padded(text_at(*g, "GLVHNO"), 6)].push_back(
          {padded(text_at(*g, "GLISNO"), 2), padded(text_at(*g, "GLACISNO"), 7), text_at(*g, "GLREFVNO"),
           number_at(*g, "GLAMOUNT"), data::accounting::date_at(*g, "GLDATE")});
    }
  }
  data::OpenedTable<data::accounting::VHEADER> h({.access = data::Access::ReadOnly, .order = rt::Usual("VH_SR")});
  ASSERT_TRUE(h);
  std::map<std::string, int> headers;
  std::map<std::string, long> highest;
  for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) {
    const std::string series = padded(text_at(*h, "VHVTSERIES"), 3), number = padded(text_at(*h, "VHNO"), 6);
    const std::string key = series + number;
    ++headers[key];
    highest[series] = std::max(highest[series], std::stol(number));
    ASSERT_TRUE(lines.count(key)) << "a header without lines: " << key;
    const std::vector<LedgerLine>& v = lines[key];
    const vouchers::VoucherType& type = types[series];
    EXPECT_EQ(data::accounting::date_at(*h, "VHDATE"), v.front().date) << key;
    EXPECT_EQ(padded(text_at(*h, "VHACISNO"), 7), padded(type.account, 7)) << key;
    EXPECT_NE(util::trim(h->VHNARRATION()), "") << key;
    double credits = 0;
    for (const LedgerLine& l : v) credits += l.amount > 0 ? l.amount : 0;
    if (util::trim(type.account).empty()) {
      EXPECT_EQ(v.front().serial, "\x80\x81") << key;
      EXPECT_NEAR(number_at(*h, "VHAMOUNT"), credits, 0.005) << key;
    } else {
      const LedgerLine& m = v.front();
      EXPECT_EQ(m.serial, "\x80\x80") << key;
      EXPECT_EQ(m.account, padded(type.account, 7)) << key;
      EXPECT_EQ(m.amount < 0, type.account_debit) << key;
      EXPECT_NEAR(number_at(*h, "VHAMOUNT"), std::fabs(m.amount), 0.005) << key;
      // The master line of a numeric kind carries the sum of the lines' references, cheque numbers left out.
      EXPECT_EQ(util::trim(m.reference), type.ref_kind == "C" ? "" : "0") << key;
      ASSERT_GE(v.size(), 2u) << key;
      EXPECT_EQ(v[1].serial, "\x80\x81") << key;
    }
  }
  long typed = 0;
  for (const auto& [key, v] : lines) {
    const std::string series = key.substr(0, 3);
    if (!util::trim(types[series].window_block).empty()) continue;
    ++typed;
    EXPECT_EQ(headers[key], 1) << key;
  }
  EXPECT_EQ(typed, summary_.receipts + summary_.payments + 24);  // and a rent and a salary voucher a month
  for (const auto& [series, last] : highest) {
    EXPECT_EQ(vouchers::next_voucher_number(*h, series).number, last + 1) << series;
    EXPECT_EQ(last, static_cast<long>(std::count_if(headers.begin(), headers.end(), [&](const auto& e) {
                return e.first.substr(0, 3) == series;
              }))) << series;
  }
  EXPECT_TRUE(highest.count("DP ") && highest.count("WD ") && highest.count("JV "));

  // The cash book: a day's voucher, numbered YYMMDD, each entry's line
  // followed by its cash line from the serials Chr(128)+Chr(130) on.
  long days = 0;
  for (const auto& [key, v] : lines) {
    if (key.substr(0, 3) != "CB ") continue;
    ++days;
    EXPECT_EQ(headers.count(key), 0u) << key;
    ASSERT_EQ(v.size() % 2, 0u) << key;
    std::string serial = "\x80\x81";
    for (std::size_t i = 0; i < v.size(); i += 2) {
      EXPECT_EQ(key.substr(3), v[i].date.dtos().substr(2)) << key;
      EXPECT_EQ(v[i].serial, serial = util::NEXTISNO(serial)) << key;
      EXPECT_EQ(v[i + 1].serial, serial = util::NEXTISNO(serial)) << key;
      EXPECT_NE(v[i].account, padded("CASH", 7)) << key;
      EXPECT_EQ(v[i + 1].account, padded("CASH", 7)) << key;
      EXPECT_NEAR(v[i].amount, -v[i + 1].amount, 0.005) << key;
      EXPECT_EQ(v[i].date, v[i + 1].date) << key;
    }
  }
  EXPECT_GE(days, 52);
}

TEST(Sample, TheSameSeedWritesTheSameBytes) {
  TempDir a("sample_a"), b("sample_b");
  ASSERT_TRUE(test::write_program_sample(a.path()).ok);
  ASSERT_TRUE(test::write_program_sample(b.path()).ok);
  const auto first = contents(a.path()), second = contents(b.path());
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [file, bytes] : first) {
    auto it = second.find(file);
    ASSERT_NE(it, second.end()) << file;
    EXPECT_TRUE(it->second == bytes) << file << " differs";
  }
  // Whatever the day they were written on, the tables say the year's last day.
  for (const char* t : {"COMPANY.DBF", "KPD25/PRODUCT.DBF", "KPD25/STOCK.DBF", "KPD25/VXPARAM.DBF"})
    EXPECT_EQ(first.at(t).substr(1, 3), std::string("\x7e\x03\x1f", 3)) << t;
  // Another seed is another company.
  TempDir c("sample_c");
  sample::Options other;
  other.seed = 7;
  ASSERT_TRUE(test::write_program_sample(c.path(), other).ok);
  EXPECT_FALSE(contents(c.path()).at("KPD25/PRODUCT.DBF") == first.at("KPD25/PRODUCT.DBF"));
}

TEST(Sample, RefusesWhatItWouldOverwriteOrCannotDo) {
  // A folder with a company list keeps it, byte for byte.
  TempDir d("sample_refuse");
  { std::ofstream(d.file("company.dbf"), std::ios::binary) << "not ours"; }
  sample::Summary s = test::write_program_sample(d.path());
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.error.find("already holds a company list"), std::string::npos) << s.error;
  EXPECT_FALSE(fs::exists(d.file(sample::kSampleAlias)));

  // A data folder of the sample's name is left alone too.
  TempDir e("sample_refuse2");
  fs::create_directory(e.file(sample::kSampleAlias));
  { std::ofstream(e.file(std::string(sample::kSampleAlias) + "/KEEP.TXT")) << "mine"; }
  s = test::write_program_sample(e.path());
  EXPECT_FALSE(s.ok);
  EXPECT_TRUE(fs::exists(e.file(std::string(sample::kSampleAlias) + "/KEEP.TXT")));
  EXPECT_FALSE(fs::exists(e.file("COMPANY.DBF")));

  for (int scale : {0, -1, sample::kMaxScale + 1}) {
    sample::Options o;
    o.scale = scale;
    TempDir f("sample_scale");
    s = test::write_program_sample(f.path(), o);
    EXPECT_FALSE(s.ok) << scale;
    EXPECT_TRUE(fs::is_empty(f.path())) << scale;
  }

  // Without the program's global constants nothing is written.
  TempDir g("sample_noglobals");
  s = sample::write_sample(g.path());
  EXPECT_FALSE(s.ok);
  EXPECT_NE(s.error.find("global constants"), std::string::npos) << s.error;
  EXPECT_TRUE(fs::is_empty(g.path()));
}

}  // namespace
