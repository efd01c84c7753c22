// The import and transfer windows worked on a scripted screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/datatransfer/importdata.h"
#include "accounting/datatransfer/vtransfer.h"
#include "data/inventory/masters/usertables.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"

#include "accounting_yearend/actrans_support.h"

namespace quim::accounting::datatransfer {
namespace {

using rt::Usual;

class Windows : public test::TwoCompanies {
 protected:
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

int item_of(gui::Window& w, const char* control, const std::string& value) {
  gui::Control* c = w.control(rt::Symbol(control));
  if (!c) return -1;
  for (std::size_t i = 0; i < c->items().size(); ++i)
    if (c->items()[i].value.is_string() && util::trim(c->items()[i].value.str()) == value) return static_cast<int>(i);
  return -1;
}

TEST_F(Windows, OkAsksForTheSourceThenImportsFromTheCompanyChosen) {
  std::string title, status;
  std::size_t offered = 0;
  host_.answer_modal([&](gui::Window& w) {
    title = w.caption();
    offered = w.control(rt::Symbol("MCOMPANY"))->items().size();
    gui::Driver d(w);
    d.click("PUSHOKBUTTON");  // nothing chosen: the window stays
    EXPECT_FALSE(w.destroyed());
    d.select("MCOMPANY", item_of(w, "MCOMPANY", sample::kSampleAlias)).focus("MSCISNO");
    EXPECT_EQ(util::trim(w.control(rt::Symbol("CDIR"))->value().str()), source);
    d.click("PUSHOKBUTTON");
    return Usual();
  });
  auto task = rt::make_ref<IMPORTDATA>();
  EXPECT_TRUE(task->SHOW("S", "Schedule", nullptr));
  EXPECT_EQ(title, "Import Schedule");
  EXPECT_EQ(offered, 1u);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().front().text, "Select Source Company");
  EXPECT_TRUE(task->last.ok()) << task->last.failure;
  EXPECT_GT(task->last.added, 0);
  EXPECT_EQ(test::rows_of("SCHEDULE"), test::rows_of("SCHEDULE", source));
}

TEST_F(Windows, TheTransferWindowAsksForASeriesAndKeepsTheFolderWithoutItsLastSlash) {
  const std::string folder = prog.path() + "/out/set/";
  // The users' saved parameters, as the shell hands them out.
  struct Kept {
    std::function<rt::Ref<util::TableServer>()> table = util::services().open_user_param_table;
    ~Kept() { util::services().open_user_param_table = table; }
  } kept;
  util::services().open_user_param_table = [] {
    data::InitArgs a;
    a.order = Usual("UR_CN");
    return rt::Ref<util::TableServer>(data::open_table<data::inventory::URFILE>(a));
  };
  host_.answer_modal([&](gui::Window& w) {
    gui::Driver d(w);
    d.click("PUSHOKBUTTON");  // no series
    EXPECT_FALSE(w.destroyed());
    d.select("MVTSERIES", 0).type("MFILENAME", folder).click("PUSHOKBUTTON");
    return Usual();
  });
  rt::SettingGuard in_source(&rt::RunSettings::default_dir, source + "/");
  auto task = rt::make_ref<PRAXIMPORT>();
  EXPECT_TRUE(task->SHOW("E", "Export Transaction", nullptr));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().front().text, "Select Voucher Series");
  EXPECT_TRUE(task->last.ok()) << task->last.failure;
  EXPECT_TRUE(std::filesystem::exists(prog.path() + "/out/set/GRLEDGER.Trn"));
  // The next window offers the folder again, without the slash.
  std::string shown;
  host_.answer_modal([&](gui::Window& w) {
    shown = util::trim(w.control(rt::Symbol("MFILENAME"))->value().str());
    gui::Driver(w).click("PUSHEXITBUTTON");
    return Usual();
  });
  EXPECT_FALSE(rt::make_ref<PRAXIMPORT>()->SHOW("I", "Import Transaction", nullptr));
  EXPECT_EQ(shown, prog.path() + "/out/set");
}

}  // namespace
}  // namespace quim::accounting::datatransfer
