// The packing-slip and purchase-challan repostings on a small company of
// three slips (challans) that each need several rows changed: a write
// failing anywhere in turn, Quit between documents, a direct run without a
// series, and a failed run seen through the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "maintenance/reposting/chlnrepost.h"
#include "maintenance/reposting/packrepost.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "repairs_support.h"
#include "support/fault_layer.h"
#include "support/fault_loop.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

namespace quim::test {
namespace {

namespace rp = maintenance::reposting;
namespace fs = std::filesystem;
using rt::Date;
using rt::Usual;

const Date kFrom = ymd(2025, 10, 1), kTo = ymd(2025, 10, 31), kDay = ymd(2025, 10, 6);

std::string read_text(const std::string& path) {
  const std::optional<std::string> b = file_bytes(path);
  return b ? *b : std::string();
}

long whole(data::DBFSERVER& t, const char* f) {
  const Usual v = t.FIELDGET(Usual(f));
  return v.is_number() ? std::lround(v.as_double()) : -1;
}
std::string text(data::DBFSERVER& t, const char* f) {
  const Usual v = t.FIELDGET(Usual(f));
  return v.is_string() ? util::rtrim(v.str()) : v.is_date() ? v.as_date().dtos() : std::string("?");
}

// Every document (slip or challan) as the sorted texts of its rows.
using Documents = std::map<std::string, std::multiset<std::string>>;

// The rows of a table, each given to `f`; deleted rows are passed over.
void each_row(const char* cls, const std::function<void(data::DBFSERVER&)>& f) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(cls), data::unopened()),
                                       {.access = data::Access::ReadOnly, .order = Usual(0L)});
  ASSERT_TRUE(t) << cls;
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
    if (!t->DELETED()) f(*t);
}

// An index whose update a fault cut short is rebuilt first, as the program
// asks the user to.
void rebuild_indexes() {
  for (const auto& e : fs::directory_iterator(rt::settings().default_dir)) {
    if (e.path().extension() != ".DBF") continue;
    dbf::Table t;
    ASSERT_TRUE(t.open(e.path().string(), {.shared = false, .repair_index = true})) << e.path();
    t.reindex();
    t.close();
  }
}

// A company whose files can be put back as they were before each run.
class SlipCompany : public RepairsCompany {
 protected:
  void keep_as_start() {
    for (const auto& e : fs::directory_iterator(co_.path("")))
      fs::copy_file(e.path(), start_ / e.path().filename().string(), fs::copy_options::overwrite_existing);
  }
  void back_to_start() {
    for (const auto& e : fs::directory_iterator(co_.path(""))) fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(start_.path()))
      fs::copy_file(e.path(), co_.path(e.path().filename().string()));
  }
  std::string journal() const { return read_text(co_.path("REPAIR.LOG")); }

  TempDir start_{"slips_start"};
};

// ---------------------------------------------------------------- packing slips

// Slip A-1: item 1 open with a partial link and no own line (a "K" line to
// add, the link to clear); item 2 converted into S A-77, whose stock line
// carries another series, number and date (restamped, re-dated) and whose
// own line is still there twice (both deleted); item 3 linked to S A-78,
// whose stock line says S A-71: only the number differs, so the stock line
// stays and the packing line is relinked to it. Slip A-2: no packing
// lines, its own line of item 1 and a converted line of item 2 (both
// re-created). Slip B-3 without a header: item 1 open without its own line
// (added), an orphaned own line of item 2 (deleted).
class SlipReposting : public SlipCompany {
 protected:
  void SetUp() override {
    SlipCompany::SetUp();
    co_.make({"PKHDR", "PACKING", "STOCK"});
    put("PKHDR", {header("A", 1), header("A", 2)});
    put("PACKING", {line("A", 1, 1, "S", " ", 0), line("A", 1, 2, "S", "A", 77), line("A", 1, 3, "S", "A", 78),
                    line("B", 3, 1, " ", " ", 0)});
    put("STOCK", {stock("S", "B", 70, 2, "A", 1, ymd(2025, 9, 30)), stock("K", "A", 1, 2, " ", 0),
                  stock("K", "A", 1, 2, " ", 0), stock("S", "A", 71, 3, "A", 1), stock("K", "A", 2, 1, " ", 0),
                  stock("C", "A", 80, 2, "A", 2), stock("K", "B", 3, 2, " ", 0)});
    keep_as_start();
    before_ = slips();
    rp::RepairLog log("Packing Slip Reposting");
    const rp::PackingRepostResult r = rp::repost_packing_slips(kFrom, kTo, {}, log);
    ASSERT_TRUE(r) << r.stopped;
    ASSERT_EQ(r.skipped, 0);
    after_ = slips();
    back_to_start();
  }
  static Values header(const char* series, long no) {
    return {{"PHSERIES", Usual(series)}, {"PHSEQNO", Usual(no)}, {"PHDATE", Usual(kDay)},
            {"PHSTOCKIST", Usual("C01")}};
  }
  static Values line(const char* series, long no, long item, const char* sr, const char* st_series, long st_no) {
    return {{"PKSERIES", Usual(series)}, {"PKSEQNO", Usual(no)},         {"PKISEQNO", Usual(item)},
            {"PKDATE", Usual(kDay)},     {"PKPDCODE", Usual("P1")},      {"PKBHNO", Usual("B1")},
            {"PKQTY", Usual(10L)},       {"PKSTSR", Usual(sr)},          {"PKSTSERIES", Usual(st_series)},
            {"PKSTSEQNO", Usual(st_no)}, {"PKSTOCKIST", Usual("C01")}};
  }
  static Values stock(const char* sr, const char* series, long no, long item, const char* ch_series, long ch_no,
                      Date date = kDay) {
    return {{"STSR", Usual(sr)},           {"STSERIES", Usual(series)},   {"STSEQNO", Usual(no)},
            {"STOSEQNO", Usual(item)},     {"STCHSERIES", Usual(ch_series)}, {"STCHSEQNO", Usual(ch_no)},
            {"STDATE", Usual(date)},       {"STPDCODE", Usual("P1")},     {"STBHNO", Usual("B1")},
            {"STQTYIN", Usual(10L)}};
  }

  // The slips as their packing lines, own lines and converted lines show them.
  Documents slips() {
    Documents out;
    each_row("PACKING", [&](data::DBFSERVER& t) {
      out["slip " + text(t, "PKSERIES") + "-" + std::to_string(whole(t, "PKSEQNO"))].insert(
          "packing " + std::to_string(whole(t, "PKISEQNO")) + " " + text(t, "PKSTSR") + text(t, "PKSTSERIES") +
          std::to_string(whole(t, "PKSTSEQNO")) + " " + text(t, "PKDATE") + " " + std::to_string(whole(t, "PKQTY")));
    });
    each_row("STOCK", [&](data::DBFSERVER& t) {
      const bool own = text(t, "STSR") == "K";
      const std::string slip = own ? text(t, "STSERIES") + "-" + std::to_string(whole(t, "STSEQNO"))
                                   : text(t, "STCHSERIES") + "-" + std::to_string(whole(t, "STCHSEQNO"));
      out["slip " + slip].insert("stock " + text(t, "STSR") + text(t, "STSERIES") + std::to_string(whole(t, "STSEQNO")) +
                                 "/" + std::to_string(whole(t, "STOSEQNO")) + " " + text(t, "STDATE") + " " +
                                 std::to_string(whole(t, "STQTYIN")));
    });
    return out;
  }

  Documents before_, after_;
};

TEST_F(SlipReposting, TheFixtureChangesEverySlipInSeveralRows) {
  ASSERT_EQ(after_.size(), 3u);
  for (const auto& [slip, rows] : after_) EXPECT_NE(before_[slip], rows) << slip;
  EXPECT_EQ(after_["slip A-1"], (std::multiset<std::string>{"packing 1 0 20251006 10", "packing 2 SA77 20251006 10",
                                                            "packing 3 SA71 20251006 10", "stock KA1/1 20251006 10",
                                                            "stock SA77/2 20251006 10", "stock SA71/3 20251006 10"}));
  EXPECT_EQ(after_["slip B-3"], (std::multiset<std::string>{"packing 1 0 20251006 10", "stock KB3/1 20251006 10"}));
}

// Each slip after a failed run: as it was, or as a whole run leaves it, or
// named in the journal as one to check (only when it could not be put back).
void expect_whole(const Documents& before, const Documents& after, const Documents& now, const std::string& journal) {
  std::set<std::string> names;
  for (const Documents* d : {&before, &after, &now})
    for (const auto& [n, rows] : *d) names.insert(n);
  auto rows_of = [](const Documents& d, const std::string& n) {
    const auto it = d.find(n);
    return it == d.end() ? std::multiset<std::string>{} : it->second;
  };
  for (const std::string& n : names) {
    const auto rows = rows_of(now, n);
    if (rows == rows_of(before, n) || rows == rows_of(after, n)) continue;
    EXPECT_NE(journal.find(n + " - stopped by an error"), std::string::npos) << n << " is half changed";
    EXPECT_NE(journal.find("must be checked"), std::string::npos) << n << " is half changed and not named";
  }
}

// After a run that stopped at a document: the ones before it done, the
// ones after it untouched, and it named, with the error, in the journal.
void expect_stopped_in_order(const Documents& before, const Documents& after, const Documents& now,
                             const std::string& stopped, const std::string& journal) {
  std::string at;
  for (const auto& [n, rows] : after)
    if (stopped.find("stopped at " + n + ":") != std::string::npos) at = n;
  ASSERT_FALSE(at.empty()) << "the failure names no document: " << stopped;
  EXPECT_NE(journal.find(at + " - stopped by an error"), std::string::npos) << journal;
  for (const auto& [n, rows] : after) {
    if (n < at) EXPECT_EQ(now.at(n), rows) << n << " before the failure is not done";
    if (n > at) EXPECT_EQ(now.count(n) ? now.at(n) : std::multiset<std::string>{}, before.count(n) ? before.at(n) : std::multiset<std::string>{})
        << n << " after the failure was changed";
  }
}

// After one failed write: the document it stopped at went back whole,
// unless the write left an index to be rebuilt, which takes no more writes
// (then the journal says it must be checked); either way the documents
// before it are done and those after it untouched.
void expect_put_back(const Documents& before, const Documents& after, const Documents& now,
                     const std::string& stopped, const std::string& journal) {
  if (journal.find("must be checked") != std::string::npos)
    EXPECT_NE(journal.find("the index must be rebuilt"), std::string::npos) << journal;
  expect_stopped_in_order(before, after, now, stopped, journal);
}

// What a run that may fail says.
struct RunOutcome {
  bool ok;
  std::string stopped;
};

// Runs `repost` again and again, a write failing in turn (each mode of the
// fault loop), the files put back to the start before each: a run that says
// it finished has done every document; one that failed left each document
// whole, said where it stopped and, after one failed write, kept the
// documents before that one done and those after it untouched; and a run
// once the disk is sound again finishes the work.
void fail_every_write(const std::function<void()>& back_to_start, const std::function<RunOutcome()>& repost,
                      const std::function<Documents()>& documents, const Documents& before, const Documents& after,
                      const std::function<std::string()>& journal) {
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  RunOutcome r{};
  const long faulted = for_each_fault(
      faults, back_to_start,
      [&] {
        r = repost();
        return r.ok;
      },
      [&](const FaultRun& run) {
        rebuild_indexes();
        const Documents now = documents();
        const std::string j = journal();
        if (run.reported) {
          EXPECT_EQ(now, after) << "a run that says it finished left documents undone";
          return;
        }
        expect_whole(before, after, now, j);
        if (!run.mode->sticky) expect_put_back(before, after, now, r.stopped, j);
        const RunOutcome second = repost();
        EXPECT_TRUE(second.ok) << second.stopped;
        EXPECT_EQ(documents(), after) << "the run after the failure";
      });
  EXPECT_GT(faulted, 0);
}

TEST_F(SlipReposting, AWriteFailingAnywhereLeavesEverySlipWholeAndTheRunSaysWhere) {
  fail_every_write([&] { back_to_start(); },
                   [&] {
                     rp::RepairLog log("Packing Slip Reposting");
                     const rp::PackingRepostResult r = rp::repost_packing_slips(kFrom, kTo, {}, log);
                     return RunOutcome{bool(r), r.stopped};
                   },
                   [&] { return slips(); }, before_, after_, [&] { return journal(); });
}

TEST_F(SlipReposting, QuitBetweenSlipsLeavesTheDoneOnesDoneAndTheRestUntouched) {
  rp::StopProbe quit([](long asked) { return asked >= 1; });  // Quit answered during the first slip
  rp::RepairLog log("Packing Slip Reposting");
  rp::RunProgress progress(false, {}, "Update Packing and Stock Please Wait..");
  const rp::PackingRepostResult r = rp::repost_packing_slips(kFrom, kTo, {}, log, &progress);
  log.close();
  EXPECT_TRUE(r) << r.stopped;
  EXPECT_TRUE(r.quitted);
  const Documents now = slips();
  EXPECT_EQ(now.at("slip A-1"), after_.at("slip A-1"));
  EXPECT_EQ(now.at("slip A-2"), before_.at("slip A-2"));
  EXPECT_EQ(now.at("slip B-3"), before_.at("slip B-3"));
  const std::string j = journal();
  EXPECT_NE(j.find("stopped by the user"), std::string::npos) << j;
  EXPECT_NE(j.find("changed slip A-1 - stock line"), std::string::npos) << j;
  EXPECT_EQ(j.find("changed slip A-2"), std::string::npos) << j;
}

TEST_F(SlipReposting, AStationHoldingOneRowOfASlipLeavesThatSlipWhole) {
  RecordHolder other("STOCK", {2});  // the own line of A-1 item 2, which the run would delete
  ASSERT_TRUE(other.held());
  rp::RepairLog log("Packing Slip Reposting");
  const rp::PackingRepostResult r = rp::repost_packing_slips(kFrom, kTo, {}, log);
  log.close();
  EXPECT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.skipped, 1);
  const Documents now = slips();
  EXPECT_EQ(now.at("slip A-1"), before_.at("slip A-1"));  // not even its restamp or its new own line
  EXPECT_EQ(now.at("slip A-2"), after_.at("slip A-2"));
  EXPECT_EQ(now.at("slip B-3"), after_.at("slip B-3"));
  EXPECT_NE(journal().find("slip A-1 - record 2 of"), std::string::npos) << journal();
}

TEST_F(SlipReposting, ADirectRunWithoutASeriesCoversEverySeries) {
  auto task = rt::make_ref<rp::PACKINGREPOSTING>();
  EXPECT_TRUE(task->PBOK(Usual(kFrom), Usual(kTo), Usual()));
  EXPECT_EQ(task->last_refusal(), "");
  EXPECT_EQ(slips(), after_);
}

// What the passes cannot repair is listed once per converted document, in
// the order found: slip C-5, converted into S A-90, has item 1 with 10 + 2.5
// free against 10 + 2 on its stock line (whole free quantities agree),
// item 2 with a replacement quantity the stock line lacks and item 3 with
// another product (both failing: one entry); slip C-6, converted into C
// A-91, has another batch on its stock line; slip C-7 agrees throughout.
// The direct run writes the list to the error file.
class SlipRecheck : public SlipReposting {
 protected:
  void SetUp() override {
    SlipCompany::SetUp();
    co_.make({"PKHDR", "PACKING", "STOCK"});
    put("PKHDR", {header("C", 5), header("C", 6), header("C", 7)});
    put("PACKING", {with(line("C", 5, 1, "S", "A", 90), {{"PKFREEQTY", Usual(2.5)}}),
                    with(line("C", 5, 2, "S", "A", 90), {{"PKREPLQTY", Usual(1L)}}),
                    with(line("C", 5, 3, "S", "A", 90), {{"PKPDCODE", Usual("P2")}}), line("C", 6, 1, "C", "A", 91),
                    line("C", 7, 1, "S", "A", 92)});
    put("STOCK", {with(stock("S", "A", 90, 1, "C", 5), {{"STFREEQTY", Usual(2L)}}), stock("S", "A", 90, 2, "C", 5),
                  stock("S", "A", 90, 3, "C", 5), with(stock("C", "A", 91, 1, "C", 6), {{"STBHNO", Usual("B2")}}),
                  stock("S", "A", 92, 1, "C", 7)});
    before_ = slips();
  }
  static Values with(Values v, const Values& more) {
    for (const auto& [field, value] : more) {
      auto at = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.first == field; });
      if (at != v.end()) at->second = value; else v.emplace_back(field, value);
    }
    return v;
  }
};

TEST_F(SlipRecheck, ListsEachConvertedDocumentThatStillDisagreesOnce) {
  rp::RepairLog log("Packing Slip Reposting");
  const rp::PackingRepostResult r = rp::repost_packing_slips(kFrom, kTo, {}, log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.errors, (std::vector<std::string>{"SC000005", "CC000006"}));
  EXPECT_EQ(slips(), before_) << "the recheck repairs nothing of these";

  auto task = rt::make_ref<rp::PACKINGREPOSTING>();
  EXPECT_TRUE(task->PBOK(Usual(kFrom), Usual(kTo), Usual()));
  EXPECT_EQ(read_text(co_.path("ChkPkST.PRN")),
            "Please Check Following Entries\r\n------------------------------\r\nSC000005\r\nCC000006\r\n");
}

TEST_F(SlipReposting, AFailedWindowRunSaysWhereItStoppedAndNeverCompleted) {
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  util::BoxRecorder boxes({true});  // OK to the warning
  FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  host.answer_modal([&](gui::Window& w) {
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    gui::Driver d(p);
    d.set_value("IDATE", Usual(kFrom));
    d.set_value("LDATE", Usual(kTo));
    faults.arm(3, FaultLayer::Kind::NoSpace, true);
    p.PUSHOKBUTTON();
    faults.disarm();
    if (!p.destroyed()) p.PUSHEXITBUTTON();
    return Usual();
  });
  auto task = rt::make_ref<rp::PACKINGREPOSTING>();
  EXPECT_FALSE(task->SHOW());
  ASSERT_TRUE(faults.fired());
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Warning!!");
  EXPECT_NE(boxes.boxes()[1].text.find("The reposting stopped at slip A-1"), std::string::npos)
      << boxes.boxes()[1].text;
  EXPECT_EQ(boxes.boxes()[1].text.find("Completed"), std::string::npos);
}

// ---------------------------------------------------------------- purchase challans

// Challan A-1: item 1 billed into bill A-50, whose purchase line carries
// bill 49 (restamped) and whose own line is still there (deleted); item 2
// unbilled with a stray bill series and no own line (added, the link
// blanked); item 3 unbilled but bought on bill A-51 (linked). Challan A-2:
// no lines, an own line of item 1 (re-created). Challan B-3 without a
// header: an orphaned own line of item 1 (deleted), item 2 unbilled without
// its own line (added).
class ChallanReposting : public SlipCompany {
 protected:
  void SetUp() override {
    SlipCompany::SetUp();
    co_.make({"CHLNHDR", "CHLNDTL", "STOCK"});
    put("CHLNHDR", {{{"LHSERIES", Usual("A")}, {"LHSEQNO", Usual(1L)}, {"LHSPCD", Usual("S01")}},
                    {{"LHSERIES", Usual("A")}, {"LHSEQNO", Usual(2L)}, {"LHSPCD", Usual("S01")}}});
    put("CHLNDTL", {line("A", 1, 1, "P1", "A", 50), line("A", 1, 2, "P2", "A", 0), line("A", 1, 3, "P3", " ", 0),
                    line("B", 3, 2, "P2", " ", 0)});
    put("STOCK", {stock("P", "A", 49, "A", 1, "P1"), stock("p", "A", 1, " ", 1, "P1"),
                  stock("P", "A", 51, "A", 1, "P3"), stock("p", "A", 2, " ", 1, "P4"),
                  stock("p", "B", 3, " ", 1, "P5")});
    keep_as_start();
    before_ = challans();
    rp::RepairLog log("Purchase Challan Reposting");
    const rp::ChallanRepostResult r = rp::repost_purchase_challans(kFrom, kTo, {}, log);
    ASSERT_TRUE(r) << r.stopped;
    ASSERT_EQ(r.skipped, 0);
    after_ = challans();
    back_to_start();
  }
  static Values line(const char* series, long no, long item, const char* product, const char* bill_series,
                     long bill) {
    return {{"LDSERIES", Usual(series)},      {"LDSEQNO", Usual(no)},     {"LDISEQNO", Usual(item)},
            {"LDDATE", Usual(kDay)},          {"LDPDCODE", Usual(product)}, {"LDBHNO", Usual("B1")},
            {"LDQTY", Usual(5L)},             {"LDPSERIES", Usual(bill_series)}, {"LDPSEQNO", Usual(bill)}};
  }
  static Values stock(const char* sr, const char* series, long no, const char* o_series, long o_no,
                      const char* product) {
    return {{"STSR", Usual(sr)},
            {"STSERIES", Usual(series)},
            {"STSEQNO", Usual(no)},
            {"STOSERIES", Usual(o_series)},
            {"STOSEQNO", Usual(o_no)},
            {"STDATE", Usual(kDay)},
            {"STPDCODE", Usual(product)},
            {"STBHNO", Usual("B1")},
            {"STQTYIN", Usual(5L)}};
  }

  // The challans as their lines, purchase lines and own lines show them.
  Documents challans() {
    Documents out;
    each_row("CHLNDTL", [&](data::DBFSERVER& t) {
      out["challan " + text(t, "LDSERIES") + "-" + std::to_string(whole(t, "LDSEQNO"))].insert(
          "line " + std::to_string(whole(t, "LDISEQNO")) + " " + text(t, "LDPDCODE") + " " + text(t, "LDPSERIES") +
          std::to_string(whole(t, "LDPSEQNO")));
    });
    each_row("STOCK", [&](data::DBFSERVER& t) {
      const bool own = text(t, "STSR") == "p";
      const std::string challan = own ? text(t, "STSERIES") + "-" + std::to_string(whole(t, "STSEQNO"))
                                      : text(t, "STOSERIES") + "-" + std::to_string(whole(t, "STOSEQNO"));
      out["challan " + challan].insert("stock " + text(t, "STSR") + text(t, "STSERIES") +
                                       std::to_string(whole(t, "STSEQNO")) + "/" + std::to_string(whole(t, "STOSEQNO")) +
                                       " " + text(t, "STPDCODE") + " " + std::to_string(whole(t, "STQTYOUT")));
    });
    return out;
  }

  Documents before_, after_;
};

TEST_F(ChallanReposting, TheFixtureChangesEveryChallanInSeveralRows) {
  ASSERT_EQ(after_.size(), 3u);
  for (const auto& [challan, rows] : after_) EXPECT_NE(before_[challan], rows) << challan;
  EXPECT_EQ(after_["challan A-1"],
            (std::multiset<std::string>{"line 1 P1 A50", "line 2 P2 0", "line 3 P3 A51", "stock PA50/1 P1 0",
                                        "stock PA51/1 P3 0", "stock pA1/2 P2 5"}));
}

TEST_F(ChallanReposting, AWriteFailingAnywhereLeavesEveryChallanWholeAndTheRunSaysWhere) {
  fail_every_write([&] { back_to_start(); },
                   [&] {
                     rp::RepairLog log("Purchase Challan Reposting");
                     const rp::ChallanRepostResult r = rp::repost_purchase_challans(kFrom, kTo, {}, log);
                     return RunOutcome{bool(r), r.stopped};
                   },
                   [&] { return challans(); }, before_, after_, [&] { return journal(); });
}

TEST_F(ChallanReposting, QuitBetweenChallansLeavesTheDoneOnesDoneAndTheRestUntouched) {
  rp::StopProbe quit([](long asked) { return asked >= 2; });  // Quit answered during the second challan
  rp::RepairLog log("Purchase Challan Reposting");
  rp::RunProgress progress(false, {}, "Update P.Challan and Stock Please Wait..");
  const rp::ChallanRepostResult r = rp::repost_purchase_challans(kFrom, kTo, {}, log, &progress);
  log.close();
  EXPECT_TRUE(r) << r.stopped;
  EXPECT_TRUE(r.quitted);
  const Documents now = challans();
  EXPECT_EQ(now.at("challan A-1"), after_.at("challan A-1"));
  EXPECT_EQ(now.at("challan A-2"), after_.at("challan A-2"));
  EXPECT_EQ(now.at("challan B-3"), before_.at("challan B-3"));
  EXPECT_NE(journal().find("stopped by the user"), std::string::npos) << journal();
}

TEST_F(ChallanReposting, ADirectRunWithoutASeriesCoversEverySeries) {
  auto task = rt::make_ref<rp::PCHALLANREPOSTING>();
  EXPECT_TRUE(task->PBOK(Usual(kFrom), Usual(kTo), Usual()));
  EXPECT_EQ(task->last_refusal(), "");
  EXPECT_EQ(challans(), after_);
}

}  // namespace
}  // namespace quim::test
