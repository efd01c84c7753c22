// The general ledger of every account of the sample company for the second
// half of its year: each account's b/f is its opening balance plus its
// earlier lines, and its closing balance the account's current balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "accounting/ledger/ledgerreport.h"
#include "data/accounting/registry.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "util/strings.h"

#include "report/report_support.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Date;
using rt::Usual;

struct Account {
  std::string code;
  double opening = 0, current = 0;
};

// The last number of a printed line, negative for a debit.
double amount_at_end(const std::string& line, bool debit) {
  const std::size_t end = line.find_last_of("0123456789");
  if (end == std::string::npos) return 0;
  std::size_t start = line.find_last_of(' ', end);
  const double v = std::atof(line.substr(start == std::string::npos ? 0 : start + 1, end - start).c_str());
  return debit ? -v : v;
}

TEST(SampleLedger, EveryAccountsBroughtForwardAndClosingAgreeWithItsBalances) {
  test::SampleCompanyFolder company("ledger_sample");
  ASSERT_TRUE(company.written.ok) << company.written.error;
  test::ReportSettings settings;
  settings["EPSILON"] = Usual(0.01);
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  const Date from = Date::from_ymd(2025, 10, 1), to = Date::from_ymd(2026, 3, 31);

  // What the tables say, read past the program's servers.
  std::vector<Account> accounts;
  std::map<std::string, double> earlier;
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(company.folder + "ACCOUNT.DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted())
        accounts.push_back({t.field_get("ACISNO").str(), t.field_get("ACOPBAL").as_double(),
                            t.field_get("ACCURBAL").as_double()});
    t.close();
    dbf::Table gl;
    ASSERT_TRUE(gl.open(company.folder + "GRLEDGER.DBF", {.shared = true, .read_only = true}));
    for (gl.go_top(); !gl.eof(); gl.skip()) {
      if (gl.deleted()) continue;
      const std::string voucher = gl.field_get("GLVHNO").str(), series = gl.field_get("GLVTSERIES").str();
      if (!voucher.empty() && voucher[0] == ' ' && series != "CB ") continue;  // held in the opening balance
      ASSERT_LE(gl.field_get("GLDATE").as_date(), to) << "a line after the year";
      if (gl.field_get("GLDATE").as_date() < from) earlier[gl.field_get("GLACISNO").str()] += gl.field_get("GLAMOUNT").as_double();
    }
    gl.close();
  }
  ASSERT_GT(accounts.size(), 100u);

  int printed = 0;
  for (const Account& a : accounts) {
    SCOPED_TRACE(a.code);
    auto capture = std::make_shared<report::CaptureDevice>();
    auto r = rt::make_ref<accounting::ledger::LEDGER>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture);
    ASSERT_TRUE(r->EXPOSE(Usual(), Usual(), Usual(false), Usual(Array{Usual(Array{Usual(a.code)})}),
                          Usual(Array{Usual(Array{Usual(a.code), Usual(true), Usual(a.opening)})})));
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->PRINTBALCOL = false;
    ASSERT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> lines;
    for (const auto& p : capture->pages())
      for (const std::string& l : report::CaptureDevice::lines(p)) lines.push_back(util::rtrim(l));
    double bf = 0, closing = 0;
    bool footer = false;
    for (const std::string& l : lines) {
      if (l.find("Balance b/f") != std::string::npos) bf = amount_at_end(l, l.find("To Balance b/f") != std::string::npos);
      if (l.rfind("Balance as on ", 0) == 0) {
        footer = true;
        const bool debit = l.size() >= 2 && l.substr(l.size() - 2) == "Dr";
        closing = amount_at_end(l, debit);
      }
    }
    const double expected_bf = a.opening + earlier[a.code];
    if (!footer) {
      // Nothing printed: nothing in the period and nothing brought forward.
      EXPECT_LT(std::fabs(expected_bf), 0.005);
      EXPECT_LT(std::fabs(a.current - expected_bf), 0.005);
      continue;
    }
    ++printed;
    EXPECT_NEAR(bf, expected_bf, 0.005);
    EXPECT_NEAR(closing, a.current, 0.005);
  }
  EXPECT_GT(printed, 20);
}

}  // namespace
