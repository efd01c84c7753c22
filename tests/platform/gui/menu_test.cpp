#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace {

using namespace quim::gui;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// A window whose commands count their runs by name.
class CommandWindow : public Window {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("COMMANDWINDOW", &Window::klass())
            .method("TBADD",
                    [](quim::rt::Object& o, std::span<const Usual>) {
                      static_cast<CommandWindow&>(o).ran.push_back("TBADD");
                      return Usual();
                    })
            .method("TBPRINT",
                    [](quim::rt::Object& o, std::span<const Usual>) {
                      static_cast<CommandWindow&>(o).ran.push_back("TBPRINT");
                      return Usual();
                    })
            .method("TBEXIT", [](quim::rt::Object& o, std::span<const Usual>) {
              auto& w = static_cast<CommandWindow&>(o);
              w.ran.push_back("TBEXIT");
              w.DESTROY();  // a command may end its own window
              return Usual();
            });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::Grid, "LIST"));
  }
  std::vector<std::string> ran;
};

// The browse-table pull-down: "&Entry" with its items, a separator and a
// sub-menu holding print choices.
Ref<Menu> entry_menu() {
  auto print = make_ref<Menu>();
  print->append(3215, Symbol("TBPRINT"), "&Print");
  print->append(3216, Symbol("TBPRINTDEFAULT"), "Print(&Default)");
  auto entry = make_ref<Menu>();
  entry->append(3212, Symbol("TBADD"), "&Add", "Adds a record");
  entry->append(3213, Symbol("TBMODIFY"), "&Modify");
  entry->append_separator();
  entry->append_submenu(print, "P&rint", 3300);
  entry->append(3220, Symbol("TBEXIT"), "&Exit");
  auto bar = make_ref<Menu>();
  bar->append_submenu(entry, "&Entry", 3211, Symbol("_ENTRY"));
  return bar;
}

TEST(Menu, MnemonicsAndShownCaptions) {
  struct Case {
    const char* caption;
    char letter;
    const char* shown;
  } cases[] = {
      {"&Ok", 'O', "Ok"},
      {"Print(&Default)", 'D', "Print(Default)"},
      {"Tile  &Vertically", 'V', "Tile  Vertically"},
      {"Salt && &Pepper", 'P', "Salt & Pepper"},
      {"Detail", 0, "Detail"},
      {"Trailing&", 0, "Trailing"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    EXPECT_EQ(mnemonic(k.caption), k.letter);
    EXPECT_EQ(caption_text(k.caption), k.shown);
  }
}

TEST(Menu, LookupByIdAndNameReachesSubMenus) {
  Ref<Menu> bar = entry_menu();
  ASSERT_NE(bar->item(3216), nullptr);
  EXPECT_EQ(bar->item(3216)->name, Symbol("TBPRINTDEFAULT"));
  EXPECT_EQ(bar->item(Symbol("TBMODIFY"))->id, 3213);
  EXPECT_EQ(bar->item(Symbol("_ENTRY"))->submenu.get(), bar->submenu_at(0));
  EXPECT_EQ(bar->item(9999), nullptr);
  EXPECT_EQ(bar->item(Symbol("NOSUCH")), nullptr);
  EXPECT_EQ(bar->submenu_at(0)->item_by_mnemonic('m')->id, 3213);
  EXPECT_EQ(bar->item(3212)->description, "Adds a record");

  // State by id and by name, answering false for an unknown item.
  EXPECT_TRUE(bar->disable_item(3215));
  EXPECT_FALSE(bar->is_enabled(3215));
  EXPECT_TRUE(bar->check_item(Symbol("TBMODIFY")));
  EXPECT_TRUE(bar->is_checked(3213));
  EXPECT_FALSE(bar->enable_item(4242));
  EXPECT_FALSE(bar->is_enabled(4242));
  // Late-bound, as the menu classes call them: -1 for an unknown id.
  EXPECT_EQ(bar->send(Symbol("GETITEMSTATE"), {Usual(4242L)}).as_long(), -1);
  EXPECT_EQ(bar->send(Symbol("GETITEMSTATE"), {Usual(3213L)}).as_long(), 8);
  bar->send(Symbol("ENABLEITEM"), {Usual(3215L)});
  EXPECT_TRUE(bar->is_enabled(3215));

  EXPECT_TRUE(bar->set_caption(3212, "&Add New"));
  EXPECT_EQ(bar->item(3212)->caption, "&Add New");
  EXPECT_TRUE(bar->delete_item(3216));
  EXPECT_EQ(bar->item(3216), nullptr);
  EXPECT_EQ(bar->submenu_at(0)->submenu_at(3)->count(), 1u);
  EXPECT_FALSE(bar->delete_item(3216));
}

TEST(Menu, AMenuCannotOpenItself) {
  auto m = make_ref<Menu>();
  auto sub = make_ref<Menu>();
  m->append_submenu(sub, "&Sub");
  EXPECT_THROW(sub->append_submenu(m, "&Loop"), std::invalid_argument);
}

struct Routing : ::testing::Test {
  void SetUp() override {
    w = make_ref<CommandWindow>();
    Window::construct(*w, nullptr);
    w->SHOW();
  }
  void TearDown() override { w->DESTROY(); }
  Ref<CommandWindow> w;
};

TEST_F(Routing, ChoosingAnItemRunsTheWindowsMethodOfThatName) {
  Ref<Menu> bar = entry_menu();
  w->set_menu(bar);
  EXPECT_TRUE(bar->choose(3212));
  EXPECT_TRUE(bar->choose(Symbol("TBPRINT")));  // from the sub-menu
  EXPECT_EQ(w->ran, (std::vector<std::string>{"TBADD", "TBPRINT"}));

  // Not sent: an item the window has no method for, a pull-down, a separator
  // id, a disabled item, an item under a disabled pull-down.
  EXPECT_FALSE(bar->choose(3213));
  EXPECT_FALSE(bar->choose(3211));
  EXPECT_FALSE(bar->choose(0));
  bar->disable_item(3212);
  EXPECT_FALSE(bar->choose(3212));
  bar->disable_item(3300);
  EXPECT_FALSE(bar->choose(3215));
  EXPECT_EQ(w->ran.size(), 2u);
}

TEST_F(Routing, AMenuInstalledByNameRoutesLikeOneInstalledInCode) {
  Ref<Menu> bar = entry_menu();
  w->set(Symbol("MENU"), Usual(Ref<quim::rt::Object>(bar)));
  EXPECT_EQ(w->menu(), bar);
  EXPECT_TRUE(bar->choose(3212));
  EXPECT_EQ(w->ran, (std::vector<std::string>{"TBADD"}));
  EXPECT_THROW(w->set(Symbol("MENU"), Usual("TBOK")), std::invalid_argument);
  w->set(Symbol("MENU"), Usual());
  EXPECT_EQ(w->menu(), nullptr);
}

TEST_F(Routing, ContextMenuOfAControlSendsToTheControlsWindow) {
  auto ctx = make_ref<Menu>();
  ctx->append(3212, Symbol("TBADD"), "&Add");
  w->control_or_throw(Symbol("LIST")).set_context_menu(ctx);
  EXPECT_EQ(w->context_menu_for(w->control(Symbol("LIST"))), ctx.get());
  EXPECT_EQ(w->context_menu_for(w->control(Symbol("CODE"))), nullptr);
  EXPECT_TRUE(Driver(*w).choose("TBADD"));
  EXPECT_EQ(w->ran, (std::vector<std::string>{"TBADD"}));
}

TEST_F(Routing, ToolbarButtonsSendTheirCommands) {
  auto tb = make_ref<Toolbar>();
  tb->append(Symbol("TBADD"), "&Add", "BMPTBADD");
  tb->append_separator();
  tb->append(Symbol("TBPRINT"), "Print", "BMPTBPRINT", "Prints the list");
  w->set_toolbar(tb);
  EXPECT_EQ(tb->button(Symbol("TBADD"))->tooltip, "Add");
  EXPECT_EQ(tb->button(Symbol("TBPRINT"))->bitmap, "BMPTBPRINT");
  EXPECT_TRUE(tb->disable(Symbol("TBPRINT")));
  EXPECT_FALSE(tb->is_enabled(Symbol("TBPRINT")));
  EXPECT_FALSE(tb->press(Symbol("TBPRINT")));
  EXPECT_FALSE(tb->enable(Symbol("NOSUCH")));
  Driver d(*w);
  EXPECT_TRUE(d.choose("TBADD"));
  EXPECT_FALSE(d.choose("TBPRINT"));
  EXPECT_THROW(d.choose("NOSUCH"), std::out_of_range);
  EXPECT_EQ(w->ran, (std::vector<std::string>{"TBADD"}));
}

TEST_F(Routing, ACommandMayEndItsWindowAndADeadWindowGetsNoCommands) {
  Ref<Menu> bar = entry_menu();
  w->set_menu(bar);
  EXPECT_TRUE(bar->choose(Symbol("TBEXIT")));
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(bar->owner(), nullptr);
  EXPECT_FALSE(bar->choose(Symbol("TBADD")));
  EXPECT_EQ(w->ran, (std::vector<std::string>{"TBEXIT"}));
}

TEST_F(Routing, AMenuOutlivingItsWindowSendsNothing) {
  Ref<Menu> bar = entry_menu();
  {
    auto gone = make_ref<CommandWindow>();
    Window::construct(*gone, nullptr);
    gone->set_menu(bar);
    gone->DESTROY();
  }  // the window object is freed here; the menu lives on
  EXPECT_EQ(bar->owner(), nullptr);
  EXPECT_FALSE(bar->choose(3212));
}

}  // namespace
