// The reposting windows driven as a user would: the sales reposting window
// run over a month, its refusal keeping it open, and the posting range
// window with the pending dates offered beside the range.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/accounting/registers.h"
#include "maintenance/reposting/rhrepost.h"
#include "maintenance/reposting/salesrange.h"
#include "maintenance/reposting/salespost.h"
#include "platform/gui/driver.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"

#include "repost_fixture.h"
#include "support/ledger_invariants.h"

namespace quim::maintenance::reposting {
namespace {

// A modal parameter window given its dates, then OK.
gui::ScriptedHost::ModalScript fill_and_ok(const char* from_name, Date from, const char* to_name, Date to,
                                           int* shown = nullptr) {
  return [=](gui::Window& w) {
    if (shown) ++*shown;
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    gui::Driver d(p);
    d.set_value(from_name, Usual(from));
    d.set_value(to_name, Usual(to));
    p.PUSHOKBUTTON();
    if (!p.destroyed()) p.PUSHEXITBUTTON();  // a refused range: the user gives up
    return Usual();
  };
}

TEST_F(RepostSample, TheSalesWindowRepostsTheMonthAndSaysCompleted) {
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  host_.answer_modal(fill_and_ok("IDATE", kOctFirst, "LDATE", kOctLast));
  util::BoxRecorder boxes;
  auto task = rt::make_ref<SALESPOST>();
  EXPECT_TRUE(task->SHOW(Usual("S")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Information");
  EXPECT_EQ(boxes.boxes()[0].text, "Completed");
  EXPECT_EQ(task->last_result().reposted, static_cast<long>(month.size()));
  EXPECT_EQ(host_.current_status(), "");
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// The sample keeps its receipts as vouchers only: a receipt reposting over
// it finds nothing to do and says so, instead of a bare "Completed".
TEST_F(RepostSample, TheReceiptWindowOverARangeWithoutReceiptsSaysSo) {
  const std::map<std::string, double> before = ledger();
  host_.answer_modal(fill_and_ok("IDATE", kOctFirst, "LDATE", kOctLast));
  util::BoxRecorder boxes;
  auto task = rt::make_ref<RHREPOST>();
  EXPECT_TRUE(task->SHOW());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Information");
  EXPECT_EQ(boxes.boxes()[0].text,
            "Completed\r\nNo receipt is dated from " + kOctFirst.dtoc() + " to " + kOctLast.dtoc() + ".");
  EXPECT_EQ(task->last_result().receipts, 0);
  EXPECT_EQ(ledger(), before);
}

TEST_F(RepostSample, AWindowRunOnTheLockDateSaysWhyAndStaysOpen) {
  util::working_dates().LOCKDATE = Date::from_ymd(2025, 10, 10);
  settings::set_globalconst({});
  const std::map<std::string, double> before = ledger();
  host_.answer_modal(fill_and_ok("IDATE", kOctFirst, "LDATE", kOctLast));
  util::BoxRecorder boxes;
  auto task = rt::make_ref<SALESPOST>();
  EXPECT_FALSE(task->SHOW(Usual("S")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Data Lock Date"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_EQ(ledger(), before);
}

TEST_F(RepostSample, SeveralSeriesWithNoneChosenSaySelectSeries) {
  settings::sysconst().MULTISERIES = true;
  host_.answer_modal(fill_and_ok("IDATE", kOctFirst, "LDATE", kOctLast));
  util::BoxRecorder boxes;
  auto task = rt::make_ref<SALESPOST>();
  EXPECT_FALSE(task->SHOW(Usual("S")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Select Series");
}

TEST_F(RepostSample, TheSeriesButtonPicksTheSeriesTheRunCovers) {
  settings::sysconst().MULTISERIES = true;
  {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("SERIES"), data::unopened()), {});
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("SRSERIES"), Usual("A"));
    t->FIELDPUT(Usual("SRLOCCODE"), Usual("01"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
  }
  const std::vector<Invoice> month = invoices(kOctFirst, kOctLast);
  std::string picked_in;
  host_.answer_modal([](gui::Window& w) {
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    gui::Driver d(p);
    d.set_value("IDATE", Usual(kOctFirst));
    d.set_value("LDATE", Usual(kOctLast));
    d.click("PBSERIES");
    p.PUSHOKBUTTON();
    if (!p.destroyed()) p.PUSHEXITBUTTON();
    return Usual();
  });
  host_.answer_modal([&picked_in](gui::Window& w) {
    picked_in = w.class_name().name();
    if (auto* pick = dynamic_cast<ui::SELECTIONWINDOW*>(&w)) {
      pick->PBSELECTALL();
      pick->PBOK();
    } else if (!w.destroyed()) {
      w.end_dialog();
    }
    return Usual();
  });
  util::BoxRecorder boxes;
  auto task = rt::make_ref<SALESPOST>();
  EXPECT_TRUE(task->SHOW(Usual("S")));
  EXPECT_FALSE(picked_in.empty());
  EXPECT_EQ(task->chosen_series(), std::vector<std::string>{"A"});
  EXPECT_EQ(task->last_result().reposted, static_cast<long>(month.size()));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "Completed");
}

TEST_F(RepostSample, CmpostWithDatesPostsThemAtOnceAndRefusesALockedRange) {
  const std::map<std::string, double> before = ledger();
  {
    util::BoxRecorder boxes;
    EXPECT_TRUE(CMPOST(nullptr, std::vector<Usual>{Usual(kOctFirst), Usual(kOctFirst + 4)}));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes().back().caption, "Posting In A/c");
  }
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // The day vouchers posted again come out as they were.
  const std::map<std::string, double> after = ledger();
  for (const auto& [k, v] : before)
    if (k.rfind("1CA", 0) == 0) EXPECT_NEAR(after.count(k) ? after.at(k) : 0.0, v, 0.005) << k;
  util::working_dates().LOCKDATE = kOctFirst + 1;
  settings::set_globalconst({});
  util::BoxRecorder boxes;
  EXPECT_FALSE(CMPOST(nullptr, std::vector<Usual>{Usual(kOctFirst), Usual(kOctFirst + 4)}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Lock"), std::string::npos) << boxes.boxes()[0].text;
}

void mark_pending(Date d) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("POSTDUE"), data::unopened()),
                                       {.order = Usual("PP_SR")});
  ASSERT_TRUE(t);
  data::accounting::update_posting_status(*t, d, "P");
}

struct Row {
  Date from, to;
  bool selected;
  std::size_t series;
};
std::vector<Row> rows_of(const rt::Array& ranges) {
  std::vector<Row> out;
  for (const Usual& r : ranges.items()) {
    const rt::Array x = r.as_array();
    out.push_back({x[1].as_date(), x[3].as_date(), x[2].as_logic(), x[4].as_array().size()});
  }
  return out;
}

TEST_F(RepostSample, TheRangeWindowOffersThePendingDatesOutsideTheRange) {
  const Date from = Date::from_ymd(2025, 11, 10), to = Date::from_ymd(2025, 11, 20);
  {
    // No pending date: one row, no question.
    host_.answer_modal(fill_and_ok("MDATEFROM", from, "MDATEUPTO", to));
    util::BoxRecorder boxes;
    auto w = rt::make_ref<POSTINGRANGEWINDOW>();
    Date a, b;
    const std::vector<Row> r = rows_of(w->SHOW(a, b, {}, "Invoice Posting"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].from, from);
    EXPECT_EQ(r[0].to, to);
    EXPECT_TRUE(r[0].selected);
    EXPECT_GT(r[0].series, 0u);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(a, from);
  }
  // Before, on both edges, inside and after the range.
  for (const Date d : {to + 5, from - 3, from, to, from + 2}) mark_pending(d);
  {
    host_.answer_modal(fill_and_ok("MDATEFROM", from, "MDATEUPTO", to));
    util::BoxRecorder boxes({false});
    auto w = rt::make_ref<POSTINGRANGEWINDOW>();
    Date a, b;
    const std::vector<Row> r = rows_of(w->SHOW(a, b, {}, "Invoice Posting"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Posting of other dates are pending..");
    ASSERT_EQ(r.size(), 1u);  // No: the range alone
  }
  {
    host_.answer_modal(fill_and_ok("MDATEFROM", from, "MDATEUPTO", to));
    host_.answer_modal([](gui::Window& w) {
      auto& pick = dynamic_cast<ui::SELECTIONWINDOW&>(w);
      pick.PBSELECTALL();
      pick.PBOK();
      return Usual();
    });
    util::BoxRecorder boxes({true});
    auto w = rt::make_ref<POSTINGRANGEWINDOW>();
    Date a, b;
    const std::vector<Row> r = rows_of(w->SHOW(a, b, {}, "Invoice Posting"));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].from, from - 3);
    EXPECT_EQ(r[1].from, to + 5);
    EXPECT_EQ(r[2].from, from);
    EXPECT_TRUE(r[0].selected && r[1].selected && r[2].selected);
  }
  {
    // Closed without OK: nothing.
    host_.answer_modal([](gui::Window& w) {
      dynamic_cast<ui::PARAMETERWINDOW&>(w).PUSHEXITBUTTON();
      return Usual();
    });
    auto w = rt::make_ref<POSTINGRANGEWINDOW>();
    Date a, b;
    EXPECT_EQ(w->SHOW(a, b).size(), 0u);
  }
}

}  // namespace
}  // namespace quim::maintenance::reposting
