// What the program's services do for the lower layers: a refused lock
// waits on the status line and lands in the error log, widths follow the
// global constants, data runs show their progress window and pick list, and
// everything goes back when the run's services end.
#include "app/hooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "app/globalconst.h"
#include "app/startup.h"
#include "data/dbfcheck.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/filesystem.h"
#include "data/nodetable.h"
#include "data/settings_vatinv.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Symbol;
using rt::Usual;

class Services : public ::testing::Test {
 protected:
  Services() : folder_guard_(&rt::RunSettings::default_dir, dir_.path()) {}
  ~Services() override { settings::set_globalconst({}); }

  std::string log_text() const {
    std::ifstream in(std::filesystem::path(dir_.path()) / "QUIMERR.LOG", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TempDir dir_{"quim_services"};
  rt::SettingGuard<std::string> folder_guard_;
  gui::ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
};

TEST_F(Services, ARefusedLockWaitsOnTheStatusLineAndTheMessageIsLogged) {
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<app::ATEST>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  auto mine = data::open_table<app::ATEST>();
  ASSERT_TRUE(mine->USED());
  ASSERT_TRUE(mine->APPEND());
  ASSERT_TRUE(mine->COMMITANDUNLOCK());
  auto other = data::open_table<app::ATEST>();
  other->GOTOP();
  ASSERT_TRUE(other->RLOCK());

  app::ProgramServices services;
  util::BoxRecorder boxes;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(mine->RECLOCK(Usual(1)));
  const auto waited = std::chrono::steady_clock::now() - start;

  // One pause of about a second between the two attempts.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(3));
  ASSERT_FALSE(host_.status_texts().empty());
  EXPECT_EQ(host_.status_texts().front(), "Waiting to Lock record");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // The box's message is in the error log the box points at.
  EXPECT_NE(log_text().find("Transaction not Saved properly.Please Check the transaction"), std::string::npos)
      << log_text();
}

TEST_F(Services, WidthsOfCodesFollowTheGlobalConstantsWhileTheRunsServicesLast) {
  auto g = rt::make_ref<app::GLOBALCONSTCLASS>();
  g->set(Symbol("GPCDWIDTH"), Usual(7));
  settings::set_globalconst(g);
  auto width = [] { return data::GPCDWIDTHFS().LENGTH(); };
  {
    app::ProgramServices services;
    EXPECT_EQ(width(), 7);
    g->set(Symbol("GPCDWIDTH"), Usual(6));
    EXPECT_EQ(width(), 6);  // read when a spec is made, not once
  }
  // Without the run's reader the program-wide constants still answer, and
  // without them the built-in width serves.
  EXPECT_EQ(width(), 6);
  settings::set_globalconst({});
  EXPECT_EQ(width(), 5);
}

TEST_F(Services, ADataRunShowsItsProgressWindowUntilItEndsHoweverItEnds) {
  app::ProgramServices services;
  auto& show = data::file_system_services().progress_window;
  ASSERT_TRUE(show);

  rt::Ref<ui::SCROLLBARPROCESS> seen;
  show("INDEXING ", true, [&](const Usual& w) {
    ASSERT_TRUE(w.is_object());
    seen = rt::ref_cast<ui::SCROLLBARPROCESS>(w.as_object());
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->destroyed());
    EXPECT_EQ(seen->CAPTION(), "INDEXING ");
    EXPECT_TRUE(gui::Driver(*seen).control("PBABORT").visible());
    seen->UPDATEVALUE(Usual(1), Usual(4), Usual("Indexing File ITEM.DBF"));
  });
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->destroyed());

  // A run that fails closes its window as well.
  seen = {};
  EXPECT_THROW(show("DATA BASE REPAIR ", false,
                    [&](const Usual& w) {
                      seen = rt::ref_cast<ui::SCROLLBARPROCESS>(w.as_object());
                      throw std::runtime_error("disk full");
                    }),
               std::runtime_error);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->destroyed());
}

TEST_F(Services, TheInvoiceRunsWindowOpensWithItsFirstCaptionAndClosesWithTheRun) {
  int left_open = -1;
  {
    app::ProgramServices services;
    auto& progress = data::vat_invoice_services().progress;
    ASSERT_TRUE(progress);
    progress("Generating Data For Invoice No C000042");
    auto windows = [this] {
      int n = 0;
      for (const gui::WeakWindow& w : host_.windows_shown())
        if (gui::Window* p = w.lock(); p && !p->destroyed() && dynamic_cast<ui::SCROLLBARPROCESS*>(p)) ++n;
      return n;
    };
    EXPECT_EQ(windows(), 1);
    progress("Generating Data For Invoice No S000043");
    EXPECT_EQ(windows(), 1);
    progress("");
    EXPECT_EQ(windows(), 0);
    // A run that never said it ended: its window goes with the services.
    progress("Generating Data For Invoice No O000044");
    EXPECT_EQ(windows(), 1);
  }
  left_open = 0;
  for (const gui::WeakWindow& w : host_.windows_shown())
    if (gui::Window* p = w.lock(); p && !p->destroyed() && dynamic_cast<ui::SCROLLBARPROCESS*>(p)) ++left_open;
  EXPECT_EQ(left_open, 0);
}

TEST_F(Services, TheFilePickListGivesTheMarksOrNothingWhenLeft) {
  app::ProgramServices services;
  data::FilePick pick;
  pick.title = "Select Files to Index";
  pick.rows = {"ITEM", "PARTY", "STOCK"};
  pick.preselected = true;

  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Select Files to Index");
    gui::Driver(w).click("PBOK");
    return Usual();
  });
  auto marks = data::file_system_services().pick_files(pick);
  ASSERT_TRUE(marks);
  EXPECT_EQ(*marks, (std::vector<bool>{true, true, true}));

  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBEXIT");
    return Usual();
  });
  EXPECT_FALSE(data::file_system_services().pick_files(pick));
}

}  // namespace

namespace {

using namespace quim;
using rt::Usual;

class CompanyHold : public Services {};

TEST_F(CompanyHold, TheOpenTimeRepairWaitsWhileAnotherStationHasTheCompanyOpen) {
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::GLOBALTABLE>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  app::ProgramServices services;
  auto& hold = data::table_check_services().hold_company;
  auto& release = data::table_check_services().release_company;

  // No company open: nothing to hold, the repair goes on.
  data::GLOBALCLOSE();
  EXPECT_TRUE(hold());
  release();
  EXPECT_EQ(data::global_table(), nullptr);

  // This station has the company open, and so has another.
  ASSERT_TRUE(data::GLOBALOPEN());
  auto other = data::open_table<data::GLOBALTABLE>();
  ASSERT_TRUE(other->USED());
  {
    util::BoxRecorder boxes;
    EXPECT_FALSE(hold());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Sharing By Others");
  }
  ASSERT_NE(data::global_table(), nullptr);
  EXPECT_TRUE(data::global_table()->USED());

  // Alone: the repair holds the company, and gives it back shared.
  other->CLOSE();
  EXPECT_TRUE(hold());
  EXPECT_FALSE(data::open_table<data::GLOBALTABLE>()->USED());
  release();
  ASSERT_NE(data::global_table(), nullptr);
  EXPECT_TRUE(data::global_table()->USED());
  EXPECT_TRUE(data::open_table<data::GLOBALTABLE>()->USED());
  data::GLOBALCLOSE();
}

}  // namespace
