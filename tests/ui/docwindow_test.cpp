// The document list window by type code.
#include "ui/browse/docwindow.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "ui/browse/table.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace {

using namespace quim;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

TEST(DocumentWindow, ClassByTypeCode) {
  struct Case {
    const char* code;
    bool named;
    const char* cls;
  };
  const Case cases[] = {
      {"C", false, "WHOLESALEBROWSER"},   {"c", false, "WHOLESALEBROWSER"},   {"E", false, "RETURNTOSUPBROWSER"},
      {"T", false, "RETURNTOSUPBROWSER"}, {"A", true, "THIRDINVOICEBROWSER"}, {"A", false, ""},
      {"b", false, ""},    {"p", false, "CHLNHDRBROWSER"},     {"P", false, "PURCHASEBROWSER"},
      {"FO", false, "ORDERFORMBROWSER"},  {"Rc", false, "RCHDRBROWSER"},      {"X", false, ""},
      {"PD", false, "PRODUCTBROWSER"},    {"o", false, "CRDRNOTEBROWSER"},    {"M", false, "REPLNOTEBROWSER"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::document_browser_class(c.code, c.named).name(), c.cls) << c.code << " " << c.named;
  EXPECT_EQ(ui::document_key("", Usual(42)), "000042");
  EXPECT_EQ(ui::document_key("S", Usual("17")), "S000017");
  EXPECT_EQ(ui::document_key("", Usual("ABCDEFGH")), "ABCDEFGH");
}

// A stand-in list window that records what it was asked.
class ListWindow final : public Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTDOCLIST", &Window::klass())
            .method("SEEK",
                    [](rt::Object& o, std::span<const Usual> a) {
                      static_cast<ListWindow&>(o).sought = a[0].str();
                      return Usual(true);
                    })
            .method("TBVIEW", [](rt::Object& o, std::span<const Usual>) {
              static_cast<ListWindow&>(o).viewed = true;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string sought;
  bool viewed = false;
};

TEST(DocumentWindow, ListUnderTheCallerOrViewFromTheShell) {
  ScriptedHost host;
  HostGuard g{host};
  settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
  auto shell = make_ref<Window>();
  Window::construct(*shell, nullptr);
  ui::framework_services().main_window = [shell] { return static_cast<rt::Object*>(shell.get()); };
  std::vector<Ref<ListWindow>> made;
  ui::BrowserMaker old = ui::set_browser_maker([&](Symbol cls, Ref<Window> owner, const Usual& options) {
    EXPECT_EQ(cls, Symbol("TRANSFEROUTBROWSER"));
    auto w = make_ref<ListWindow>();
    Window::construct(*w, owner);
    w->set_geometry({}, {300, 100});
    made.push_back(w);
    return Ref<Window>(w);
  });
  // From a log browser: the list takes its origin and at least 250 of height.
  auto caller = make_ref<Window>();
  Window::construct(*caller, nullptr);
  caller->set_geometry({20, 30}, {615, 400});
  EXPECT_TRUE(ui::OPENVXBROWSER(shell, "O", Usual(42), caller));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->sought, "000042");
  EXPECT_EQ(made[0]->origin(), (gui::Point{20, 30}));
  EXPECT_EQ(made[0]->size(), (gui::Dimension{615, 250}));
  EXPECT_FALSE(made[0]->viewed);
  EXPECT_TRUE(made[0]->visible());
  // From a report (no caller): the document opens in view at once.
  EXPECT_TRUE(ui::OPENVXBROWSER(shell, "u", Usual("7")));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[1]->viewed);
  // A code with no window: the polite refusal.
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.caption(), "Message");
    gui::Driver(w).click("PBYES");
    return Usual();
  });
  EXPECT_TRUE(ui::OPENVXBROWSER(shell, "A", Usual(1)));  // no packing-slip invoice name
  EXPECT_EQ(made.size(), 2u);
  ui::set_browser_maker(std::move(old));
  ui::framework_services() = {};
  for (auto& m : made) m->DESTROY();
  caller->DESTROY();
  shell->DESTROY();
}

// A browse table standing for a master list: it keeps the extra settings
// it was built with and offers no record commands (so showing it opens no
// view form).
class MasterList final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CUSTOMERBROWSER", &ui::TBTABLE::klass()).factory([] {
      return Ref<rt::Object>(make_ref<MasterList>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server, const Usual& extra,
                ui::ListOptions o) override {
    got = extra;
    last = Ref<MasterList>(this);  // held as the program's host holds a shown window
    o.add = o.modify = o.remove = false;
    return ui::TBTABLE::POSTINIT(owner, id, server, Usual(), o);
  }
  Usual got;
  static inline Ref<MasterList> last;
};

TEST(DocumentWindow, ABrowseTableGetsItsOptionsAndTheDetailRow) {
  ScriptedHost host;
  HostGuard g{host};
  settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
  rt::register_class(MasterList::klass());
  auto caller = make_ref<Window>();
  Window::construct(*caller, nullptr);
  caller->set_geometry({20, 30}, {615, 400});
  EXPECT_TRUE(ui::OPENVXBROWSER(caller, "CU", Usual("C000123"), caller, Usual("NAME"), Usual("RAMA"), Usual(false)));
  Ref<MasterList> list = std::move(MasterList::last);
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->got.is_array());
  EXPECT_EQ(list->got.as_array()[4].str(), "CU_CD");
  ASSERT_TRUE(list->ODTLSEARCHCOLUMN);
  EXPECT_EQ(list->ODTLSEARCHCOLUMN->SYMCOLUMN, Symbol("NAME"));
  EXPECT_EQ(list->ODTLSEARCHCOLUMN->UVALUE.str(), "RAMA");
  EXPECT_FALSE(list->ODTLSEARCHCOLUMN->LEXACT);
  EXPECT_TRUE(list->visible());
  list->DESTROY();
  caller->DESTROY();
  settings::set_sysconst({});
  settings::set_vxconst({});
}

}  // namespace
