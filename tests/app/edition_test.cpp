// The accounting edition's commands on the shell: a window not in this
// version says so, a registered one opens by its class name, the old
// reposting commands and the wholesale reposting; and the edition's
// identity.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "accounting/edition/mainmenu.h"
#include "app/startup.h"
#include "commands/command_dispatch.h"
#include "platform/gui/driver.h"
#include "settings/sysconst.h"

#include "support/shell_fixture.h"

namespace {

using namespace quim;
using rt::Symbol;
using rt::Usual;

class EditionCommands : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    app::register_program_vocabulary();
  }
  // The caption and text of the one box the command showed.
  std::pair<std::string, std::string> box_of(const char* command) {
    const std::size_t before = host_.boxes().size();
    host_.answer_box(gui::id::OK);
    app::dispatch_shell_command(*shell_, Symbol(command));
    EXPECT_EQ(host_.boxes().size(), before + 1) << command;
    if (host_.boxes().size() == before) return {};
    return {host_.boxes().back().caption, host_.boxes().back().text};
  }
};

TEST_F(EditionCommands, AWindowOrCommandNotInThisVersionSaysSoUnderItsCaption) {
  // Every item of the menu now opens its window or runs; the box an item
  // whose window is missing shows names the item as the menu does (the walk
  // over every item is the Qt flow's).
  EXPECT_EQ(accounting::edition::not_available_text("Resequence &Bar Codes"),
            "\"Resequence Bar Codes\" is not available in this version.");
  EXPECT_STREQ(accounting::edition::kNotAvailableTitle, "Not Available");
  // The final statements are in this version: their command opens the
  // statement's parameters without a box.
  const std::size_t before = host_.boxes().size();
  app::dispatch_shell_command(*shell_, Symbol("STATEMENT_PRLOSSAC"));
  EXPECT_EQ(host_.boxes().size(), before);
}

TEST_F(EditionCommands, ARegisteredWindowOpensByItsClassName) {
  std::string opened;
  host_.answer_modal([&opened](gui::Window& w) {
    opened = w.class_name().name();
    return Usual(false);
  });
  app::dispatch_shell_command(*shell_, Symbol("DEFREPCONST"));
  EXPECT_EQ(opened, "DEFREPCONST");
  EXPECT_TRUE(host_.boxes().empty());
}

TEST_F(EditionCommands, TheOldPurchaseRepostingIsRefusedWhilePurchaseVouchersAreEditable) {
  settings::sysconst().EDTPIVOUCHER = true;
  for (const char* command : {"OLDPURCHINVPOSTING", "OLDTRANSFERINPOSTING", "OLDPURCHASERETURNPOSTING"}) {
    std::string caption;
    host_.answer_modal([&caption](gui::Window& w) {
      caption = w.caption();
      return Usual();
    });
    app::dispatch_shell_command(*shell_, Symbol(command));
    EXPECT_EQ(caption, "Repost Purchase Invoice") << command;
  }
  settings::sysconst().EDTPIVOUCHER = false;
  // Allowed: the reposting windows.
  for (const auto& [command, title] : std::vector<std::pair<const char*, const char*>>{
           {"OLDPURCHINVPOSTING", "Repost Purchase Invoice"}, {"OLDTRANSFERINPOSTING", "Repost Transfer In"}}) {
    std::string caption;
    host_.answer_modal([&caption](gui::Window& w) {
      caption = w.caption();
      w.end_dialog();
      return Usual();
    });
    app::dispatch_shell_command(*shell_, Symbol(command));
    EXPECT_EQ(caption, title) << command;
  }
  if (!rt::find_class(Symbol("CRDRREPOSTING")))
    EXPECT_EQ(box_of("OLDPURCHASERETURNPOSTING").second, "\"Cr/Dr Note Reposting\" is not available in this version.");
}

TEST_F(EditionCommands, TheWholesaleRepostingFollowsThePostingMethod) {
  settings::sysconst().WPOSTMETHOD = "B";
  // Memo by memo: the sales reposting window of the wholesale invoices.
  std::string caption;
  host_.answer_modal([&caption](gui::Window& w) {
    caption = w.caption();
    w.end_dialog();
    return Usual();
  });
  app::dispatch_shell_command(*shell_, Symbol("WHREPOST"));
  EXPECT_EQ(caption, "Repost " + settings::sysconst().WSALEPRMPT);
  settings::sysconst().WPOSTMETHOD = "D";
  if (!shell_->has_method(Symbol("CMPOST")) && !rt::find_class(Symbol("WHREPOST")))
    EXPECT_EQ(box_of("WHREPOST").second, "\"Repost Wholesale Invoice\" is not available in this version.");
}

TEST_F(EditionCommands, TheHistoryRebuildSaysSoOnlyWhenTheUserAskedForIt) {
  if (rt::find_class(Symbol("HISTORYWIN"))) GTEST_SKIP() << "the history task is part of this version";
  EXPECT_EQ(box_of("SHOWHISTORYWIN").second, "\"Transaction History\" is not available in this version.");
  shell_->send(Symbol("SHOWHISTORYWIN"), {Usual(true)});  // unattended: noted, no box
  EXPECT_EQ(host_.boxes().size(), 1u);
}

TEST(EditionStart, TheSwitchAndTheIdentityOfTheAccountingEdition) {
  EXPECT_TRUE(app::prax_switch({"/prax"}));
  EXPECT_TRUE(app::prax_switch({"/D", "CO1", " /PRAX "}));
  EXPECT_FALSE(app::prax_switch({"/PRAXIS"}));
  EXPECT_FALSE(app::prax_switch({}));
  auto id = rt::make_ref<app::APPLICATIONID>();
  app::set_prax_identity(*id, rt::Date::from_ymd(2026, 4, 1));
  EXPECT_EQ(id->CAPPNAME, "ACCOUNTING SYSTEM");
  EXPECT_EQ(id->CVERINFO, "VERSION PRAX #9.1.1");
  EXPECT_EQ(id->CVERSION, "PRAX 9.1.1");
  EXPECT_EQ(id->SYMMAINMENU.as_symbol(), Symbol("MAINMENU"));
  EXPECT_EQ(id->CRDDNAME, "DBFCDX");
  EXPECT_EQ(id->CHELPFILENAME, "Accounts.HLP");
  EXPECT_TRUE(id->CBRESCONSTFUN.is_block());
}

}  // namespace

namespace {

using namespace quim;

class EditionRights : public test::ShellFixture {
 protected:
  rt::Ref<accounting::edition::MAINMENU> menu_for(const char* user, bool super, bool hide) {
    global_->set(rt::Symbol("CUSERCODE"), rt::Usual(user));
    global_->set(rt::Symbol("USERSUPER"), rt::Usual(super));
    global_->set(rt::Symbol("SUPERPWD"), rt::Usual(super));
    global_->set(rt::Symbol("URMENUHIDE"), rt::Usual(hide));
    return rt::make_ref<accounting::edition::MAINMENU>();
  }
};

TEST_F(EditionRights, TheUserRightsItemsAreGreyedOrHiddenForOtherUsers) {
  auto plain = menu_for("U1", false, false);
  EXPECT_FALSE(plain->is_enabled(32003));
  EXPECT_FALSE(plain->is_enabled(32004));
  EXPECT_TRUE(plain->is_enabled(31101));
  auto hidden = menu_for("U1", false, true);
  EXPECT_EQ(hidden->item(32003), nullptr);
  EXPECT_EQ(hidden->item(32004), nullptr);
  auto super = menu_for("ADMIN", true, false);
  EXPECT_TRUE(super->is_enabled(32003));
}

}  // namespace
