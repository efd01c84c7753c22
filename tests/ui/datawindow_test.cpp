#include "ui/datawindow.h"

#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/dialogwindow.h"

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

}  // namespace
