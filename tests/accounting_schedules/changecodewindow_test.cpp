#include <gtest/gtest.h>

#include "accounting/schedules/changecodewindow.h"
#include "data/nodetable.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

#include "accounting_schedules/schedule_support.h"

namespace quim::test {
namespace {

using gui::Driver;
using gui::Window;
using rt::Usual;
using Strings = std::vector<std::string>;

// The dialogs as the main window opens them, worked through the scripted
// host; the boxes they show are noted and answered from a list.
class CodeChangeDialog : public CodeChangeBooks {
 protected:
  void SetUp() override {
    CodeChangeBooks::SetUp();
    ui::register_framework_classes();
    accounting::register_code_change_classes();
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    CodeChangeBooks::TearDown();
  }
  // Opens the dialog by its class name and runs `work` on it while it is up.
  void run(const char* class_name, const std::function<void(Driver&)>& work) {
    host_.answer_modal([&](Window& w) {
      Driver d(w);
      work(d);
      if (!w.destroyed()) w.end_dialog();
      return Usual();
    });
    rt::Ref<Window> w = Window::create(rt::Symbol(class_name), nullptr);
    ASSERT_TRUE(w);
    w->SHOW();
  }
  // The texts of the boxes shown since the last call.
  Strings seen() {
    Strings out;
    for (std::size_t i = shown_; i < boxes_->boxes().size(); ++i) out.push_back(boxes_->boxes()[i].text);
    shown_ = boxes_->boxes().size();
    return out;
  }
  void answers(std::vector<bool> a) {
    boxes_.reset();
    boxes_.emplace(std::move(a));
    shown_ = 0;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::optional<util::BoxRecorder> boxes_{std::in_place};
  std::size_t shown_ = 0;
};

TEST_F(CodeChangeDialog, TheAccountChangeChecksInOrderOffersTheMergeAndCloses) {
  ASSERT_TRUE(LEDGERPOST(voucher("JV", "1", {"R12", "S1"}, {-300, 300})));
  answers({false, true});  // No to the first merge question, Yes to the second
  bool closed = false;
  run("CHANGEACCOUNTCODE", [&](Driver& d) {
    EXPECT_EQ(d.window().caption(), "Change Account Code");
    EXPECT_EQ(d.caption("TXTOLDCODE"), "Old Account Code");
    EXPECT_EQ(d.caption("TXTNEWCODE"), "New Account Code");
    EXPECT_FALSE(d.enabled("MOLDCODE"));
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Empty Account Name"});
    d.set_value("MCOMBONAME", Usual("ACCOUNT R12"));
    EXPECT_EQ(util::rtrim(d.text("MOLDCODE")), "R12");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Invalid New Account Code"});
    EXPECT_EQ(d.focus(), "MNEWCODE");
    d.type("MNEWCODE", "R13");
    d.click("PBCHANGE");
    // No: nothing changed, the dialog stays.
    EXPECT_EQ(seen(), (Strings{"Account Code Already Exists", "Would You Like To Merge Both Accounts"}));
    EXPECT_FALSE(d.window().destroyed());
    EXPECT_EQ(account_row("R12").current, -300);
    d.click("PBCHANGE");
    // Yes: merged without a second question, and the dialog closes.
    EXPECT_EQ(seen(), (Strings{"Account Code Already Exists", "Would You Like To Merge Both Accounts"}));
    closed = d.window().destroyed();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(account_row("R12"), AccountRow{});
  EXPECT_DOUBLE_EQ(account_row("R13").current, -300);
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(CodeChangeDialog, TheScheduleChangeTakesATypedNumberAndStaysForTheNext) {
  schedule(5, "SUNDRY DEBTORS");
  schedule(6, "LOCAL DEBTORS", 5);
  for (const char* code : {"D1", "D2", "D3"}) account(code, (std::string("DEBTOR ") + code).c_str(), 5);
  answers({true, true});
  run("CHANGESCHEDULENO", [&](Driver& d) {
    EXPECT_EQ(d.window().caption(), "Change Schedule No.");
    EXPECT_TRUE(d.enabled("MOLDCODE"));
    d.type("MOLDCODE", "4").key(gui::vk::TAB);
    Strings s = seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].substr(0, 12), "Schedule No.");
    EXPECT_NE(s[0].find("4 Doesn't Exists"), std::string::npos) << s[0];
    EXPECT_EQ(d.focus(), "MOLDCODE");
    d.type("MOLDCODE", "5").key(gui::vk::TAB);
    EXPECT_EQ(seen(), Strings{});
    // The schedule of that number chosen by name (the list is in number order).
    EXPECT_EQ(d.control("MCOMBONAME").selection(), 0);
    EXPECT_EQ(d.value("MCOMBONAME").as_long(), 5);
    d.type("MNEWCODE", "6");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Schedule No. Already Exists"});
    d.type("MNEWCODE", "8");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Do you Really want to Change Schedule No. ?"});
    // Ready for the next change: emptied, the list read again.
    ASSERT_FALSE(d.window().destroyed());
    EXPECT_EQ(d.focus(), "MCOMBONAME");
    d.set_value("MCOMBONAME", Usual("SUNDRY DEBTORS"));
    EXPECT_EQ(d.value("MOLDCODE").as_long(), 8);
    d.type("MNEWCODE", "2");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Do you Really want to Change Schedule No. ?"});
  });
  for (const char* code : {"D1", "D2", "D3"}) EXPECT_EQ(account_row(code).schedule, 2) << code;
  EXPECT_EQ(column("SCHEDULE", "SCMISNO"), (Strings{"0", "2"}));
}

TEST_F(CodeChangeDialog, WithAnotherStationInTheCompanyNoDialogOpens) {
  ASSERT_TRUE(data::GLOBALOPEN());
  for (const char* name : {"CHANGEACCOUNTCODE", "CHANGESCHEDULENO"}) {
    SCOPED_TRACE(name);
    {
      dbf::Table other;
      ASSERT_TRUE(other.open(folder_.path("GLOBAL.DBF")));
      answers({});
      rt::Ref<Window> w = Window::create(rt::Symbol(name), nullptr);
      ASSERT_TRUE(w);
      w->SHOW();  // no modal run is scripted: the dialog must not come up
      EXPECT_TRUE(w->destroyed());
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_EQ(boxes_->boxes()[0].caption, "Sharing By Others");
      EXPECT_EQ(boxes_->boxes()[0].text, "First Close program from all nodes");
      ASSERT_NE(data::global_table(), nullptr);
      EXPECT_TRUE(data::global_table()->SHARED());
    }
    // Alone in the company: the node table is held alone while the dialog
    // is up and shared again once it closes.
    bool alone = false;
    run(name, [&](Driver&) { alone = data::global_table() && !data::global_table()->SHARED(); });
    EXPECT_TRUE(alone);
    ASSERT_NE(data::global_table(), nullptr);
    EXPECT_TRUE(data::global_table()->SHARED());
  }
}

}  // namespace
}  // namespace quim::test
