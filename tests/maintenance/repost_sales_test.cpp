// Sales reposting over the sample company: the refusals before a run, a
// month reposted whole, documents another station holds, Quit mid-run and
// a failing disk while a voucher is written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/globalconst.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/trnlog.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/reposting/salespost.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"

#include "support/fault_layer.h"
#include "repost_fixture.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace quim::maintenance::reposting {
namespace {


// ---------------------------------------------------------------- refusals

TEST(RepostRefusals, EachReasonInItsOrder) {
  const Date lock = Date::from_ymd(2025, 6, 30), history = Date::from_ymd(2025, 8, 31);
  struct Case {
    const char* what;
    Date from, to;
    std::size_t series;
    RunLimits limits;
    RunRefusal expected;
  } cases[] = {
      {"fine", kOctFirst, kOctLast, 1, {}, RunRefusal::None},
      {"no first date", Date(), kOctLast, 1, {}, RunRefusal::EmptyDate},
      {"no last date", kOctFirst, Date(), 1, {}, RunRefusal::EmptyDate},
      {"reversed", kOctLast, kOctFirst, 1, {}, RunRefusal::DatesReversed},
      {"on the lock date", lock, kOctLast, 1, {lock, {}}, RunRefusal::OnOrBeforeLockDate},
      {"before the lock date", lock - 5, kOctLast, 1, {lock, {}}, RunRefusal::OnOrBeforeLockDate},
      {"the day after the lock date", lock + 1, kOctLast, 1, {lock, {}}, RunRefusal::None},
      {"on the history lock", history, kOctLast, 1, {{}, history}, RunRefusal::OnOrBeforeHistoryLock},
      {"after the history lock", history + 1, kOctLast, 1, {lock, history}, RunRefusal::None},
      {"lock date before history", lock, kOctLast, 1, {lock, history}, RunRefusal::OnOrBeforeLockDate},
      {"no series chosen", kOctFirst, kOctLast, 0, {}, RunRefusal::NoSeriesChosen},
      {"several series", kOctFirst, kOctLast, 3, {lock, history}, RunRefusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(check_run(c.from, c.to, c.series, c.limits), c.expected);
  }
  EXPECT_EQ(refusal_text(RunRefusal::NoSeriesChosen, {}), "Select Series");
  EXPECT_NE(refusal_text(RunRefusal::OnOrBeforeLockDate, {lock, {}}).find(lock.dtoc()), std::string::npos);
  EXPECT_NE(refusal_text(RunRefusal::OnOrBeforeHistoryLock, {{}, history}).find("Data Is Locked Till"),
            std::string::npos);
}

TEST(RepostRefusals, SeriesRowsCountOnlyTheTickedOnesOnce) {
  rt::Array list{Usual(rt::Array{Usual("A"), Usual(true), Usual("01")}),
                 Usual(rt::Array{Usual("B"), Usual(false), Usual("01")}),
                 Usual(rt::Array{Usual("A"), Usual(true), Usual("02")}), Usual("junk"),
                 Usual(rt::Array{Usual("C"), Usual(true), Usual("01")})};
  EXPECT_EQ(selected_series(list), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(series_rows(series_array(series_rows(list))).size(), 4u);
}

TEST_F(RepostSample, AnUntouchedMonthRepostsToTheSameLedgerSaveTheNotesAdjustedLater) {
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 5u);
  // Invoices a later credit note was adjusted against: reposting takes the
  // note into the invoice.
  std::set<long> noted;
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(company_.folder + "CRDRDTL.DBF", {.shared = true, .read_only = true}));
    for (t.go_top(); !t.eof(); t.skip())
      if (!t.deleted() && t.field_get("CDSICMSR").str() == "S") noted.insert(t.field_get("CDSICMNO").as_long());
  }
  const std::map<std::string, double> before = ledger();
  RepairLog log("Sales Reposting");
  const SalesRepostResult r = repost_sales(october(), log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.reposted, static_cast<long>(month.size())) << journal();
  EXPECT_EQ(r.skipped, 0) << journal();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  const std::map<std::string, double> after = ledger();
  std::set<std::string> noted_keys;
  for (const Invoice& i : month)
    if (noted.count(i.number)) noted_keys.insert("1SA" + std::string(6 - std::to_string(i.number).size(), '0') +
                                                 std::to_string(i.number));
  auto is_noted = [&](const std::string& k) { return noted_keys.count(k.substr(0, 9)) > 0; };
  for (const auto& [k, v] : before) {
    if (is_noted(k)) continue;
    auto it = after.find(k);
    ASSERT_NE(it, after.end()) << k;
    EXPECT_NEAR(it->second, v, 0.005) << k;
  }
  for (const auto& [k, v] : after)
    if (!is_noted(k)) EXPECT_TRUE(before.count(k)) << k;
  const std::vector<Invoice> now = invoices(kOctFirst, kOctLast);
  for (std::size_t i = 0; i < month.size(); ++i) {
    if (!noted.count(month[i].number)) {
      EXPECT_NEAR(now[i].net, month[i].net, 0.005) << month[i].number;
    } else {
      EXPECT_LT(now[i].net, month[i].net) << month[i].number;
      EXPECT_NEAR(voucher_party(month[i].number), -now[i].net, 0.005) << month[i].number;
    }
  }
  // Once more changes nothing.
  RepairLog again("Sales Reposting");
  ASSERT_TRUE(repost_sales(october(), again));
  EXPECT_EQ(ledger(), after);
}

TEST_F(RepostSample, AWrongNetAmountAndAStrayLineDateAreMended) {
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 2u);
  const Invoice& victim = month[1];
  // A net amount gone wrong and a line that lost its date, as a crash
  // between two writes would leave them.
  ASSERT_TRUE(rewrite_field("SIHDR", "SI_NO", "A" + six(victim.number), "SINETAMT", Usual(victim.net + 123.45)));
  ASSERT_TRUE(rewrite_field("STOCK", "ST_NO", "SA" + six(victim.number), "STDATE", Usual(victim.date - 40)));
  RepairLog log("Sales Reposting");
  ASSERT_TRUE(repost_sales(october(), log));
  bool found = false;
  for (const Invoice& i : invoices(kOctFirst, kOctLast))
    if (i.number == victim.number) {
      found = true;
      EXPECT_NEAR(i.net, victim.net, 0.005);
    }
  EXPECT_TRUE(found);
  dbf::Table st;
  ASSERT_TRUE(st.open(company_.folder + "STOCK.DBF", {.shared = true, .read_only = true}));
  for (st.go_top(); !st.eof(); st.skip())
    if (st.field_get("STSR").str() == "S" && st.field_get("STSEQNO").as_long() == victim.number)
      EXPECT_EQ(st.field_get("STDATE").as_date(), victim.date);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(RepostSample, ADocumentAnotherStationHoldsIsSkippedWholeAndJournaled) {
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 3u);
  const Invoice by_header = month[0], by_line = month[2];
  // Both documents carry a wrong net amount; the one held must keep it.
  for (const Invoice& i : {by_header, by_line})
    ASSERT_TRUE(rewrite_field("SIHDR", "SI_NO", "A" + six(i.number), "SINETAMT", Usual(i.net + 10)));
  const double header_party = voucher_party(by_header.number), line_party = voucher_party(by_line.number);
  {
    OtherStation a(company_.folder, "SIHDR", "SI_NO", "A" + six(by_header.number));
    OtherStation b(company_.folder, "STOCK", "ST_NO", "SA" + six(by_line.number));
    ASSERT_TRUE(a.held());
    ASSERT_TRUE(b.held());
    RepairLog log("Sales Reposting");
    const SalesRepostResult r = repost_sales(october(), log);
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.reposted, static_cast<long>(month.size()) - 2);
  }
  for (const Invoice& i : invoices(kOctFirst, kOctLast)) {
    if (i.number == by_header.number || i.number == by_line.number)
      EXPECT_NEAR(i.net, (i.number == by_header.number ? by_header.net : by_line.net) + 10, 0.005) << i.number;
    else if (i.number == month[1].number)
      EXPECT_NEAR(i.net, month[1].net, 0.005);
  }
  EXPECT_NEAR(voucher_party(by_header.number), header_party, 0.005);
  EXPECT_NEAR(voucher_party(by_line.number), line_party, 0.005);
  const std::string j = journal();
  EXPECT_NE(j.find("skipped SA" + six(by_header.number)), std::string::npos) << j;
  EXPECT_NE(j.find("skipped SA" + six(by_line.number)), std::string::npos) << j;
  EXPECT_NE(j.find("locked by another station"), std::string::npos) << j;
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(RepostSample, QuitStopsBetweenDocumentsAndTheRunIsJournaled) {
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  ASSERT_GT(month.size(), 4u);
  {
    rt::Ref<data::TRNLOG> log = data::open_table<data::TRNLOG>(data::unopened());
    ASSERT_TRUE(data::DBFCREATE(*log) && data::CREATEALLINDEX(*log));
    log->CLOSE();
  }
  StopProbe probe([](long asked) { return asked >= 3; });
  RepairLog log("Sales Reposting");
  RunProgress progress(false, {}, "Repost");
  const SalesRepostResult r = repost_sales(october(), log, &progress);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r.quitted);
  EXPECT_EQ(r.reposted, 3);
  log.close("SALESPOST", nullptr, "20251001-20251031");
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  const std::string j = journal();
  EXPECT_NE(j.find("stopped by the user"), std::string::npos) << j;
  EXPECT_NE(j.find("ended 3 changed, 0 skipped, 0 refused"), std::string::npos) << j;
  // One record of the run in the transaction log: the run, its range and its counts.
  dbf::Table t;
  ASSERT_TRUE(t.open(company_.folder + "TRNLOG.DBF", {.shared = true, .read_only = true}));
  int records = 0;
  for (t.go_top(); !t.eof(); t.skip())
    if (t.field_get("TLTRNID").str().rfind("SALESPOST", 0) == 0) {
      ++records;
      EXPECT_NE(t.field_get("TLSEQNO").str().find("20251001-20251031"), std::string::npos);
      EXPECT_EQ(t.field_get("TLTOTITEM").as_long(), 3);
      EXPECT_EQ(t.field_get("TLFLAG").str(), "R");
    }
  EXPECT_EQ(records, 1);
}

TEST_F(RepostSample, TheTaskRefusesALockedPeriodAndAnEmptySeriesAndJournalsIt) {
  util::working_dates().LOCKDATE = Date::from_ymd(2025, 10, 15);
  settings::set_globalconst({});
  auto task = rt::make_ref<SALESPOST>();
  EXPECT_FALSE(task->PBOK(Usual("S"), Usual(kOctFirst), Usual(kOctLast), Usual(), Usual("A")));
  EXPECT_NE(task->last_refusal().find("Data Lock Date"), std::string::npos) << task->last_refusal();
  auto empty = rt::make_ref<SALESPOST>();
  EXPECT_FALSE(empty->PBOK(Usual("S"), Usual(Date::from_ymd(2025, 11, 1)), Usual(kYearEnd), Usual(), Usual()));
  EXPECT_EQ(empty->last_refusal(), "Select Series");
  EXPECT_TRUE(host_.boxes().empty());  // a direct run shows nothing
  const std::string j = journal();
  EXPECT_NE(j.find("refused"), std::string::npos) << j;
  EXPECT_NE(j.find("Select Series"), std::string::npos) << j;
}

TEST_F(RepostSample, AFailingDiskDuringAVoucherLeavesTheLedgerSound) {
  const std::vector<Invoice> month = invoices(kOctFirst, kOctFirst + 2);
  ASSERT_FALSE(month.empty());
  SalesRepostRequest r = october();
  r.to = kOctFirst + 2;
  // Reposting the first days once more must change nothing, whichever write fails.
  for (long n = 1; n < 400; n += 7) {
    test::FaultLayer faults;
    os::io::ScopedLayer use(faults);
    faults.arm(n, test::FaultLayer::Kind::NoSpace, false);
    {
      RepairLog log("Sales Reposting");
      const SalesRepostResult done = repost_sales(r, log);
      // A failed write stops the run with the document named.
      if (faults.fired() && !done) EXPECT_NE(done.stopped.find("SA"), std::string::npos) << done.stopped;
    }
    const bool fired = faults.fired();
    faults.disarm();
    EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{}) << "change #" << n;
    if (!fired) break;
  }
}

}  // namespace
}  // namespace quim::maintenance::reposting
