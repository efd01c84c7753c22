#include "ui/windows/mainmenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"
#include "util/scramble.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::data;
using quim::ui::TBMAINMENU;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

Usual spec(Ref<FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

// The user table: code, name and the user's own "remove denied items" flag.
class MMUSER final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = table_class<MMUSER>("MMUSER");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("URCODE"), "URCODE", spec(make_ref<CHARACTER5>())}),
                 Usual(Array{Symbol("URNAME"), "URNAME", spec(make_ref<CHARACTER20>())}),
                 Usual(Array{Symbol("URMENUHIDE"), "URMENUHIDE", spec(make_ref<LOGICALFS>())})};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{"MMUSER.CDX", "", Usual(Array{Usual(Array{"UR_CD", true, true, "URCODE"})})})};
  }
};

// The user-menu table: the user code and the denied ids, both scrambled;
// GETMENUID reads them back as {5-character id, TRUE} pairs.
class MMURMENU final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        table_class<MMURMENU>("MMURMENU").method("GETMENUID", [](rt::Object& o, std::span<const Usual> a) {
          return Usual(static_cast<MMURMENU&>(o).menu_ids(a[0].str()));
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("UMCODE"), "UMCODE", spec(make_ref<CHARACTER5>())}),
                 Usual(Array{Symbol("UMMENUID"), "UMMENUID", spec(make_ref<CHARACTER100>())})};
  }
  Array INDEXLIST() const override {
    return Array{Usual(Array{"MMURMENU.CDX", "", Usual(Array{Usual(Array{"UM_CD", true, true, "UMCODE"})})})};
  }
  Array menu_ids(const std::string& code) {
    Array out;
    const std::string key = util::ENCRYPT(code);
    for (SEEK(Usual(key)); !EOF_() && FIELDGET(Usual("UMCODE")).str() == key; SKIP()) {
      std::string ids = util::ENCRYPT(FIELDGET(Usual("UMMENUID")).str());
      while (!ids.empty() && ids.back() == ' ') ids.pop_back();
      for (std::size_t i = 0; i + 5 <= ids.size(); i += 5) out.add(Usual(Array{Usual(ids.substr(i, 5)), true}));
    }
    return out;
  }
};

// The main window's side: the two tables, and optionally the start-up panel
// switches that follow the menu.
class MMMAIN : public rt::Object {
 public:
  std::vector<std::string> calls;
  bool with_rights = true;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("MMMAIN")
            .method("GETUSERTABLE",
                    [](rt::Object&, std::span<const Usual> a) {
                      InitArgs args;
                      args.order = a[0];
                      return Usual(Ref<rt::Object>(open_table<MMUSER>(args)));
                    })
            .method("GETURMENUTABLE", [](rt::Object& o, std::span<const Usual> a) {
              if (!static_cast<MMMAIN&>(o).with_rights) return Usual();
              InitArgs args;
              args.order = a[0];
              return Usual(Ref<rt::Object>(open_table<MMURMENU>(args)));
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class MMPANELMAIN final : public MMMAIN {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("MMPANELMAIN", &MMMAIN::klass())
            .method("MENUITEMENABLEALL",
                    [](rt::Object& o, std::span<const Usual>) {
                      static_cast<MMPANELMAIN&>(o).calls.push_back("all");
                      return Usual(true);
                    })
            .method("MENUITEMDISABLE", [](rt::Object& o, std::span<const Usual> a) {
              static_cast<MMPANELMAIN&>(o).calls.push_back(std::to_string(a[0].as_long()));
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class MMGLOBAL final : public rt::Object {
 public:
  std::string user = "U0001";
  bool user_super = false;
  bool super_user = false;
  bool hide = false;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("MMGLOBAL")
            .access("CUSERCODE", [](rt::Object& o) { return Usual(self(o).user); })
            .access("USERSUPER", [](rt::Object& o) { return Usual(self(o).user_super); })
            .access("SUPERUSER", [](rt::Object& o) { return Usual(self(o).super_user); })
            .access("URMENUHIDE", [](rt::Object& o) { return Usual(self(o).hide); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static MMGLOBAL& self(rt::Object& o) { return static_cast<MMGLOBAL&>(o); }
};

constexpr int kFile = 100, kAdd = 3212, kModify = 3213, kSuperOnly = 200, kUserMaster = 900, kRights = 901;

// A main menu as the program's own derive from the base: one pull-down,
// two ordinary items, one for super users only and the two user-admin items.
class TESTMAINMENU final : public TBMAINMENU {
 public:
  explicit TESTMAINMENU(bool selection = false, Array denied = Array(), bool build = true)
      : TBMAINMENU(selection, std::move(denied)) {
    auto file = make_ref<gui::Menu>();
    file->append(kAdd, Symbol(), "&Add");
    file->append(kModify, Symbol(), "&Modify");
    file->append_separator();
    file->append(kSuperOnly, Symbol(), "&Reindex");
    file->append(kUserMaster, Symbol(), "&Users");
    file->append(kRights, Symbol(), "Menu &Rights");
    append_submenu(file, "&File");
    REGISTERITEM(kFile, data::make_label(Symbol("_FILE"), "&File"), this, 0);
    for (auto [id, name] : {std::pair{kAdd, "ADDIT"}, {kModify, "MODIT"}, {kSuperOnly, "REINDEX"},
                            {kUserMaster, "USERMASTER"}, {kRights, "URMENUACCESS"}})
      REGISTERITEM(id, data::make_label(Symbol(name), item(id)->caption));
    if (build) POSTINIT();
  }
  Array DEFAULTMENUITEMSFORUSER() const override { return Array{Usual(static_cast<long>(kSuperOnly))}; }
  long USERMASTERID() const override { return kUserMaster; }
  long URMENUACCESSID() const override { return kRights; }
};

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    global_ = make_ref<MMGLOBAL>();
    settings::set_globalconst(Ref<rt::Object>(global_));
    main_ = make_ref<MMMAIN>();
    use_main(main_.get());
    InitArgs closed;
    closed.open_mode = Usual(false);
    auto u = open_table<MMUSER>(closed);
    EXPECT_TRUE(DBFCREATE(*u) && CREATEALLINDEX(*u));
    auto m = open_table<MMURMENU>(closed);
    EXPECT_TRUE(DBFCREATE(*m) && CREATEALLINDEX(*m));
    add_user("U0001", "CLERK", false);
    add_user("U0002", "ADMIN", false);
    add_user("U0003", "PACKER", true);
  }
  ~MainMenuTest() override {
    ui::framework_services().main_window = nullptr;
    settings::set_globalconst({});
  }

  void use_main(rt::Object* o) {
    ui::framework_services().main_window = [o] { return o; };
  }
  static void add_user(const char* code, const char* name, bool hide) {
    auto u = open_table<MMUSER>();
    ASSERT_TRUE(u->APPEND());
    u->FIELDPUT(Usual("URCODE"), Usual(code));
    u->FIELDPUT(Usual("URNAME"), Usual(name));
    u->FIELDPUT(Usual("URMENUHIDE"), Usual(hide));
    u->COMMITANDUNLOCK();
  }
  // Denied ids are stored five characters each, several rows per user.
  static void deny(const char* code, const std::string& ids) {
    auto m = open_table<MMURMENU>();
    ASSERT_TRUE(m->APPEND());
    m->FIELDPUT(Usual("UMCODE"), Usual(util::ENCRYPT(code)));
    m->FIELDPUT(Usual("UMMENUID"), Usual(util::ENCRYPT(ids)));
    m->COMMITANDUNLOCK();
  }

  struct State {
    bool present;
    bool enabled;
  };
  static State state(const TBMAINMENU& m, int id) {
    const gui::MenuItem* it = m.item(id);
    return {it != nullptr, it && it->enabled};
  }

  test::TempDir dir_{"mainmenu"};
  rt::SettingGuard<std::string> dir_guard_;
  Ref<MMGLOBAL> global_;
  Ref<MMMAIN> main_;
  util::BoxRecorder boxes_;
};

TEST_F(MainMenuTest, DeniedItemsAreGreyedOrRemovedByTheHideSetting) {
  deny("U0001", "03212");
  deny("U0001", "99999");  // an id the menu lacks is ignored
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hidden" : "greyed");
    global_->hide = hide;
    TESTMAINMENU menu;
    const State add = state(menu, kAdd);
    EXPECT_EQ(add.present, !hide);
    EXPECT_FALSE(add.enabled);
    EXPECT_TRUE(state(menu, kModify).enabled);
    // Not a super user: the super-user item goes the same way.
    EXPECT_EQ(state(menu, kSuperOnly).present, !hide);
    EXPECT_FALSE(state(menu, kSuperOnly).enabled);
    // A clerk never reaches the menu rights; his own record does not hide.
    EXPECT_TRUE(state(menu, kRights).present);
    EXPECT_FALSE(state(menu, kRights).enabled);
    EXPECT_TRUE(state(menu, kUserMaster).enabled);
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(MainMenuTest, SuperUserKeepsSuperItemsButNotHisDeniedOnes) {
  deny("U0001", "0321300200");
  struct Case {
    bool user_super, super_user, keeps_super_item;
  };
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.user_super) + std::to_string(c.super_user));
    global_->user_super = c.user_super;
    global_->super_user = c.super_user;
    TESTMAINMENU menu;
    // 200 is also in his denied list, so it is greyed by the table even when
    // the super-user rule keeps it.
    EXPECT_FALSE(state(menu, kSuperOnly).enabled);
    EXPECT_FALSE(state(menu, kModify).enabled);
    EXPECT_TRUE(state(menu, kAdd).enabled);
  }
  // Without the table's say, only the super-user rule decides.
  global_->user = "U0003";
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    global_->user_super = c.user_super;
    global_->super_user = c.super_user;
    TESTMAINMENU menu;
    EXPECT_EQ(state(menu, kSuperOnly).enabled, c.keeps_super_item);
  }
}

TEST_F(MainMenuTest, OnlyAdminWithSuperRightsReachesUserAdministration) {
  deny("U0002", "0090000901");
  global_->user = "U0002";
  global_->super_user = true;
  {
    TESTMAINMENU menu;  // greyed by his list, enabled again for ADMIN
    EXPECT_TRUE(state(menu, kUserMaster).enabled);
    EXPECT_TRUE(state(menu, kRights).enabled);
  }
  global_->super_user = false;
  {
    TESTMAINMENU menu;  // ADMIN without super-user rights in force
    EXPECT_FALSE(state(menu, kUserMaster).enabled);
    EXPECT_FALSE(state(menu, kRights).enabled);
    EXPECT_TRUE(state(menu, kRights).present);
  }
  global_->super_user = true;
  global_->hide = true;
  {
    TESTMAINMENU menu;  // his list removed both: nothing to enable
    EXPECT_FALSE(state(menu, kUserMaster).present);
    EXPECT_FALSE(state(menu, kRights).present);
  }
}

TEST_F(MainMenuTest, UsersOwnHideFlagRemovesTheRightsItem) {
  global_->user = "U0003";  // PACKER, with his record's hide flag set
  {
    TESTMAINMENU menu;
    EXPECT_FALSE(state(menu, kRights).present);
    EXPECT_TRUE(state(menu, kUserMaster).present);
  }
  global_->user = "ZZZZZ";  // unknown: not ADMIN, no record to hide by
  TESTMAINMENU menu;
  EXPECT_TRUE(state(menu, kRights).present);
  EXPECT_FALSE(state(menu, kRights).enabled);
  EXPECT_TRUE(state(menu, kAdd).enabled);
}

TEST_F(MainMenuTest, StartupPanelFollowsTheDeniedItems) {
  auto panel = make_ref<MMPANELMAIN>();
  use_main(panel.get());
  deny("U0001", "0321303212");
  TESTMAINMENU menu;
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"all", "3213", "3212"}));
  EXPECT_FALSE(state(menu, kAdd).enabled);
}

TEST_F(MainMenuTest, UnreadableRightsTableIsReported) {
  main_->with_rights = false;
  TESTMAINMENU menu;
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("URMENU.DBF"), std::string::npos);
  EXPECT_FALSE(state(menu, kRights).enabled);  // still kept from the clerk
}

TEST_F(MainMenuTest, SelectionModeMarksDeniedItemsAndRestrictsNothing) {
  deny("U0001", "0321200200");
  Array denied{Usual(Array{"03212", true}), Usual(Array{"3213", true}), Usual(Array{"00200", false}),
               Usual(Array{"00900", true})};
  TESTMAINMENU menu(true, denied);
  ASSERT_TRUE(menu.UNCHECKITEMBMP);
  EXPECT_TRUE(menu.UNCHECKITEMBMP->has_picture());
  struct Want {
    int id;
    bool checked;
  };
  for (Want w : {Want{kAdd, true}, Want{kModify, false}, Want{kSuperOnly, false}, Want{kUserMaster, true},
                 Want{kRights, false}}) {
    SCOPED_TRACE(w.id);
    const gui::MenuItem* it = menu.item(w.id);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->checked, w.checked);
    EXPECT_TRUE(it->enabled);
    EXPECT_EQ(it->check_bitmap, "BMPDISABLEMENU");
  }
  EXPECT_FALSE(TESTMAINMENU().UNCHECKITEMBMP);
}

TEST_F(MainMenuTest, RegistrationListCaptionsAndSubMenus) {
  TESTMAINMENU menu(false, Array(), false);
  Array items = menu.AITEMS();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].as_array()[1].as_long(), kFile);
  EXPECT_EQ(menu.item(kAdd)->name, Symbol("ADDIT"));
  EXPECT_TRUE(menu.ISVISIBLE(kFile));
  EXPECT_FALSE(menu.ISVISIBLE(4711));

  EXPECT_TRUE(menu.TREGISTERITEM(Usual(kModify), data::make_label(Symbol("MODIT"), "&Change")));
  EXPECT_EQ(menu.item(kModify)->caption, "&Change");
  EXPECT_FALSE(menu.TREGISTERITEM(Usual(4711), data::make_label(Symbol("NONE"), "X")));
  EXPECT_FALSE(menu.TREGISTERITEM(Usual("3213"), data::make_label(Symbol("MODIT"), "Y")));
  EXPECT_EQ(menu.AITEMS().size(), 8u);  // numeric ids recorded even when nothing changed

  // A pull-down given an id is greyed as a whole.
  menu.DISABLESUBMENU(kFile, 0, 0);
  EXPECT_FALSE(menu.is_enabled(kFile));
  menu.DISABLESUBMENU(kAdd);
  EXPECT_FALSE(menu.is_enabled(kAdd));
  // Reached by name as well.
  EXPECT_TRUE(menu.send(Symbol("ISVISIBLE"), {Usual(kRights)}).as_logic());
  EXPECT_EQ(menu.get(Symbol("USERMASTERID")).as_long(), kUserMaster);
}

}  // namespace
