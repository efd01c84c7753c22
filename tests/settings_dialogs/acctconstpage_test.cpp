// The Account page on its own: what it offers, checks and keeps.
#include "settings/dialogs/acctconstpage.h"

#include <gtest/gtest.h>

#include "../settings/fixture.h"
#include "data/dbfserver.h"
#include "data/nodetable.h"
#include "data/praxconst.h"
#include "data/settings_store.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/praxparams.h"
#include "support/temp_dir.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"

namespace {

using namespace quim;
using gui::Driver;
using rt::Symbol;
using rt::Usual;

// A company folder, the settings objects with every accounting constant at
// its default, and the page built over it.
struct AccountPage : settings::testing::SettingsTest {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::TempDir dir{"acct_page"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};

  void SetUp() override {
    SettingsTest::SetUp();
    for (const settings::PraxDef& d : settings::prax_params()) global->values[Symbol(d.field)] = settings::prax_default(d);
    for (const char* f : {"FLAGG", "CFLAGG"}) global->values[Symbol(f)] = Usual(false);
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    ui::register_account_page_classes();
  }
  void TearDown() override {
    data::server_services().lock_pause = nullptr;
    data::GLOBALCLOSE();
    SettingsTest::TearDown();
  }
  rt::Ref<ui::SYSCONSTPRAXTAB> open() {
    auto p = rt::make_ref<ui::SYSCONSTPRAXTAB>();
    gui::Window::construct(*p, nullptr);
    return p;
  }
  void schedules(std::initializer_list<std::pair<int, const char*>> rows) {
    const std::string path = dir.file("SCHEDULE.DBF");
    dbf::Table::create(path, rt::Array{Usual(rt::Array{"SCISNO", "N", 3, 0}), Usual(rt::Array{"SCNAME", "C", 40, 0})});
    dbf::Table t;
    ASSERT_TRUE(t.open(path, {false, false, false}));
    for (const auto& [no, name] : rows) {
      ASSERT_TRUE(t.append());
      t.field_put(1, Usual(static_cast<long long>(no)));
      t.field_put(2, Usual(name));
    }
    t.close();
  }
  static ui::TEXTCONTROL& edit(ui::SYSCONSTPRAXTAB& p, const char* name) {
    return dynamic_cast<ui::TEXTCONTROL&>(*p.control(Symbol(name)));
  }
  // Types a value into a field and leaves it.
  static long leave_with(ui::SYSCONSTPRAXTAB& p, const char* name, long value) {
    edit(p, name).VALUE(Usual(static_cast<long long>(value)));
    p.EDITFOCUSCHANGE(*p.control(Symbol(name)));
    return static_cast<long>(edit(p, name).VALUE().as_long());
  }
};

TEST_F(AccountPage, WidthsAreBroughtIntoRangeAsTheFieldIsLeft) {
  global->values[Symbol("BHNOWIDTH")] = Usual(12);
  auto p = open();
  EXPECT_EQ(p->opening_batch_width(), 12);
  struct Case {
    const char* field;
    long typed, kept;
  };
  const Case cases[] = {{"MGPCDWIDTH", 3, 5},       {"MGPCDWIDTH", 9, 7},       {"MPDCDWIDTH", 4, 5},
                        {"MPDCDWIDTH", 15, 12},     {"MPARTYNAMEWIDTH", 25, 30}, {"MPARTYNAMEWIDTH", 45, 40},
                        {"MTXCDWIDTH", 6, 6},       {"MBHNOWIDTH", 11, 12},      {"MBHNOWIDTH", 25, 20},
                        {"MBHNOWIDTH", 15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.typed));
    EXPECT_EQ(leave_with(*p, c.field, c.typed), c.kept);
  }
  p->DESTROY();
}

TEST_F(AccountPage, ShowCashBookAsksAndNoUnticksIt) {
  auto p = open();
  for (bool yes : {false, true}) {
    host.answer_modal([yes](gui::Window& w) {
      EXPECT_NE(static_cast<ui::DLGTEXTBOX&>(w).MESSAGE().find("Your Data Will Be Lost"), std::string::npos);
      Driver(w).click(yes ? "PBYES" : "PBNO");
      return Usual();
    });
    edit(*p, "MSHOWCASHBOOK").VALUE(Usual(true));
    p->BUTTONCLICK(*p->control(Symbol("MSHOWCASHBOOK")));
    EXPECT_EQ(edit(*p, "MSHOWCASHBOOK").VALUE().as_logic(), yes);
  }
  // Unticking asks nothing.
  edit(*p, "MSHOWCASHBOOK").VALUE(Usual(false));
  p->BUTTONCLICK(*p->control(Symbol("MSHOWCASHBOOK")));
  EXPECT_EQ(host.pending(), 0u);
  p->DESTROY();
}

TEST_F(AccountPage, AScheduleIsSavedWhenChosenAndTheStoredNumberKeptOtherwise) {
  schedules({{12, "PURCHASE"}, {15, "CLOSING STOCK"}, {31, "OTHER STOCK"}});
  global->values[Symbol("CLSTKSNO")] = Usual(15);
  global->values[Symbol("OPSTKSNO")] = Usual(44);  // no schedule has it
  auto p = open();
  auto& closing = *p->control(Symbol("CLSTKSNO"));
  ASSERT_TRUE(closing.enabled());
  ASSERT_EQ(closing.items().size(), 3u);
  EXPECT_EQ(closing.items()[static_cast<std::size_t>(closing.selection())].text, "CLOSING STOCK");
  closing.set_selection(2);  // the user picks OTHER STOCK
  ASSERT_TRUE(p->SCSAVETAB());
  EXPECT_EQ(global->values[Symbol("CLSTKSNO")].as_long(), 31);
  EXPECT_EQ(global->values[Symbol("OPSTKSNO")].as_long(), 44);
  EXPECT_EQ(global->values[Symbol("PURCHSNO")].as_long(), 12);
  p->DESTROY();
}

TEST_F(AccountPage, SoundStoredOnStaysOnThroughASave) {
  global->values[Symbol("SOUND")] = Usual("ON ");
  ASSERT_TRUE(data::SAVEPRAXPARAM());  // stored trimmed, as "ON"
  auto p = open();
  ASSERT_TRUE(p->SCSAVETAB());
  EXPECT_EQ(global->values[Symbol("SOUND")].str(), "ON ");
  p->DESTROY();
}

TEST_F(AccountPage, WithoutTheScheduleTableTheListsAreClosedAndNumbersKept) {
  global->values[Symbol("EXPSNO")] = Usual(21);
  auto p = open();
  EXPECT_FALSE(p->control(Symbol("EXPSNO"))->enabled());
  ASSERT_TRUE(p->SCSAVETAB());
  EXPECT_EQ(global->values[Symbol("EXPSNO")].as_long(), 21);
  EXPECT_EQ(global->values[Symbol("CLSTKSNO")].as_long(), 15);
  p->DESTROY();
}

}  // namespace
