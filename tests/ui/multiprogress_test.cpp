// The multi-bar progress window driven by a caller and by a code block.
#include "ui/dialogs/multiprogress.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Usual;
using ui::MULTISCROLLBARWINDOW;

TEST(MultiProgress, PercentTexts) {
  EXPECT_EQ(ui::progress_text(ui::progress_percent(1, 7)), "[ 14.29% ]");
  EXPECT_EQ(ui::progress_text(ui::progress_percent(1, 2)), "[ 50.00% ]");
  EXPECT_EQ(ui::progress_text(ui::progress_percent(5, 0)), "[ 0.00% ]");
  EXPECT_EQ(ui::progress_text(ui::progress_percent(3, 2)), "[ 150.00% ]");  // nothing clips
}

TEST(MultiProgress, CallerDrivesTheBarsAndGetsTheOwnerBack) {
  ScriptedHost host;
  HostGuard g{host};
  auto owner = make_ref<Window>();
  Window::construct(*owner, nullptr);
  auto w = MULTISCROLLBARWINDOW::make(owner);
  w->CAPTION("Validating Records . . .");
  EXPECT_TRUE(w->SHOWRUN());
  Driver d(*w);
  EXPECT_FALSE(owner->enabled());
  EXPECT_TRUE(d.visible("OK"));
  EXPECT_FALSE(d.visible("PBABORT"));
  EXPECT_EQ(d.origin("OK").x, (w->size().width - d.size("OK").width) / 2);
  EXPECT_EQ(d.text("MAINTITLE"), "");

  const int pumps = host.events_processed();
  w->UPDATEMAINVALUE(1, 2, "Checking Data Please Wait...");
  EXPECT_EQ(d.text("MAINPERCENTAGETITLE"), "[ 50.00% ]");
  EXPECT_EQ(w->MAINPROCESSBAR->position(), 500);
  EXPECT_EQ(d.text("MAINTITLE"), "Checking Data Please Wait...");
  w->UPDATEVALUE(1, 4, "Updating From Last year company", false, Usual(), Usual("PRODUCT"));
  EXPECT_EQ(d.text("EXTRATITLE"), "PRODUCT");
  w->UPDATEVALUE(250, 1000, "", false, Usual(), Usual(), true);
  EXPECT_FALSE(d.visible("PERCENTAGETITLE"));
  EXPECT_EQ(w->PROCESSBAR->position(), 250);
  EXPECT_EQ(d.text("EXTRATITLE"), "");
  EXPECT_EQ(d.text("SUBTITLE"), "Updating From Last year company");
  EXPECT_EQ(host.events_processed(), pumps + 3);

  d.click("OK");  // the user closes it while the caller still runs
  EXPECT_TRUE(w->destroyed());
  EXPECT_TRUE(owner->enabled());
  EXPECT_TRUE(w->UPDATEVALUE(2, 4, "late"));  // ignored without harm
  w->RUNNINGMSG("late");
  owner->DESTROY();
}

TEST(MultiProgress, QuitAsksAndOnlyYesStopsTheRun) {
  ScriptedHost host;
  HostGuard g{host};
  auto w = MULTISCROLLBARWINDOW::make(nullptr);
  w->CAPTION("Import Product Balances . . .");
  int steps = 0;
  auto block = rt::make_block([&](std::span<const Usual> a) {
    auto& win = static_cast<MULTISCROLLBARWINDOW&>(*a[0].as_object());
    EXPECT_TRUE(a[1].is_string() && a[1].str() == "arg2");
    for (int i = 1; i <= 10 && win.ISOK; ++i) {
      ++steps;
      win.UPDATEVALUE(i, 10, "Updating");
    }
    return Usual();
  });
  // During the second update the user presses Quit and answers No; during
  // the fourth, Quit and Yes.
  auto quit_answer = [&](bool yes) {
    return [&, yes] {
      host.answer_modal([yes](Window& box) {
        EXPECT_EQ(box.caption(), "Import Product Balances . . .");
        Driver(box).click(yes ? "PBYES" : "PBNO");
        return Usual();
      });
      Driver(*w).click("PBABORT");
      EXPECT_EQ(w->PBABORT_->enabled(), !yes);
      EXPECT_EQ(w->ISOK, !yes);
    };
  };
  host.on_process_events([] {}).on_process_events([] {}).on_process_events(quit_answer(false));
  host.on_process_events([] {}).on_process_events(quit_answer(true));
  w->SHOWRUN(Usual(block), Usual("arg2"), Usual(), Usual(), Usual(), true);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(w->destroyed());
}

}  // namespace
