// The ageing analysis of the sample company's debtors on several dates:
// each party's age columns add up to its balance, and the totals line to
// the sum of the rows.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/receivables/ageing.h"
#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "util/messages.h"
#include "util/strings.h"

#include "report/report_support.h"
#include "support/global_standin.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Date;
using rt::Usual;

// The figures at the end of a printed row: the age columns, then the
// balance and its side.
struct PrintedRow {
  std::vector<double> columns;
  double balance = 0;
  bool ok = false;
};
PrintedRow figures_of(const std::string& line, std::size_t columns) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  PrintedRow r;
  if (words.size() < columns + 2) return r;
  const std::string side = words.back();
  if (side != "Dr" && side != "Cr") return r;
  r.balance = std::stod(words[words.size() - 2]) * (side == "Dr" ? -1 : 1);
  for (std::size_t i = words.size() - 2 - columns; i < words.size() - 2; ++i) r.columns.push_back(std::stod(words[i]));
  r.ok = true;
  return r;
}

TEST(SampleAgeing, EachPartysColumnsAddUpToItsBalance) {
  test::TempDir prog("ageing_sample");
  const sample::Summary written = test::write_program_sample(prog.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string folder = prog.path() + "/" + sample::kSampleAlias + "/";
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder};
  data::accounting::register_accounting_tables();
  test::ReportSettings settings;
  settings["EPSILON"] = Usual(0.01);
  settings["SDATE"] = Usual(Date::from_ymd(2025, 4, 1));
  test::InstalledGlobals globals{{{"FLAGG", Usual(true)}}};
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  util::BoxRecorder boxes;

  // Every account of the debtors' schedule, ticked.
  rt::Array rows;
  {
    data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
    ASSERT_TRUE(accounts);
    for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1))
      if (accounts->FIELDGET(Usual("ACSCISNO")).as_long() == 3)
        rows.add(Usual(rt::Array{accounts->FIELDGET(Usual("ACISNO")), Usual(true), Usual(0.0)}));
  }
  ASSERT_GT(rows.size(), 3u);

  for (const Date& date : {Date::from_ymd(2025, 9, 30), Date::from_ymd(2026, 3, 31)}) {
    for (const char* layout : {"A", "M"}) {
      SCOPED_TRACE(date.dtos() + " " + layout);
      auto capture = std::make_shared<report::CaptureDevice>();
      auto r = rt::make_ref<AGEINGBAL>();
      r->INIT(nullptr, false, true, false);
      r->PRINTOPT = report::kScreen;
      r->use_device(capture);
      ASSERT_TRUE(r->EXPOSE(Usual(layout), Usual("Outstanding-Ageing Analysis")));
      r->MDATE = date;
      r->MSCISNO = 3;
      r->ACSELLIST = rows;
      ASSERT_TRUE(r->DIRECTRUN());
      ASSERT_FALSE(r->last_run().failed) << r->last_run().error;
      const std::size_t columns = std::string(layout) == "M" ? 12 : 5;
      int parties = 0;
      double printed = 0;
      PrintedRow total;
      for (const std::string& page : capture->pages())
        for (const std::string& l : report::CaptureDevice::lines(page)) {
          const PrintedRow row = figures_of(l, columns);
          if (!row.ok) continue;
          double sum = 0;
          for (double v : row.columns) sum += v;
          if (util::trim(l).rfind("Total", 0) == 0) {
            total = row;
            continue;
          }
          ++parties;
          printed += row.balance;
          EXPECT_NEAR(sum, std::fabs(row.balance), 0.011) << l;
        }
      EXPECT_GT(parties, 3);
      ASSERT_TRUE(total.ok);
      EXPECT_NEAR(total.balance, printed, 0.011);
      r->DESTROY(nullptr);
    }
  }
}

}  // namespace
