// The keys and toolbar of a single-record entry form over a small table,
// driven through the scripted host: the toolbar row of each mode with its
// layout, the command keys, Esc asking before it quits, Page Down saving,
// F2 for a super user and the buttons of a compact form.
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ScriptedHost;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::TBFORM;
namespace vk = gui::vk;

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

class KHEAD final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<KHEAD>("KHEAD");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>())}),
                 Usual(Array{Symbol("RATE"), "RATE", spec(make_ref<data::NUMERIC5>())})};
  }
};

class FIELD final : public Control {
 public:
  explicit FIELD(std::string_view name) : Control(gui::ControlKind::Edit, name) {}
};

class KEYFORM final : public TBFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("KEYFORM", &TBFORM::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_geometry({0, 0}, {300, 150});
    add_control(make_ref<FIELD>("CODE"));
    add_control(make_ref<FIELD>("RATE"));  // kept read-only; F2 opens it
    add_control(make_ref<FIELD>("HIDDEN"));
    control(Symbol("RATE"))->set_enabled(false);
    control(Symbol("HIDDEN"))->set_enabled(false);
    control(Symbol("HIDDEN"))->set_visible(false);
  }
  void TBINIT() override {
    control(Symbol("CODE"))->set_value(Usual(""));
    control(Symbol("RATE"))->set_value(Usual(0));
  }
  void TBREAD() override {
    control(Symbol("CODE"))->set_value(SERVER()->FIELDGET(Usual("CODE")));
    control(Symbol("RATE"))->set_value(SERVER()->FIELDGET(Usual("RATE")));
  }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("CODE"), control(Symbol("CODE"))->value());
    SERVER()->FIELDPUT(Usual("RATE"), control(Symbol("RATE"))->value());
    TBFORM::TBUPDATE(commit);
  }
  std::vector<Ref<Control>> F2EDITABLECONTROLS() override {
    return {Ref<Control>(control(Symbol("RATE"))), Ref<Control>(control(Symbol("HIDDEN"))),
            Ref<Control>(control(Symbol("CODE")))};
  }
};

class KBROWSER final : public rt::Object {
 public:
  bool dblib = false;
  bool attop = false;
  int exits = 0;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("KBROWSER")
            .access("DBLIBSTYLE", [](rt::Object& o) { return Usual(self(o).dblib); })
            .access("TBWINDOWATTOP", [](rt::Object& o) { return Usual(self(o).attop); })
            .access("TBWINDOWATTOPONGRID", [](rt::Object&) { return Usual(false); })
            .access("FOREIGNSLE", [](rt::Object&) { return Usual(); })
            .method("TBDISPLAY", [](rt::Object&, std::span<const Usual>) { return Usual(); })
            .method("SETFOCUSTOPREVIEWWINDOW", [](rt::Object&, std::span<const Usual>) { return Usual(true); })
            .method("TBEXIT", [](rt::Object& o, std::span<const Usual>) {
              ++self(o).exits;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static KBROWSER& self(rt::Object& o) { return static_cast<KBROWSER&>(o); }
};

class KGLOBAL final : public rt::Object {
 public:
  bool user_super = true;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("KGLOBAL")
            .access("USERSUPER", [](rt::Object& o) { return Usual(static_cast<KGLOBAL&>(o).user_super); })
            .access("SUPERUSER", [](rt::Object&) { return Usual(true); })
            .access("CUSERCODE", [](rt::Object&) { return Usual(""); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class FormKeysTest : public ::testing::Test {
 protected:
  FormKeysTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    global_ = make_ref<KGLOBAL>();
    settings::set_globalconst(Ref<rt::Object>(global_));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<KHEAD>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {800, 600});
  }
  ~FormKeysTest() override {
    if (form_) form_->DESTROY();
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
  }
  KEYFORM& open_form() {
    form_ = make_ref<KEYFORM>();
    TBFORM::construct(*form_, owner_, Usual(), data::open_table<KHEAD>(), Usual(Ref<rt::Object>(browser_)));
    return *form_;
  }
  static std::int64_t add_record(const char* code) {
    auto t = data::open_table<KHEAD>();
    EXPECT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CODE"), Usual(code));
    t->COMMITANDUNLOCK();
    return t->RECNO();
  }
  static std::vector<std::string> stored_codes() {
    auto t = data::open_table<KHEAD>();
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      std::string s = t->FIELDGET(Usual("CODE")).str();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      out.push_back(s);
    }
    return out;
  }
  struct Button {
    std::string caption;
    std::string name;
    int x;
    std::string tooltip;
    std::string kind;
    friend bool operator==(const Button&, const Button&) = default;
  };
  static std::vector<Button> row(const TBFORM& f) {
    std::vector<Button> out;
    for (const auto& b : f.ATBBUTTONS)
      if (b)
        out.push_back({b->caption(), b->name().name(), b->origin().x, b->tooltip(), b->button_class().name()});
    return out;
  }

  quim::test::TempDir dir_{"formkeys"};
  rt::SettingGuard<std::string> dir_guard_;
  ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<KGLOBAL> global_;
  Ref<gui::Window> owner_;
  Ref<KBROWSER> browser_ = make_ref<KBROWSER>();
  Ref<KEYFORM> form_;
};


TEST_F(FormKeysTest, ToolbarRowOfEachMode) {
  const std::int64_t rec = add_record("A1");
  KEYFORM& f = open_form();
  const std::string plain = "TBPUSHBUTTON", novalid = "TBPUSHBUTTONNOVALIDATION";
  // 300 pixels wide: two buttons start at (300 - 90) / 2 - 10 = 95, three
  // at (300 - 135) / 2 - 10 = 72; buttons 45 wide and one apart.
  f.TBDISPLAY(true, false, 0, false);
  std::vector<Button> edit = {{"Ok", "TBOK", 95, "Alt+O => Save Changes", plain},
                              {"Cancel", "TBCANCEL", 141, "Alt+C => Quit all Changes", novalid}};
  EXPECT_EQ(row(f), edit);
  f.TBCANCEL();
  f.TBDISPLAY(false, true, rec, false);
  std::vector<Button> del = {{"Delete", "TBDEL", 72, "Alt+D => Delete this record", novalid},
                             {"Cancel", "TBCANCEL", 118, "Alt+C => Quit all Changes", novalid},
                             {"Close", "TBCLOSE", 164, "Alt+E => Close", novalid}};
  EXPECT_EQ(row(f), del);
  f.ADDTOOLBAR(true);
  std::vector<Button> cancel_entry = {{"Cancel", "TBDEL", 72, "Alt+D => Cancel this entry.", novalid},
                                      {"Exit", "TBCANCEL", 118, "Alt+C => Exit", novalid},
                                      {"Close", "TBCLOSE", 164, "Alt+E => Close", novalid}};
  EXPECT_EQ(row(f), cancel_entry);
  f.TBCANCEL();
  f.TBDISPLAY(false, false, rec, true);
  std::vector<Button> view = {{"Exit", "TBCANCEL", 95, "Alt+C => Exit", novalid},
                              {"Close", "TBCLOSE", 141, "Alt+E => Close", novalid}};
  EXPECT_EQ(row(f), view);
  for (const auto& b : f.ATBBUTTONS) EXPECT_EQ(b->origin().y, 2);
  // The switches act only in edit mode.
  f.DISABLECANCELBUTTON();
  EXPECT_TRUE(f.TBTOOLBARISACTIVE(Symbol("TBCANCEL")));
}

TEST_F(FormKeysTest, CommandKeysOfASingleRecordForm) {
  const std::int64_t rec = add_record("A1");
  KEYFORM& f = open_form();
  // Page Down saves an entry, whatever modifiers are held.
  f.TBDISPLAY(true, false, 0, false);
  f.control(Symbol("CODE"))->set_value(Usual("B2"));
  f.key_down(vk::NEXT, gui::ModControl);
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A1", "B2"}));
  // Alt+F9 gives "X" but is no Cancel key; Alt+X is.
  f.key_down(vk::F9, gui::ModAlt);
  EXPECT_TRUE(f.visible());
  f.key_down(vk::of_char('X'), gui::ModAlt);
  EXPECT_FALSE(f.visible());
  // Alt+E closes only in view and delete mode; Alt+O saves only in edit mode.
  f.TBDISPLAY(false, false, rec, true);
  f.key_down(vk::of_char('O'), gui::ModAlt);
  EXPECT_TRUE(f.visible());
  f.key_down(vk::of_char('E'), gui::ModAlt);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(browser_->exits, 1);
  f.TBDISPLAY(false, false, rec, false);
  f.key_down(vk::of_char('E'), gui::ModAlt);
  EXPECT_TRUE(f.visible());
  f.control(Symbol("CODE"))->set_value(Usual("A9"));
  f.key_down(vk::of_char('O'), gui::ModAlt | gui::ModControl);  // Ctrl held: not a command
  EXPECT_TRUE(f.visible());
  f.key_down(vk::of_char('O'), gui::ModAlt);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A9", "B2"}));
  // Alt+D deletes in delete mode; a disabled button's key does nothing.
  f.TBDISPLAY(false, true, rec, false);
  f.TBTOOLBARDISABLE(Symbol("TBDEL"));
  f.key_down(vk::of_char('D'), gui::ModAlt);
  EXPECT_TRUE(f.visible());
  f.TBTOOLBARENABLE(Symbol("TBDEL"));
  f.key_down(vk::of_char('Y'), gui::ModAlt);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"B2"});
  // The release of Enter never reaches the platform; other releases do.
  gui::Event enter(gui::EventKind::KeyUp, nullptr, vk::RETURN);
  EXPECT_TRUE(f.KEYUP(enter));
  EXPECT_FALSE(f.KEYUP(gui::Event(gui::EventKind::KeyUp, nullptr, vk::TAB)));
  EXPECT_FALSE(f.KEYUP(gui::Event(gui::EventKind::KeyUp, nullptr, vk::ESCAPE, gui::ModAlt)));
  EXPECT_EQ(TBFORM::key_letter(vk::NUMPAD1), 'A');
  EXPECT_EQ(TBFORM::key_letter(vk::F1), 'P');
}

TEST_F(FormKeysTest, EscAsksBeforeQuittingAndEscInTheBoxSaysYes) {
  KEYFORM& f = open_form();
  f.TBDISPLAY(true, false, 0, false);
  f.control(Symbol("CODE"))->set_value(Usual("Q1"));
  host_.answer_box(gui::id::NO, "Quit");
  f.key_up(vk::ESCAPE);
  EXPECT_TRUE(f.visible());
  EXPECT_FALSE(f.ESCPRESSED());
  EXPECT_EQ(host_.boxes().back().caption, f.caption());
  // Esc in the box answers Yes: the entry is cancelled, nothing written.
  host_.answer_box(gui::id::CANCEL, "Quit");
  f.key_up(vk::ESCAPE);
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(stored_codes().empty());
  // From an embedded-style table Esc cancels without asking.
  browser_->dblib = true;
  f.TBDISPLAY(true, false, 0, false);
  EXPECT_TRUE(f.KEYESCPRESSED());
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(host_.boxes().size(), 2u);
  EXPECT_EQ(host_.pending(), 0u);
  // In view mode Esc leaves at once.
  browser_->dblib = false;
  const std::int64_t rec = add_record("V1");
  f.TBDISPLAY(false, false, rec, true);
  f.key_up(vk::ESCAPE);
  EXPECT_FALSE(f.visible());
  EXPECT_EQ(host_.boxes().size(), 2u);
}

TEST_F(FormKeysTest, F2OpensProtectedFieldsForASuperUserOnly) {
  KEYFORM& f = open_form();
  Control& rate = *f.control(Symbol("RATE"));
  Control& hidden = *f.control(Symbol("HIDDEN"));
  f.TBDISPLAY(true, false, 0, false);
  f.key_down(vk::F2, gui::ModShift);
  EXPECT_FALSE(rate.enabled());
  f.key_down(vk::F2);
  EXPECT_TRUE(rate.enabled());
  EXPECT_FALSE(hidden.enabled());  // hidden fields stay as they are
  EXPECT_EQ(f.AF2EDITABLECONTROLS.size(), 1u);  // CODE was enabled already
  f.key_down(vk::F2);
  EXPECT_FALSE(rate.enabled());
  EXPECT_TRUE(f.control(Symbol("CODE"))->enabled());
  EXPECT_TRUE(f.AF2EDITABLECONTROLS.empty());
  // Cancel closes them again.
  f.key_down(vk::F2);
  EXPECT_TRUE(rate.enabled());
  f.TBCANCEL();
  EXPECT_FALSE(rate.enabled());

  global_->user_super = false;
  f.TBDISPLAY(true, false, 0, false);
  f.key_down(vk::F2);
  EXPECT_FALSE(rate.enabled());
}

TEST_F(FormKeysTest, CompactFormRunsOkWhenTabbedOnto) {
  browser_->dblib = true;
  browser_->attop = true;
  KEYFORM& f = open_form();
  EXPECT_EQ(f.TBTBHEIGHT, 0u);
  f.TBDISPLAY(true, false, 0, false);
  auto* ok = f.TBTOOLBARCONTROL(Symbol("TBOK"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->button_class(), Symbol("TBPUSHBUTTONONFOCUS"));
  EXPECT_EQ(f.TBTOOLBARCONTROL(Symbol("TBCANCEL"))->caption(), "");
  f.control(Symbol("CODE"))->set_value(Usual("C1"));
  f.set_focus(f.control(Symbol("CODE")));
  // The OK button taking the focus hands it back and saves the entry.
  f.set_focus(ok);
  f.drain_posted();
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"C1"});
  EXPECT_NE(f.focused(), ok);
  // Alt+O reaches it as well.
  f.control(Symbol("CODE"))->set_value(Usual("C2"));
  f.key_down(vk::of_char('O'), gui::ModAlt);
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"C1", "C2"}));
}

}  // namespace
