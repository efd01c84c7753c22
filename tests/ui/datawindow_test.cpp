#include "ui/windows/datawindow.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/dialogwindow.h"

namespace {

using namespace quim::ui;
using quim::gui::ControlKind;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;

// A data window with a code that refuses "XX", a name, a radio group, a
// label and a button; it counts the edit changes it sees.
class CodeWindow : public TBDATAWINDOW {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("CODEDATAWINDOW", &TBDATAWINDOW::klass())
                                   .method("TBVALID_CODE", [](Object& o, Args a) {
                                     ++static_cast<CodeWindow&>(o).code_checks;
                                     return Usual(a[0].as_string() != "XX");
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::FixedText, "LBL", "Code"));
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
    add_control(make_ref<Control>(ControlKind::RadioGroup, "KIND"));
    add_control(make_ref<Control>(ControlKind::PushButton, "GO", "&Go"));
  }
  void on_edit_change(Control&) override { ++edit_changes; }
  int code_checks = 0;
  int edit_changes = 0;
};

struct DataWindowTest : ::testing::Test {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<Window> shell = make_ref<Window>();
  Ref<CodeWindow> w = make_ref<CodeWindow>();

  void SetUp() override {
    shell->set_geometry({0, 0}, {640, 480});
    Window::construct(*w, shell);
  }
  void TearDown() override {
    if (!w->destroyed()) w->DESTROY();
  }
  Control& ctl(const char* n) { return w->control_or_throw(Symbol(n)); }
};

TEST_F(DataWindowTest, EventsWaitUntilTheWindowIsShownAndStopWhileHidden) {
  // Building: the owner shows the wait pointer and edits go unnoticed.
  EXPECT_TRUE(w->LWINDOWHIDDEN());
  EXPECT_TRUE(host.wait_pointer_on(shell.get()));
  w->type_text(ctl("NAME"), "early");
  EXPECT_EQ(w->edit_changes, 0);
  EXPECT_TRUE(w->EDITCHANGEISDISABLE());

  w->SHOW();
  EXPECT_FALSE(host.wait_pointer_on(shell.get()));
  w->type_text(ctl("NAME"), "shown");
  EXPECT_EQ(w->edit_changes, 1);

  w->STOPEDITCHANGE();
  w->type_text(ctl("NAME"), "stopped");
  EXPECT_EQ(w->edit_changes, 1);
  w->STARTEDITCHANGE();

  w->HIDE();
  w->type_text(ctl("CODE"), "XX");
  w->set_focus(&ctl("NAME"));  // leaving a refused value unnoticed while hidden
  EXPECT_EQ(w->code_checks, 0);
  EXPECT_EQ(w->edit_changes, 1);
}

TEST_F(DataWindowTest, FieldsWithoutValidatorAreAcceptedAndRefusalKeepsTheFocus) {
  w->SHOW();
  w->set_focus(&ctl("NAME"));  // CODE, empty, is checked and accepted
  w->set_focus(&ctl("GO"));
  EXPECT_EQ(w->code_checks, 1);
  EXPECT_TRUE(w->LASTCONTROLOK());
  EXPECT_EQ(w->NEXTCONTROL(), &ctl("NAME"));

  w->type_text(ctl("CODE"), "XX");
  w->set_focus(&ctl("NAME"));
  EXPECT_EQ(w->focused(), &ctl("CODE"));
  EXPECT_FALSE(w->LASTCONTROLOK());
  EXPECT_EQ(w->LASTINVALIDCONTROL(), Symbol("CODE"));
  // The loss of focus of NAME on the way back was remembered, not checked.
  EXPECT_EQ(w->NEXTCONTROL(), &ctl("NAME"));
  EXPECT_EQ(w->code_checks, 2);
}

TEST_F(DataWindowTest, ControlsAreFiledAsDataAndNonDataAndAllControlsIsANewListEachTime) {
  auto names = [](const std::vector<Ref<Control>>& v) {
    std::vector<std::string> n;
    for (auto& c : v) n.push_back(c->name().name());
    return n;
  };
  EXPECT_EQ(names(w->ACONTROLSDATA), (std::vector<std::string>{"CODE", "NAME", "KIND"}));
  EXPECT_EQ(names(w->ACONTROLSNONDATA), (std::vector<std::string>{"LBL", "GO"}));
  EXPECT_TRUE(w->data_aware_controls().empty());

  auto first = w->ALLCONTROLS();
  auto second = w->ALLCONTROLS();
  EXPECT_EQ(names(first), (std::vector<std::string>{"CODE", "NAME", "KIND", "KIND"}));
  EXPECT_EQ(second.size(), first.size());
  EXPECT_EQ(w->ACONTROLSDATA.size(), 3u);
  // The group at the end is a copy, not the window's own control.
  EXPECT_NE(first.back().get(), &ctl("KIND"));

  EXPECT_TRUE(w->ENABLEDISABLEEDITCONTROLS(false));
  EXPECT_FALSE(ctl("CODE").enabled());
  EXPECT_TRUE(ctl("GO").enabled());
  w->ENABLEDISABLEEDITCONTROLS(true);
  EXPECT_TRUE(ctl("KIND").enabled());
}

// Counts what LOADUNLOADDATA asks of a server.
class FakeServer : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("FAKESERVER")
            .method("FIELDPOS", [](Object&, Args a) { return Usual(a[0].as_string() == "CODE" ? 1 : 0); })
            .method("FIELDGET", [](Object&, Args) { return Usual("A1"); })
            .method("FIELDPUT", [](Object& o, Args a) {
              static_cast<FakeServer&>(o).put = a[1].str();
              return a[1];
            })
            .method("COMMIT", [](Object& o, Args) {
              ++static_cast<FakeServer&>(o).commits;
              return Usual(true);
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::string put;
  int commits = 0;
};

TEST_F(DataWindowTest, UnloadingWithoutDataAwareControlsStillCommits) {
  FakeServer s;
  w->LOADUNLOADDATA(s, true);
  EXPECT_EQ(ctl("CODE").value().as_string(), "");
  w->LOADUNLOADDATA(s, false);
  EXPECT_EQ(s.put, "");
  EXPECT_EQ(s.commits, 1);
}

TEST_F(DataWindowTest, CentringSizingAndScrolling) {
  struct Case {
    Dimension size;
    Point expected;
  };
  const Case cases[] = {
      {{200, 100}, {220, 190}},  // centred on the owner's 640 x 480
      {{700, 100}, {0, 190}},    // wider than the owner: x is 0
      {{200, 30}, {5, 7}},       // 30 pixels high or less: left where it is
  };
  for (const Case& c : cases) {
    w->set_geometry({5, 7}, c.size);
    EXPECT_TRUE(w->SHOWINCENTER());
    EXPECT_EQ(w->origin(), c.expected) << c.size.width << "x" << c.size.height;
  }

  w->SETRESIZEABLE(Usual(false));
  EXPECT_EQ(w->border_kind(), 2);
  EXPECT_FALSE(w->max_box());
  w->SETRESIZEABLE(Usual(1L));  // not a logic: nothing changes
  EXPECT_EQ(w->border_kind(), 2);
  w->SETRESIZEABLE(Usual(true));
  EXPECT_EQ(w->border_kind(), 1);

  w->scroll_bar(false) = {0, 0, 100};
  EXPECT_TRUE(w->UPDATESCROLLPOS(30, Symbol("VSCR")));
  EXPECT_EQ(w->surface_origin().y, 30);
  EXPECT_FALSE(w->UPDATESCROLLPOS(-5, Symbol("HSCR")));  // the horizontal bar has no range
  w->set_has_form_frame(false);
  EXPECT_FALSE(w->UPDATESCROLLPOS(10));
}

TEST_F(DataWindowTest, StatusMessagesAndMenusNeedAnOwner) {
  w->STATUSMESSAGE(Usual("Ready"));
  w->STATUSMESSAGE(Usual(42L));
  EXPECT_EQ(host.status_texts(), (std::vector<std::string>{"Ready", "42"}));

  auto orphan = make_ref<TBDATAWINDOW>();
  Window::construct(*orphan, nullptr);
  orphan->STATUSMESSAGE(Usual("lost"));
  orphan->MENU(Usual("menu"));
  EXPECT_EQ(host.status_texts().size(), 2u);
  EXPECT_TRUE(orphan->MENU().is_nil());
  orphan->DESTROY();
}

// A grid whose top, bottom and end-of-file rows can be set.
class FakeGrid : public Control {
 public:
  FakeGrid() : Control(ControlKind::Grid, "GRID") {}
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("BBROWSER", &Control::klass())
                                   .access("TBITOPRECNO", [](Object& o) { return Usual(static_cast<FakeGrid&>(o).top); })
                                   .access("TBIBOTTOMRECNO", [](Object& o) { return Usual(static_cast<FakeGrid&>(o).bottom); })
                                   .access("TBIEOFRECNO", [](Object&) { return Usual(1L); });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  long top = 1, bottom = 1;
};

TEST_F(DataWindowTest, AnEmptyGridIsNotRememberedAsTheLastFocus) {
  auto grid = make_ref<FakeGrid>();
  w->add_control(grid);
  w->SHOW();
  w->set_focus(&ctl("NAME"));
  w->set_focus(grid.get());
  w->set_focus(&ctl("GO"));  // the empty grid loses the focus
  EXPECT_EQ(w->LASTFOCUS(), &ctl("NAME"));
  grid->bottom = 5;
  w->set_focus(grid.get());
  w->set_focus(&ctl("NAME"));
  EXPECT_EQ(w->LASTFOCUS(), grid.get());
}

TEST(DataWindowDialogMode, RunsModallyUnderTheDialogsOwner) {
  ScriptedHost host;
  HostGuard guard{host};
  auto shell = make_ref<Window>();
  shell->set_geometry({10, 20}, {800, 600});
  auto dialog = make_ref<TBDIALOGWINDOW>();
  Window::construct(*dialog, shell);
  auto w = make_ref<TBDATAWINDOW>();
  Window::construct(*w, dialog);
  EXPECT_TRUE(w->ASDIALOG());
  EXPECT_EQ(w->owner().get(), shell.get());
  EXPECT_FALSE(host.wait_pointer_on(dialog.get()));

  w->set_geometry({110, 220}, {300, 200});
  bool owner_was_enabled = true;
  host.answer_modal([&](Window& m) {
    owner_was_enabled = shell->enabled();
    EXPECT_TRUE(m.visible());
    m.activate();
    EXPECT_EQ(application_dialog_window(), &m);
    return Usual(true);
  });
  w->SHOW();
  EXPECT_FALSE(owner_was_enabled);
  EXPECT_TRUE(shell->enabled());
  EXPECT_EQ(w->origin(), (Point{96, 196}));  // from the two origins, less 4
  EXPECT_EQ(w->show_state(), 0);
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(application_dialog_window(), nullptr);
  EXPECT_EQ(host.pending(), 0u);
  dialog->DESTROY();
}

TEST(DataWindowDialogMode, BorderZeroDropsTheCaptionOnlyInDialogMode) {
  auto plain = make_ref<TBDATAWINDOW>();
  Window::construct(*plain, nullptr);
  plain->ENABLEBORDER(0);
  EXPECT_TRUE(plain->caption_style());
  plain->DESTROY();

  auto dialog = make_ref<TBDATADIALOG>();
  Window::construct(*dialog, nullptr);
  auto w = make_ref<TBDATAWINDOW>();
  Window::construct(*w, dialog);
  EXPECT_TRUE(w->ASDIALOG());
  EXPECT_TRUE(w->allow_scroll());
  w->ENABLEBORDER(0);
  EXPECT_FALSE(w->caption_style());
  EXPECT_TRUE(w->modal_frame());
  w->DESTROY();
  dialog->DESTROY();
}

// ---- services the rest of the program asks of every data window ------------------

// The owner of a command window: it answers one command of its own.
class CommandOwner : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("COMMANDOWNER", &Window::klass()).method("REFRESHALL", [](Object& o, Args) {
      ++static_cast<CommandOwner&>(o).refreshes;
      return Usual();
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  int refreshes = 0;
};

// A window class a button may be named after.
class ProbeWindow : public TBDATAWINDOW {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("PROBEWINDOW", &TBDATAWINDOW::klass()).factory([] {
      auto w = make_ref<ProbeWindow>();
      made().push_back(w);
      return Ref<Object>(w);
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  static std::vector<Ref<ProbeWindow>>& made() {
    static std::vector<Ref<ProbeWindow>> v;
    return v;
  }
};

// A class that is not a window, named like a button.
class NotAWindow : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("NOTAWINDOW").factory([] {
      ++created;
      return Ref<Object>(make_ref<NotAWindow>());
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  static inline int created = 0;
};

// A window that keeps F5 and hands every other key to the base; it notes
// the list selections it is told of.
class CommandWindow : public TBDATAWINDOW {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("COMMANDWINDOW", &TBDATAWINDOW::klass()).method("PBSAVE", [](Object& o, Args) {
      ++static_cast<CommandWindow&>(o).saves;
      return Usual();
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
    auto list = make_ref<Control>(ControlKind::ListBox, "KINDS");
    list->add_item("Cash");
    list->add_item("Credit");
    add_control(list);
    for (const char* b : {"PBSAVE", "REFRESHALL", "PROBEWINDOW", "NOTAWINDOW", "NOSUCHCOMMAND", "DESTROY"})
      add_control(make_ref<Control>(ControlKind::PushButton, b));
  }
  void LISTBOXSELECT(const quim::gui::Event& e) override { selections.push_back(e.control->name().name()); }
  int saves = 0;
  int f5 = 0;
  std::vector<std::string> selections;

 protected:
  void on_key_down(const quim::gui::Event& e) override {
    if (e.key == quim::gui::vk::F5) {
      ++f5;
      return;
    }
    KEYDOWN(e.key, e.modifiers);
  }
};

struct DataWindowServicesTest : ::testing::Test {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<CommandOwner> shell = make_ref<CommandOwner>();
  Ref<CommandWindow> w = make_ref<CommandWindow>();

  void SetUp() override {
    quim::rt::register_class(ProbeWindow::klass());
    quim::rt::register_class(NotAWindow::klass());
    shell->set_geometry({0, 0}, {640, 480});
    Window::construct(*w, shell);
    w->SHOW();
  }
  void TearDown() override {
    for (auto& p : ProbeWindow::made()) p->DESTROY();
    ProbeWindow::made().clear();
    if (!w->destroyed()) w->DESTROY();
  }
};

TEST_F(DataWindowServicesTest, ButtonsRunTheirCommandOnTheWindowItsOwnersOrAWindowClass) {
  quim::gui::Driver d(*w);
  d.click("PBSAVE");
  EXPECT_EQ(w->saves, 1);
  EXPECT_EQ(w->LASTFOCUS(), &d.control("PBSAVE"));

  d.click("REFRESHALL");  // not the window's: its owner's
  EXPECT_EQ(shell->refreshes, 1);

  d.click("PROBEWINDOW");  // a window class of that name, built under the window and shown
  ASSERT_EQ(ProbeWindow::made().size(), 1u);
  EXPECT_EQ(ProbeWindow::made()[0]->owner().get(), w.get());
  EXPECT_TRUE(ProbeWindow::made()[0]->visible());

  const int before = NotAWindow::created;
  d.click("NOTAWINDOW");  // a class, but no window: nothing is made
  d.click("NOSUCHCOMMAND");
  EXPECT_EQ(NotAWindow::created, before);
  EXPECT_EQ(w->saves, 1);
  EXPECT_FALSE(w->destroyed());

  d.click("DESTROY");
  EXPECT_TRUE(w->destroyed());
}

TEST_F(DataWindowServicesTest, KeysLeftByASubclassGetTheModelsHandling) {
  quim::gui::Driver d(*w);
  d.focus("CODE").key(quim::gui::vk::F5);
  EXPECT_EQ(w->f5, 1);
  EXPECT_EQ(d.focus(), "CODE");
  d.key(quim::gui::vk::TAB);
  EXPECT_EQ(d.focus(), "NAME");
  d.key(quim::gui::vk::TAB, quim::gui::ModShift);
  EXPECT_EQ(d.focus(), "CODE");
  // Called by name, as a subclass's key-up handling may pass a key on.
  EXPECT_EQ(w->send(Symbol("KEYDOWN"), {Usual(long(quim::gui::vk::TAB))}).as_long(), 0);
  EXPECT_EQ(d.focus(), "NAME");
  EXPECT_EQ(w->KEYUP(quim::gui::vk::ESCAPE, 0), 0);
  EXPECT_FALSE(w->destroyed());  // the base window does nothing with Esc
}

TEST_F(DataWindowServicesTest, ListSelectionsAndControlValuesByName) {
  quim::gui::Driver d(*w);
  d.select("KINDS", 1);
  EXPECT_EQ(w->selections, (std::vector<std::string>{"KINDS"}));
  EXPECT_EQ(w->get(Symbol("KINDS")).as_string(), "Credit");

  w->set(Symbol("CODE"), Usual("A1"));
  EXPECT_EQ(d.text("CODE"), "A1");
  EXPECT_EQ(w->get(Symbol("CODE")).as_string(), "A1");
  // A name that is neither declared nor a control stays an error.
  EXPECT_ANY_THROW(w->get(Symbol("NOSUCHFIELD")));
  EXPECT_ANY_THROW(w->set(Symbol("NOSUCHFIELD"), Usual(1L)));
}

TEST_F(DataWindowServicesTest, PlatformServicesByName) {
  EXPECT_EQ(w->get(Symbol("OWNER")).as_object().get(), shell.get());
  EXPECT_TRUE(w->send(Symbol("ISVISIBLE")).as_logic());
  w->set(Symbol("CAPTION"), Usual("Party Master"));
  EXPECT_EQ(w->caption(), "Party Master");
  auto label = quim::data::make_label(Symbol("PARTY"), "Party Master", "Parties and their accounts");
  w->set(Symbol("HYPERLABEL"), Usual(Ref<Object>(label)));
  EXPECT_EQ(w->HYPERLABEL()->description(), "Parties and their accounts");

  EXPECT_TRUE(w->send(Symbol("VIEWAS"), {Usual(Symbol("FORMVIEW"))}).as_logic());
  EXPECT_FALSE(w->send(Symbol("VIEWAS"), {Usual(Symbol("BROWSEVIEW"))}).as_logic());

  EXPECT_FALSE(w->max_box());  // switched off when built
  w->send(Symbol("ENABLEMAXBOX"), {Usual(true)});
  EXPECT_TRUE(w->max_box());
  w->send(Symbol("ENABLESYSTEMMENU"), {Usual(false)});
  EXPECT_FALSE(w->system_menu());
  EXPECT_FALSE(w->max_box());

  w->ORIGIN({10, 20});
  w->SIZE({300, 200});
  EXPECT_EQ(w->origin(), (quim::gui::Point{10, 20}));
  EXPECT_EQ(w->size(), (quim::gui::Dimension{300, 200}));

  // The base lets every window close.
  EXPECT_TRUE(w->send(Symbol("QUERYCLOSE")).as_logic());
  EXPECT_TRUE(w->CLOSE());
  EXPECT_TRUE(w->destroyed());
}

TEST(DataWindowServer, UseInDialogModeWaitsForTheFirstShow) {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<Object> server = make_ref<Window>();  // any object serves as a server here

  auto plain = make_ref<TBDATAWINDOW>();
  Window::construct(*plain, nullptr);
  EXPECT_FALSE(plain->USE(nullptr));
  EXPECT_TRUE(plain->USE(server));
  EXPECT_EQ(plain->SERVER(), server.get());
  plain->DESTROY();

  auto shell = make_ref<Window>();
  auto dialog = make_ref<TBDIALOGWINDOW>();
  Window::construct(*dialog, shell);
  auto w = make_ref<TBDATAWINDOW>();
  Window::construct(*w, dialog);
  ASSERT_TRUE(w->ASDIALOG());
  EXPECT_TRUE(w->send(Symbol("USE"), {Usual(server)}).as_logic());
  EXPECT_EQ(w->SERVER(), nullptr);
  Object* seen = nullptr;
  host.answer_modal([&](Window&) {
    seen = w->SERVER();
    w->DESTROY();
    return Usual();
  });
  w->SHOW();
  EXPECT_EQ(seen, server.get());
  EXPECT_EQ(host.pending(), 0u);
  dialog->DESTROY();
}

}  // namespace
