// The copy, change and resequencing windows worked through the scripted
// host: the checks in their order, the run, the reset for the next voucher,
// and the company held for this station while they are up.
#include <gtest/gtest.h>

#include "accounting/accounts/registry.h"
#include "accounting/schedules/changecodewindow.h"
#include "accounting/vouchers/numberwindows.h"
#include "accounting/vouchers/renumbering.h"
#include "data/nodetable.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

#include "accounting_vutil/vutil_support.h"

namespace quim::test {
namespace {

using gui::Driver;
using gui::Window;
using rt::Usual;
using Strings = std::vector<std::string>;

class NumberWindows : public VoucherBooks {
 protected:
  void SetUp() override {
    VoucherBooks::SetUp();
    ui::register_framework_classes();
    accounting::register_code_change_classes();
    accounting::register_account_master_classes();
    accounting::vouchers::register_voucher_number_classes();
    accounting::vouchers::resequence_reindex() = [this] { ++reindexed_; };
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    accounting::vouchers::resequence_reindex() = nullptr;
    data::GLOBALCLOSE();
    VoucherBooks::TearDown();
  }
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
  void two_vouchers() {
    voucher_on("JV", "000005", ymd(2024, 5, 3), {"C1", "S1"}, {-100, 100}, "RENT");
    header("JV", "000007", ymd(2024, 5, 4));
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::optional<util::BoxRecorder> boxes_{std::in_place};
  std::size_t shown_ = 0;
  int reindexed_ = 0;
};

TEST_F(NumberWindows, TheCopyChecksInOrderCopiesAndStaysForTheNextVoucher) {
  two_vouchers();
  answers({true});
  run("COPYVOUCHERNO", [&](Driver& d) {
    EXPECT_EQ(d.window().caption(), "Copy Voucher No.");
    EXPECT_EQ(d.caption("TXTNAME"), "Voucher Type");
    EXPECT_EQ(d.caption("TXTOLDCODE"), "Old Voucher No.");
    EXPECT_TRUE(d.enabled("MOLDCODE"));
    // The cash book's type is not offered.
    Strings offered;
    for (const auto& item : d.control("MCOMBONAME").items()) offered.push_back(item.text);
    EXPECT_EQ(offered, (Strings{"BANK PAYMENTS", "JOURNAL VOUCHER"}));
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Empty Voucher Type"});
    d.set_value("MCOMBONAME", Usual("JOURNAL VOUCHER"));
    EXPECT_EQ(util::trim(d.text("MOLDCODE")), "");  // choosing a type fills no number
    d.type("MOLDCODE", "4").key(gui::vk::TAB);
    EXPECT_EQ(seen(), Strings{"Voucher No.4 Doesn't Exists"});
    EXPECT_EQ(d.focus(), "MOLDCODE");
    EXPECT_EQ(util::trim(d.text("MOLDCODE")), "");
    d.type("MOLDCODE", "5").key(gui::vk::TAB);
    EXPECT_EQ(seen(), Strings{});
    d.type("MNEWCODE", "000005");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Invalid New Voucher No."});
    d.type("MNEWCODE", "7");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Voucher No. Already Exists"});
    EXPECT_EQ(d.focus(), "MNEWCODE");
    d.type("MNEWCODE", "6");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Do you Really want to Copy Voucher No. ?"});
    ASSERT_FALSE(d.window().destroyed());
    EXPECT_EQ(d.focus(), "MCOMBONAME");
    EXPECT_EQ(util::trim(d.text("MOLDCODE")), "");
    EXPECT_EQ(util::trim(d.text("MNEWCODE")), "");
    // While the dialog is up the company is held for this station.
    EXPECT_FALSE(data::global_table()->SHARED());
  });
  EXPECT_TRUE(data::global_table()->SHARED());
  EXPECT_EQ(lines("JV", "000006"), (std::vector<LedgerLine>{{L1, "C1", -100}, {L2, "S1", 100}}));
  EXPECT_EQ(narration("JV ", "000006", "  "), "RENT");
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(NumberWindows, TheChangeRenumbersAndANoLeavesEverythingAsItWas) {
  two_vouchers();
  answers({false, true});
  run("CHANGEVOUCHERNO", [&](Driver& d) {
    EXPECT_EQ(d.window().caption(), "Change Voucher No.");
    d.set_value("MCOMBONAME", Usual("JOURNAL VOUCHER"));
    d.type("MOLDCODE", "000005").key(gui::vk::TAB);
    d.type("MNEWCODE", "9");
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Do you Really want to Change Voucher No. ?"});
    EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000005", "000007"}));
    d.click("PBCHANGE");
    EXPECT_EQ(seen(), Strings{"Do you Really want to Change Voucher No. ?"});
  });
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000009", "000007"}));
  EXPECT_EQ(column("GRLEDGER", "GLVHNO"), (Strings{"000009", "000009"}));
  EXPECT_EQ(narration("JV ", "000009", "  "), "RENT");
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(NumberWindows, WithAnotherStationInTheCompanyNoUtilityOpens) {
  dbf::Table other;
  ASSERT_TRUE(other.open(folder_.path("GLOBAL.DBF")));
  for (const char* name : {"COPYVOUCHERNO", "CHANGEVOUCHERNO"}) {
    SCOPED_TRACE(name);
    answers({});
    rt::Ref<Window> w = Window::create(rt::Symbol(name), nullptr);
    ASSERT_TRUE(w);
    w->SHOW();  // no modal run is scripted: the dialog must not come up
    EXPECT_TRUE(w->destroyed());
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].caption, "Sharing By Others");
    EXPECT_EQ(boxes_->boxes()[0].text, "First Close program from all nodes");
  }
  answers({});
  auto shell = rt::make_ref<ui::TBDATAWINDOW>();
  Window::construct(*shell, nullptr);
  EXPECT_FALSE(accounting::vouchers::open_resequence(*shell));
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "Sharing By Others");
  EXPECT_TRUE(data::global_table()->SHARED());
}

TEST_F(NumberWindows, TheResequencingWindowRefusesStaysOpenThenRunsAndReindexes) {
  voucher_on("JV", "000001", ymd(2024, 4, 5), {"R12", "S1"}, {-100, 100});
  voucher_on("JV", "000002", ymd(2024, 4, 3), {"S1", "R12"}, {-40, 40});
  header("JV", "000003", ymd(2024, 4, 4));  // no lines: the run is refused
  auto shell = rt::make_ref<ui::TBDATAWINDOW>();
  Window::construct(*shell, nullptr);
  answers({});
  // What the menu's command does once the company is held.
  auto open = [&] {
    EXPECT_FALSE(data::GLOBALISUSEDBYOTHERNODE(false));
    auto r = rt::make_ref<accounting::vouchers::RESEQUENCEVOUCHERNO>();
    r->SHOW(shell);
    return rt::Ref<ui::PARAMETERDATAWINDOW>(r->window());
  };
  rt::Ref<ui::PARAMETERDATAWINDOW> w = open();
  ASSERT_TRUE(w);
  EXPECT_FALSE(data::global_table()->SHARED());
  EXPECT_EQ(w->caption(), "ReSequence Voucher No.");
  Driver d(*w);
  d.type("MSERIES", "JV");
  ui::PARAMETERDATAWINDOW* param = w.get();
  param->PUSHOKBUTTON();
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ReSequencing Not Possible");
  EXPECT_EQ(boxes_->boxes()[0].text, "Voucher No. 000003 of the Selected Series has no Entries in the Ledger.");
  EXPECT_FALSE(w->destroyed());
  EXPECT_EQ(column("VHEADER", "VHNO"), (Strings{"000001", "000002", "000003"}));

  // The header goes; the same window runs the series.
  {
    data::OpenAs how;
    how.order = Usual("VH_SR");
    data::OpenedTable<data::DBFSERVER> h(table("VHEADER"), how);
    ASSERT_TRUE(h->SEEK(Usual("JV 000003")));
    ASSERT_TRUE(h->RECLOCK());
    h->DELETE_();
    h->COMMITANDUNLOCK();
  }
  EXPECT_EQ(reindexed_, 0);
  param->PUSHOKBUTTON();
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(reindexed_, 1);
  EXPECT_TRUE(data::global_table()->SHARED());
  EXPECT_EQ(lines("JV", "000001"), (std::vector<LedgerLine>{{L1, "S1", -40}, {L2, "R12", 40}}));
  EXPECT_EQ(ledger_faults(), Strings{});

  // Exit: no run, no re-index, the company shared again.
  w = open();
  ASSERT_TRUE(w);
  w->PUSHEXITBUTTON();
  EXPECT_EQ(reindexed_, 1);
  EXPECT_TRUE(data::global_table()->SHARED());
}

}  // namespace
}  // namespace quim::test
