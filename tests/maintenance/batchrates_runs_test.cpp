// The four batch rate updates stopped by Quit half way and met by a batch
// another station holds, on the sample company with a small group of its
// own: group "ZZ" of products ZZA, ZZB and ZZC, each with batch 1 bought on
// a purchase line with free goods and batch 2 without one; ZZB also has
// batch 3, bought like batch 1.
//
// Every batch of the company starts marked (net and institution prices
// 0.37, scheme "0+0", tax types "OLD"), so a batch a run wrote shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/accounting/fields.h"
#include "maintenance/batchrates/instrate.h"
#include "maintenance/batchrates/netrate.h"
#include "maintenance/batchrates/schemes.h"
#include "maintenance/batchrates/taxtypes.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/symbol.h"
#include "platform/os/file_io.h"
#include "repost_fixture.h"
#include "sample_rows.h"
#include "support/fault_loop.h"
#include "ui/dialogs/progresswin.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {
namespace {

using batchrates::RunOutcome;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;

constexpr double kMark = 0.37;

// What a run left on one batch.
enum class Mark { Written, Untouched, Neither };

// One unit of a run's walk (a product, or a batch record) and its batches.
struct Unit {
  std::string name;
  std::vector<std::pair<std::string, Mark>> batches;  // product/batch and its mark
};

// The batches of a product, in batch order, with the mark `mark` gives.
Unit product_unit(const std::string& code, const std::function<Mark(data::DBFSERVER&)>& mark) {
  Unit u{util::trim(code), {}};
  for (const char* name : {"BATCH", "EXBATCH"}) {
    Table b = open_table(name, "BH_PB", true);
    if (!b) continue;
    for (b->SEEK(Usual(code), Usual(true)); !b->EOF_() && text_at(*b, "BHPDCODE") == code; b->SKIP(1))
      if (!b->DELETED())
        u.batches.emplace_back(util::trim(code) + "/" + util::trim(text_at(*b, "BHNO")), mark(*b));
  }
  return u;
}
Mark price_mark(data::DBFSERVER& b, const char* field) {
  return std::abs(number_at(b, field) - kMark) < 0.001 ? Mark::Untouched : Mark::Written;
}
// The group's products in the walk's order.
std::vector<Unit> group_units(const char* field) {
  std::vector<Unit> out;
  for (const char* code : {"ZZA", "ZZB", "ZZC"})
    out.push_back(product_unit(padded(code, 12), [field](data::DBFSERVER& b) { return price_mark(b, field); }));
  return out;
}
// Every product in code order, its batches written when they carry its
// tax types.
std::vector<Unit> tax_units() {
  std::vector<Unit> out;
  Table p = open_table("PRODUCT", "PD_CD");
  for (p->GOTOP(); !p->EOF_(); p->SKIP(1)) {
    if (p->DELETED()) continue;
    const std::string pt = util::trim(text_at(*p, "PDPTXSEQNO")), st = util::trim(text_at(*p, "PDSTXSEQNO"));
    out.push_back(product_unit(text_at(*p, "PDCODE"), [&](data::DBFSERVER& b) {
      const std::string bp = util::trim(text_at(b, "BHPTXSEQNO")), bs = util::trim(text_at(b, "BHSTXSEQNO"));
      if (bp == "OLD" && bs == "OLD") return Mark::Untouched;
      return bp == pt && bs == st ? Mark::Written : Mark::Neither;
    }));
  }
  return out;
}
// Every batch record in batch order.
std::vector<Unit> scheme_units() {
  std::vector<Unit> out;
  Table b = open_table("BATCH", "BH_PB");
  for (b->GOTOP(); !b->EOF_(); b->SKIP(1)) {
    if (b->DELETED()) continue;
    const std::string name = util::trim(text_at(*b, "BHPDCODE")) + "/" + util::trim(text_at(*b, "BHNO"));
    out.push_back({name, {{name, util::trim(text_at(*b, "BHPART")) == "0+0" ? Mark::Untouched : Mark::Written}}});
  }
  return out;
}

class BatchRuns : public RepostSample {
 protected:
  void SetUp() override {
    RepostSample::SetUp();
    if (HasFatalFailure()) return;
    add_group();
  }

  void add_group() {
    Table stock = open_table("STOCK", nullptr), batch = open_table("BATCH", "BH_PB"),
          product = open_table("PRODUCT", "PD_CD"), group = open_table("GROUP", "GP_CD"),
          methods = open_table("PURMAS", "PM_NM");
    ASSERT_TRUE(stock && batch && product && group && methods);
    // The group's purchase method allows institution prices.
    append_copy(*methods, nullptr, {{"PMNAME", Usual("INSTPM")}, {"PMTDFLAG", Usual("R")}, {"PMIPFLAG", Usual(true)}});
    append_copy(*group, nullptr, {{"GPCODE", Usual("ZZ")}, {"GPNAME", Usual("ZZ Group")}, {"GPPMNAME", Usual("INSTPM")}});
    ASSERT_TRUE(to_purchase_line(*stock)) << "the sample has no purchase line";
    product->GOTOP();
    for (const char* code : {"ZZA", "ZZB", "ZZC"})
      append_copy(*product, product.get(),
              {{"PDCODE", Usual(code)}, {"PDGPCODE", Usual("ZZ")}, {"PDNAME", Usual(std::string("ZZ ") + code)}});
    batch->GOTOP();
    struct New {
      const char* product;
      const char* no;
      double mrp;
      bool bought;
    };
    for (const New& b : {New{"ZZA", "1", 100, true}, New{"ZZA", "2", 50, false}, New{"ZZB", "1", 100, true},
                         New{"ZZB", "2", 50, false}, New{"ZZB", "3", 200, true}, New{"ZZC", "1", 100, true},
                         New{"ZZC", "2", 50, false}}) {
      append_copy(*batch, batch.get(),
              {{"BHPDCODE", Usual(b.product)}, {"BHNO", Usual(b.no)}, {"BHMRP", Usual(b.mrp)},
               {"BHBOXSIZE", Usual(1.0)}, {"BHPPRICE", Usual(10.0)}, {"BHOPQTY", Usual(10.0)},
               {"BHOPFRQTY", Usual(0.0)}, {"BHCURQTY", Usual(0.0)}});
      if (b.bought)
        append_copy(*stock, stock.get(),
                {{"STPDCODE", Usual(b.product)}, {"STBHNO", Usual(b.no)}, {"STBOXSIZE", Usual(1.0)},
                 {"STQTYIN", Usual(10.0)}, {"STFREEQTY", Usual(1.0)}});
    }
    // Every batch of the company, live and expired, marked.
    for (const char* name : {"BATCH", "EXBATCH"}) {
      Table t = open_table(name, nullptr, true);
      if (!t) continue;
      for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
        if (t->DELETED()) continue;
        ASSERT_TRUE(t->RLOCK());
        for (auto [field, value] : {std::pair{"BHNPRICE", Usual(kMark)}, {"BHIPRICE", Usual(kMark)},
                                    {"BHPART", Usual("0+0")}, {"BHPTXSEQNO", Usual("OLD")}, {"BHSTXSEQNO", Usual("OLD")}})
          t->FIELDPUT(Usual(field), value);
        ASSERT_TRUE(t->COMMITANDUNLOCK());
      }
    }
  }

};

// A run of the table: how it is started and the units it walks.
struct RunCase {
  const char* name;
  std::function<RunOutcome(RepairLog&, RunProgress*)> run;
  std::function<std::vector<Unit>()> units;
};

const std::vector<RunCase>& run_cases() {
  static const std::vector<RunCase> cases{
      {"Batch Net Rate Update",
       [](RepairLog& log, RunProgress* p) -> RunOutcome {
         return batchrates::update_net_rates({padded("ZZ", 4)}, log, p);
       },
       [] { return group_units("BHNPRICE"); }},
      {"Batch Institution Rate Update",
       [](RepairLog& log, RunProgress* p) -> RunOutcome {
         return batchrates::update_institution_rates({padded("ZZ", 4)}, log, p);
       },
       [] { return group_units("BHIPRICE"); }},
      {"Batch Tax Type Update",
       [](RepairLog& log, RunProgress* p) -> RunOutcome { return batchrates::update_batch_tax_types(true, false, log, p); },
       tax_units},
      {"Batch Purchase Scheme Update",
       [](RepairLog& log, RunProgress* p) -> RunOutcome {
         return batchrates::update_batch_schemes(batchrates::scheme_folders(false), log, p);
       },
       scheme_units},
  };
  return cases;
}

// The batches of the units as `want` says they should stand; the number
// written.
int expect_marks(const std::vector<Unit>& units, const std::function<Mark(std::size_t unit, const std::string&)>& want) {
  int written = 0;
  for (std::size_t i = 0; i < units.size(); ++i)
    for (const auto& [batch, mark] : units[i].batches) {
      EXPECT_EQ(mark, want(i, batch)) << "unit " << i << " (" << units[i].name << "), batch " << batch;
      if (mark == Mark::Written) ++written;
    }
  return written;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(BatchRuns, QuitStopsBetweenUnitsAndTheJournalAndTheClosingCountsSaySo) {
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(c.name);
    const std::size_t before = journal().size();
    // Quit is answered while the second unit is worked on: the third is
    // never begun.
    StopProbe stop([](long asked) { return asked >= 2; });
    RunProgress progress(false, {}, c.name);
    RepairLog log(c.name);
    const RunOutcome r = c.run(log, &progress);
    log.close();
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_TRUE(r.quitted);
    const std::vector<Unit> units = c.units();
    ASSERT_GT(units.size(), 2u);
    const int written =
        expect_marks(units, [](std::size_t unit, const std::string&) { return unit < 2 ? Mark::Written : Mark::Untouched; });
    EXPECT_GT(written, 0);
    EXPECT_EQ(log.changed_count(), written);
    EXPECT_EQ(log.skipped_count(), 0);
    const std::string j = journal().substr(before);
    EXPECT_EQ(count_of(j, "stopped by the user"), 1u) << j;
    EXPECT_NE(j.find("ended " + log.counts_text()), std::string::npos) << j;
    const std::string box = batchrates::closing_text("Updation Completed", r, log);
    EXPECT_NE(box.find("Updation Completed (stopped by the user)"), std::string::npos) << box;
    EXPECT_NE(box.find(log.counts_text()), std::string::npos) << box;
    EXPECT_NE(box.find("See " + log.path()), std::string::npos) << box;
  }
}

TEST_F(BatchRuns, ABatchAnotherStationHoldsIsSkippedAndListedAndTheRestIsDone) {
  OtherStation other(company_.folder, "BATCH", "BH_PB",
                     padded("ZZB", 12) + util::pad_left("2", std::size_t(settings::sysconst().BHNOWIDTH)));
  ASSERT_TRUE(other.held());
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(c.name);
    const std::size_t before = journal().size();
    RepairLog log(c.name);
    const RunOutcome r = c.run(log, nullptr);
    log.close();
    ASSERT_TRUE(r) << r.stopped;
    EXPECT_FALSE(r.quitted);
    EXPECT_EQ(r.skipped, 1);
    const int written = expect_marks(c.units(), [](std::size_t, const std::string& batch) {
      return batch == "ZZB/2" ? Mark::Untouched : Mark::Written;
    });
    EXPECT_EQ(log.changed_count(), written);
    EXPECT_EQ(log.skipped_count(), 1);
    const std::string j = journal().substr(before);
    EXPECT_EQ(count_of(j, "ZZB/2"), 1u) << j;
    EXPECT_NE(j.find("skipped ZZB/2"), std::string::npos) << j;
    EXPECT_NE(batchrates::closing_text("Completed", r, log).find("See " + log.path()), std::string::npos);
  }
}

TEST_F(BatchRuns, ADirectlyPricedBatchHeldElsewhereIsJournaledOnceAndTheRatioComesFromAnother) {
  // ZZB/1 is held: ZZB/3, bought too, sets the ratio; the ratio pass tries
  // ZZB/1 again and it stays held.
  OtherStation other(company_.folder, "BATCH", "BH_PB",
                     padded("ZZB", 12) + util::pad_left("1", std::size_t(settings::sysconst().BHNOWIDTH)));
  ASSERT_TRUE(other.held());
  const std::size_t before = journal().size();
  RepairLog log("Batch Net Rate Update");
  const batchrates::NetRateResult r = batchrates::update_net_rates({padded("ZZ", 4)}, log);
  log.close();
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(log.skipped_count(), 1);
  EXPECT_EQ(r.direct, 3);    // ZZA/1, ZZB/3, ZZC/1
  EXPECT_EQ(r.by_ratio, 3);  // the three batches 2
  EXPECT_TRUE(r.not_updated.empty());
  const std::string j = journal().substr(before);
  EXPECT_EQ(count_of(j, "ZZB/1"), 1u) << j;
  expect_marks(group_units("BHNPRICE"), [](std::size_t, const std::string& batch) {
    return batch == "ZZB/1" ? Mark::Untouched : Mark::Written;
  });
}

// ---------------------------------------------------------------- a write failing

// The net or institution prices of the group's batches.
std::map<std::string, double> group_prices(const char* field) {
  std::map<std::string, double> out;
  for (const char* code : {"ZZA", "ZZB", "ZZC"}) {
    const std::string key = padded(code, 12);
    Table b = open_table("BATCH", "BH_PB");
    for (b->SEEK(Usual(key), Usual(true)); !b->EOF_() && text_at(*b, "BHPDCODE") == key; b->SKIP(1))
      if (!b->DELETED()) out[std::string(code) + "/" + util::trim(text_at(*b, "BHNO"))] = number_at(*b, field);
  }
  return out;
}

// The files of the tables a group run writes, to be put back before each
// run.
std::map<std::string, std::string> written_files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    for (const char* table : {"BATCH.", "ATLIST.", "ATTRIBS."})
      if (name.rfind(table, 0) == 0) out[e.path().string()] = *test::file_bytes(e.path().string());
  }
  return out;
}

TEST_F(BatchRuns, AWriteFailingAnywhereLeavesEachBatchAsItWasOrAsTheRunWithoutFaultsLeavesIt) {
  const std::map<std::string, std::string> before = written_files(company_.folder);
  auto put_back = [&] {
    for (const auto& [path, bytes] : before) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  };
  struct Case {
    const RunCase* run;
    const char* field;
  };
  for (const Case& c : {Case{&run_cases()[0], "BHNPRICE"}, Case{&run_cases()[1], "BHIPRICE"}}) {
    SCOPED_TRACE(c.run->name);
    put_back();
    std::map<std::string, double> clean;
    {
      RepairLog log(c.run->name);
      ASSERT_TRUE(c.run->run(log, nullptr));
      clean = group_prices(c.field);
    }
    ASSERT_EQ(clean.size(), 7u);
    test::FaultLayer faults;
    os::io::ScopedLayer installed(faults);
    RunOutcome r;
    const long faulted = test::for_each_fault(
        faults, put_back,
        [&] {
          RepairLog log(c.run->name);
          try {
            r = c.run->run(log, nullptr);
          } catch (const rt::RuntimeError& e) {
            r = RunOutcome{};
            r.stopped = e.what();
          }
          return r && r.skipped == 0;
        },
        [&](const test::FaultRun& f) {
          // Every batch holds its old price or the one a run without faults
          // gives it; a run that left one behind says so.
          for (const auto& [batch, price] : group_prices(c.field)) {
            const bool as_clean = std::abs(price - clean[batch]) < 0.001;
            EXPECT_TRUE(as_clean || std::abs(price - kMark) < 0.001) << batch << " holds " << price;
            if (f.reported) EXPECT_TRUE(as_clean) << batch << " was left behind by a run that reported success";
          }
          // The error stops the run at the product in hand, named.
          if (!r) EXPECT_EQ(r.stopped.rfind("The run stopped at ZZ", 0), 0u) << r.stopped;
        });
    EXPECT_GT(faulted, 0);
  }
}

// ---------------------------------------------------------------- through the tasks

// A task of the table: its class started as OK on its window starts it
// (the choices set as the window would leave them), and the caption its
// progress window shows for the first unit.
struct TaskCase {
  const char* name;
  std::function<bool(RunOutcome&)> run;
  std::function<std::vector<Unit>()> units;
  std::function<std::string(const std::vector<Unit>&)> first;
};

rt::Array zz_ticked() { return {Usual(rt::Array{Usual(padded("ZZ", 4)), Usual(true), Usual("ZZ Group")})}; }
std::string product_of(const std::vector<Unit>& units) { return units.front().name.substr(0, units.front().name.find('/')); }

// OK on the task's window, the choices of `choose` made on it.
template <class Task>
std::function<bool(RunOutcome&)> ok_on(std::function<void(Task&)> choose) {
  return [choose](RunOutcome& out) {
    auto t = rt::make_ref<Task>();
    if (choose) choose(*t);
    const bool ran = t->UPDATEPARAM();
    out = t->result();
    return ran;
  };
}

const std::vector<TaskCase>& task_cases() {
  static const std::vector<TaskCase> cases{
      {"UPDATENETRATE",
       ok_on<batchrates::UPDATENETRATE>([](batchrates::UPDATENETRATE& t) { t.GPRNGARRAY = zz_ticked(); }),
       [] { return group_units("BHNPRICE"); }, product_of},
      {"UPDATEINSTRATE",
       ok_on<batchrates::UPDATEINSTRATE>([](batchrates::UPDATEINSTRATE& t) { t.GPRNGARRAY = zz_ticked(); }),
       [] { return group_units("BHIPRICE"); }, product_of},
      {"UPDATEBATCH", ok_on<batchrates::UPDATEBATCH>([](batchrates::UPDATEBATCH& t) { t.MALL = true; }), tax_units,
       product_of},
      {"UPDATEBATCHPART", ok_on<batchrates::UPDATEBATCHPART>({}), scheme_units, product_of},
  };
  return cases;
}

// The user presses Quit, and answers Yes, once the progress window shows
// the unit; looked for at every pump of the window until the task is over.
struct QuitWatch {
  std::string unit;
  bool pressed = false, over = false;
};
void watch_for_quit(gui::ScriptedHost& host, const std::shared_ptr<QuitWatch>& watch) {
  if (watch->over || watch->pressed) return;
  for (auto it = host.windows_shown().rbegin(); it != host.windows_shown().rend(); ++it) {
    auto* w = dynamic_cast<ui::SCROLLBARPROCESS*>(it->lock());
    if (!w || w->destroyed()) continue;
    if (w->CAPTION().find(" " + watch->unit) != std::string::npos) {
      host.answer_box(gui::id::YES, "Abort");
      gui::Driver(*w).click("PBABORT");
      watch->pressed = true;
      return;
    }
    break;
  }
  host.on_process_events([&host, watch] { watch_for_quit(host, watch); });
}

TEST_F(BatchRuns, QuitOnTheProgressWindowEndsTheTaskAfterTheUnitInHand) {
  for (const TaskCase& c : task_cases()) {
    SCOPED_TRACE(c.name);
    auto watch = std::make_shared<QuitWatch>();
    watch->unit = c.first(c.units());
    host_.on_process_events([this, watch] { watch_for_quit(host_, watch); });
    util::BoxRecorder boxes({true});  // Yes to the question before a group run
    RunOutcome r;
    EXPECT_TRUE(c.run(r)) << r.stopped;
    watch->over = true;
    ASSERT_TRUE(watch->pressed);
    EXPECT_TRUE(r.quitted);
    const int written = expect_marks(
        c.units(), [](std::size_t unit, const std::string&) { return unit < 1 ? Mark::Written : Mark::Untouched; });
    EXPECT_GT(written, 0);
    ASSERT_FALSE(boxes.boxes().empty());
    const std::string closing = boxes.boxes().back().text;
    EXPECT_NE(closing.find("(stopped by the user)"), std::string::npos) << closing;
    EXPECT_NE(closing.find(std::to_string(written) + " changed, 0 skipped"), std::string::npos) << closing;
    EXPECT_NE(closing.find("REPAIR.LOG"), std::string::npos) << closing;
  }
}

}  // namespace
}  // namespace quim::maintenance::reposting
