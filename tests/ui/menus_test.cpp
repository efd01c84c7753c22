#include "ui/windows/menus.h"

#include <gtest/gtest.h>

#include "platform/gui/window.h"

namespace {

using namespace quim::ui;
using quim::gui::Control;
using quim::gui::ControlKind;
using quim::gui::Menu;
using quim::gui::Window;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;

struct Expected {
  const char* cls;
  int pulldown_id;
  const char* pulldown_name;
  const char* pulldown_caption;
  std::vector<std::tuple<int, const char*, const char*>> items;
};

TEST(Menus, EachHoldsOnePullDownWithItsItemsInOrder) {
  register_menu_classes();
  const Expected cases[] = {
      {"TBOK", 22934, "_EXIT", "&Exit", {{22935, "&Ok", "TBOK"}, {22936, "&Cancel", "TBCANCEL"}}},
      {"TBDEL", 22272, "_DELETE", "&Delete", {{22273, "&Delete", "TBDEL"}, {22274, "&Cancel", "TBCANCEL"}}},
      {"TBDETAIL", 24421, "EVENT_NAME", "Detail",
       {{24422, "&Add", "TBADD"}, {24423, "&Modify", "TBMODIFY"}, {24424, "&Remove", "TBREMOVE"},
        {24425, "&Search", "TBSEARCH"}}},
      {"TBENTRY", 3211, "_ENTRY", "&Entry",
       {{3212, "&Add", "TBADD"}, {3213, "&Modify", "TBMODIFY"}, {3214, "&Remove", "TBREMOVE"},
        {3215, "&Print", "TBPRINT"}, {3216, "Print(&Default)", "TBPRINTDEFAULT"}, {3217, "&Order", "TBORDER"},
        {3218, "&Search", "TBSEARCH"}, {3219, "&F2 (Edit)", "TBF2EDIT"}, {3220, "&Exit", "TBEXIT"}}},
      {"EMPTYENTRYMENU", 26906, "_EXIT", "Ex&it", {{26907, "&Yes", "DESTROY"}, {26908, "&No", "EXIT_NO"}}},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.cls);
    auto m = quim::rt::ref_cast<Menu>(quim::rt::create_object(Symbol(e.cls)));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->count(), 1u);
    const auto* pd = m->at(0);
    EXPECT_EQ(pd->id, e.pulldown_id);
    EXPECT_EQ(pd->name, Symbol(e.pulldown_name));
    EXPECT_EQ(pd->caption, e.pulldown_caption);
    Menu* sub = m->submenu_at(0);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->count(), e.items.size());
    for (std::size_t i = 0; i < e.items.size(); ++i) {
      const auto& [id, caption, command] = e.items[i];
      EXPECT_EQ(sub->at(i)->id, id);
      EXPECT_EQ(sub->at(i)->caption, caption);
      EXPECT_EQ(sub->at(i)->name, Symbol(command));
      EXPECT_TRUE(sub->at(i)->enabled);
      EXPECT_FALSE(sub->at(i)->separator);
    }
  }
}

TEST(Menus, SwitchesGreyTheirItemByIdThroughTheNamesTheFormsSend) {
  struct Case {
    const char* cls;
    const char* suffix;
    int id;
  };
  const Case cases[] = {
      {"TBOK", "OKBUTTON", 22935},         {"TBOK", "CANCELBUTTON", 22936},
      {"TBDEL", "CANCELBUTTON", 22274},    {"TBDETAIL", "ADDBUTTON", 24422},
      {"TBDETAIL", "MODIFYBUTTON", 24423}, {"TBDETAIL", "REMOVEBUTTON", 24424},
      {"TBDETAIL", "SEARCHBUTTON", 24425}, {"TBENTRY", "ADDBUTTON", 3212},
      {"TBENTRY", "MODIFYBUTTON", 3213},   {"TBENTRY", "REMOVEBUTTON", 3214},
      {"TBENTRY", "PRINTBUTTON", 3215},    {"TBENTRY", "PRINTDEFAULTBUTTON", 3216},
      {"TBENTRY", "ORDERBUTTON", 3217},    {"TBENTRY", "F2EDITBUTTON", 3219},
  };
  register_menu_classes();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.suffix);
    auto m = quim::rt::ref_cast<Menu>(quim::rt::create_object(Symbol(c.cls)));
    m->send(Symbol(std::string("DISABLE") + c.suffix));
    EXPECT_FALSE(m->is_enabled(c.id));
    for (const auto& it : m->submenu_at(0)->items())
      if (it->id != c.id) EXPECT_TRUE(it->enabled) << it->id;
    m->send(Symbol(std::string("ENABLE") + c.suffix));
    EXPECT_TRUE(m->is_enabled(c.id));
  }
}

TEST(Menus, SearchAndExitOfTheBrowseMenuStayEnabled) {
  TBENTRY m;
  m.DISABLEADDBUTTON(), m.DISABLEMODIFYBUTTON(), m.DISABLEREMOVEBUTTON(), m.DISABLEPRINTBUTTON();
  m.DISABLEPRINTDEFAULTBUTTON(), m.DISABLEORDERBUTTON(), m.DISABLEF2EDITBUTTON();
  EXPECT_TRUE(m.is_enabled(3218));
  EXPECT_TRUE(m.is_enabled(3220));
  EXPECT_FALSE(m.has_method(Symbol("DISABLESEARCHBUTTON")));
}

// A window that counts the commands it receives.
class CommandWindow : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("COMMANDWINDOW", &Window::klass())
                                   .method("TBOK", [](Object& o, Args) {
                                     static_cast<CommandWindow&>(o).log += "ok ";
                                     return Usual();
                                   })
                                   .method("TBADD", [](Object& o, Args) {
                                     static_cast<CommandWindow&>(o).log += "add ";
                                     return Usual();
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::string log;
};

TEST(Menus, ChoosingAnItemRunsTheCommandOfTheOwningWindow) {
  auto w = make_ref<CommandWindow>();
  Window::construct(*w, nullptr);
  w->SHOW();
  auto ok = make_ref<TBOK>();
  w->set_context_menu(ok);
  EXPECT_TRUE(ok->choose(22935));
  ok->DISABLEOKBUTTON();
  EXPECT_FALSE(ok->choose(22935));
  EXPECT_FALSE(ok->choose(22936));  // the window has no TBCANCEL

  // A grid's context menu sends to the window that holds the grid.
  auto grid = make_ref<Control>(ControlKind::Grid, "DETAIL");
  auto detail = make_ref<TBDETAIL>();
  grid->set_context_menu(detail);
  w->add_control(grid);
  EXPECT_EQ(w->context_menu_for(grid.get()), detail.get());
  EXPECT_TRUE(detail->choose(Symbol("TBADD")));
  EXPECT_EQ(w->log, "ok add ");

  auto bar = make_ref<EMPTYENTRYMENU>();
  w->set_menu(bar);
  EXPECT_FALSE(bar->choose(26908));  // "&No": nobody takes it
  EXPECT_FALSE(w->destroyed());
  bar->choose(26907);  // "&Yes" destroys the owner
  EXPECT_TRUE(w->destroyed());
}

}  // namespace
