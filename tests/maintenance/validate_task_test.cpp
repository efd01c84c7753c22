// The balance validation task: its window's rows by the company's
// settings, a run from OK, the refusal while another station works in the
// company, and the closing's automatic run into the caller's message row.
#include <gtest/gtest.h>

#include "data/nodetable.h"
#include "maintenance/validation/balvalid.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "maintenance/validate_support.h"

namespace quim::test {
namespace {

namespace mv = maintenance::validation;
using gui::Driver;
using rt::Usual;
using Numbers = std::vector<long long>;
using Texts = std::vector<std::string>;

// Another process with the company's node table open, as a station at
// work in the company.
class StationAtWork {
 public:
  explicit StationAtWork(const std::string& global_file) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      dbf::Table t;
      const bool open = t.open(global_file);
      const char c = open ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) ::_exit(4);
      char x;
      while (::read(release[0], &x, 1) > 0) {
      }
      ::_exit(open ? 0 : 2);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    open_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~StationAtWork() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool open() const { return open_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool open_ = false;
};

class BalanceTask : public ValidationCompany {
 protected:
  void SetUp() override {
    ValidationCompany::SetUp();
    ui::register_framework_classes();
    ASSERT_TRUE(data::GLOBALOPEN());
    put("PRODUCT", {product("P1", "Aspirin")});
    put("BATCH", {batch("P1", "B1", 10, 0)});
    put("STOCK", {line("P1", "B1", "P", 5)});
  }
  void TearDown() override { data::GLOBALCLOSE(); }
  // The names of the window's check boxes, in row order.
  static Texts boxes_of(gui::Window& w) {
    Texts out;
    for (const auto& c : w.controls())
      if (c->kind() == gui::ControlKind::CheckBox) out.push_back(c->name().name());
    return out;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(BalanceTask, TheWindowOffersTheJobsTheSettingsAllowAndRunsTheTickedOnes) {
  co_.sys().BTNAME = "  Lot No.  ";
  const struct {
    bool by_batch;
    std::string control;
    bool godowns;
    Texts rows;
  } cases[] = {
      {false, "1", false,
       {"LREPOSTCRNOTE", "LCHECKDUPLICATEBH", "LVALIDATEBAL", "LCHECKDATES", "LVALIDATEEXBAL"}},
      {true, "3", true,
       {"LREPOSTCRNOTE", "LCHECKBHNO", "LCHECKDUPLICATEBH", "LVALIDATEBAL", "LCHECKDATES", "LVALIDATEEXBAL", "SSYN",
        "LLOCATIONWISE"}},
  };
  for (const auto& c : cases) {
    co_.sys().STOCKBYBATCH = c.by_batch;
    co_.sys().STOCKCTRL = c.control;
    co_.sys().MULTIGODOWN = c.godowns;
    Texts seen;
    host_.answer_modal([&](gui::Window& w) {
      EXPECT_EQ(w.caption(), "Balance Validation");
      seen = boxes_of(w);
      Driver d(w);
      for (const std::string& n : seen) EXPECT_FALSE(d.value(n).as_logic()) << n;
      EXPECT_TRUE(d.control("CMSG").visible());
      if (c.by_batch) EXPECT_NE(d.caption("LCHECKBHNO").find("Lot No. To Be Checked"), std::string::npos);
      EXPECT_NE(d.caption("LCHECKDUPLICATEBH").find("Correct Duplicate Lot No."), std::string::npos);
      d.click("PUSHEXITBUTTON");
      if (!w.destroyed()) w.end_dialog();
      return Usual();
    });
    rt::Ref<rt::Object> task = rt::create_object(rt::Symbol("BALVALID"));
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->send(rt::Symbol("SHOW"), {}).as_logic());
    EXPECT_EQ(seen, c.rows);
  }
  // Exit changed nothing.
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{0}));
  EXPECT_FALSE(co_.exists("REPAIR.LOG"));

  host_.answer_modal([&](gui::Window& w) {
    Driver d(w);
    d.set_value("LVALIDATEBAL", Usual(true));
    d.click("PUSHOKBUTTON");
    if (!w.destroyed()) w.end_dialog();
    return Usual();
  });
  auto task = rt::make_ref<mv::BALVALID>();
  EXPECT_TRUE(task->SHOW(nullptr, true, false, false, false, false, false, false, nullptr));
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{15}));
  EXPECT_EQ(task->outcome(), "2 changed, 0 skipped, 0 refused");
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_EQ(co_.boxes().back().text, "Completed: 2 changed, 0 skipped, 0 refused");
  EXPECT_EQ(journal("ended"), (Texts{"2 changed, 0 skipped, 0 refused"}));
  // The node table is shared again after the run.
  ASSERT_TRUE(data::global_table());
  EXPECT_TRUE(data::global_table()->SHARED());
}

TEST_F(BalanceTask, AnotherStationInTheCompanyGetsSharingByOthersAndTheWindowStays) {
  StationAtWork other(co_.path("GLOBAL.DBF"));
  ASSERT_TRUE(other.open());
  int oks = 0;
  host_.answer_modal([&](gui::Window& w) {
    Driver d(w);
    d.set_value("LVALIDATEBAL", Usual(true));
    d.click("PUSHOKBUTTON");
    oks += w.destroyed() ? 0 : 1;  // refused: still open
    d.click("PUSHEXITBUTTON");
    if (!w.destroyed()) w.end_dialog();
    return Usual();
  });
  auto task = rt::make_ref<mv::BALVALID>();
  EXPECT_FALSE(task->SHOW(nullptr, true, false, false, false, false, false, false, nullptr));
  EXPECT_EQ(oks, 1);
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_EQ(co_.boxes().back().caption, "Sharing By Others");
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{0}));
  ASSERT_TRUE(data::global_table());
  EXPECT_TRUE(data::global_table()->SHARED());
}

TEST_F(BalanceTask, TheClosingsRunAsksNothingTestsNoStationAndReportsIntoItsRow) {
  StationAtWork other(co_.path("GLOBAL.DBF"));
  ASSERT_TRUE(other.open());
  put("EXBATCH", {batch("P1", "B1", 2, 0)});
  put("STOCK", {line("P1", "B9", "S", 1)});
  auto row = rt::make_ref<gui::Control>(gui::ControlKind::FixedText, "MPROGRESS2");
  EXPECT_TRUE(mv::run_closing_balance_validation(row));  // no modal scripted: none may come up
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{15, -1}));
  EXPECT_EQ(numbers("EXBATCH", "BHCURQTY"), (Numbers{2}));
  EXPECT_EQ(row->caption(), "Validate Exp./Brk. Balances for P1          ");
  EXPECT_TRUE(co_.boxes().empty());
  // The batch-number check ran first: the line's missing batch was added.
  EXPECT_EQ(texts("BATCH", "BHNO"), (Texts{"B1", "B9"}));
}

TEST_F(BalanceTask, QuitStopsTheRunBetweenProducts) {
  put("PRODUCT", {product("P2", "Boric")});
  put("BATCH", {batch("P2", "C1", 3, 0)});
  put("STOCK", {line("P2", "C1", "P", 1)});
  maintenance::reposting::StopProbe quit([](long asked) { return asked >= 2; });  // asked before the job, then before each product
  host_.answer_modal([&](gui::Window& w) {
    Driver d(w);
    d.set_value("LVALIDATEBAL", Usual(true));
    d.click("PUSHOKBUTTON");
    if (!w.destroyed()) w.end_dialog();
    return Usual();
  });
  auto task = rt::make_ref<mv::BALVALID>();
  EXPECT_TRUE(task->SHOW(nullptr, true, false, false, false, false, false, false, nullptr));
  EXPECT_TRUE(task->stopped());
  EXPECT_EQ(numbers("BATCH", "BHCURQTY"), (Numbers{15, 0}));
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_EQ(co_.boxes().back().text.rfind("Stopped", 0), 0u) << co_.boxes().back().text;
}

}  // namespace
}  // namespace quim::test
