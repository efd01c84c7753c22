// The browse table over a small code/name table made in a temporary folder,
// with an entry form of its own, driven through the scripted host.
#include "ui/browse/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/forms/form.h"
#include "ui/windows/dlgtemplate.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ScriptedHost;
using rt::Array;
using rt::Date;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::ListOptions;
using ui::TBFORM;
using ui::TBTABLE;
namespace vk = gui::vk;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// The global constants the list and its form read.
class GlobalConst final : public rt::Object {
 public:
  bool reports_only = false;
  long screen_w = 800;
  long screen_h = 600;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("GLOBALCONSTCLASS")
            .access("REPORTSONLY", [](rt::Object& o) { return Usual(self(o).reports_only); })
            .access("SCREENWIDTH", [](rt::Object& o) { return Usual(self(o).screen_w); })
            .access("SCREENHEIGHT", [](rt::Object& o) { return Usual(self(o).screen_h); })
            .access("LSETRESOLUTION", [](rt::Object&) { return Usual(false); })
            .access("STARTFY", [](rt::Object&) { return Usual(ymd(2024, 4, 1)); })
            .access("ENDFY", [](rt::Object&) { return Usual(ymd(2025, 3, 31)); })
            .access("SUPERUSER", [](rt::Object&) { return Usual(false); })
            .access("ALLOWALL", [](rt::Object&) { return Usual(true); })
            .access("CUSERCODE", [](rt::Object&) { return Usual("OPER"); })
            .access("CURRENTDATE", [](rt::Object&) { return Usual(ymd(2024, 7, 15)); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  static GlobalConst& self(rt::Object& o) { return static_cast<GlobalConst&>(o); }
};

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

class TBLTEST final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<TBLTEST>("TBLTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER5>()), "Code"}),
                 Usual(Array{Symbol("NAME"), "NAME", spec(make_ref<data::CHARACTER20>()), "Name"}),
                 Usual(Array{Symbol("QTY"), "QTY", spec(make_ref<data::NUMERIC5>()), "Qty"}),
                 Usual(Array{Symbol("DT"), "DT", spec(make_ref<data::DATEFS>()), "Date"})};
  }
  Array INDEXLIST() const override {
    Array tag{"TT_CD", true, true, "CODE", "", data::key_block("CODE")};
    return Array{Usual(Array{"TBLTEST.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

class FieldEdit final : public ui::TBSINGLELINEEDIT {
 public:
  FieldEdit(std::string_view name, Ref<data::FIELDSPEC> s) : TBSINGLELINEEDIT(name) { FIELDSPEC(std::move(s)); }
};

// The entry form of the list: code and name.
class TBLTESTFORM final : public TBFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TBLTESTFORM", &TBFORM::klass()).factory([] {
      return Ref<rt::Object>(make_ref<TBLTESTFORM>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_geometry({0, 0}, {300, 200});
    add_control(make_ref<FieldEdit>("CODE", make_ref<data::CHARACTER5>()));
    add_control(make_ref<FieldEdit>("NAME", make_ref<data::CHARACTER20>()));
  }
  void TBINIT() override {
    control(Symbol("CODE"))->set_value(Usual(""));
    control(Symbol("NAME"))->set_value(Usual(""));
  }
  void TBREAD() override {
    for (const char* f : {"CODE", "NAME"}) control(Symbol(f))->set_value(SERVER()->FIELDGET(Usual(f)));
  }
  void TBUPDATE(bool commit) override {
    for (const char* f : {"CODE", "NAME"}) SERVER()->FIELDPUT(Usual(f), control(Symbol(f))->value());
    TBFORM::TBUPDATE(commit);
  }
  void set(const char* name, const char* v) { control(Symbol(name))->set_value(Usual(v)); }
};

// The list: code (10 letters wide) and name (20, editable after F2).
class TESTLIST : public TBTABLE {
 public:
  bool f2 = false;
  bool spreadsheet = false;
  bool with_form = true;
  bool qty_and_date = false;  // two more columns editable after F2
  Ref<TBLTEST> own;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTLIST", &TBTABLE::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>& server, const Usual& extra,
                ListOptions o) override {
    if (with_form) TBWINDOWSYM = Symbol("TBLTESTFORM");
    set_caption("Test List");
    Ref<util::TableServer> s = server;
    if (!s) {
      // A lookup list's table is opened read-only.
      data::InitArgs a;
      if (READONLY) a.read_only = Usual(true);
      a.order = Usual("TT_CD");
      own = data::open_table<TBLTEST>(a);
      s = Ref<util::TableServer>(own.get());
    }
    Array columns{Usual(Array{"Code", Symbol("CODE"), 10L}),
                  Usual(Array{"Name", Symbol("NAME"), 20L, Usual(), Usual(), Usual(), Usual(), Usual(), true})};
    if (qty_and_date) {
      columns.add(Usual(Array{"Qty", Symbol("QTY"), 6L, Usual(), Usual(), Usual(), Usual(), Usual(), true}));
      columns.add(Usual(Array{"Date", Symbol("DT"), 10L, Usual(), Usual(), Usual(), Usual(), Usual(), true}));
    }
    ODCBROWSER->USEWITHFS(s, {}, {}, {}, columns);
    LF2EDITENABLED = f2;
    DBLIBSTYLE = spreadsheet;
    return TBTABLE::POSTINIT(owner, id, s, extra, o);
  }
};

std::string trimmed(const Usual& v) {
  std::string s = v.is_string() ? v.str() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class TableTest : public ::testing::Test {
 protected:
  TableTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    rt::register_class(TBLTESTFORM::klass());
    g_ = make_ref<GlobalConst>();
    settings::set_globalconst(Ref<rt::Object>(g_));
    ui::grid_services().letter_width = [] { return 10.0; };
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<TBLTEST>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {800, 600});
  }
  ~TableTest() override {
    for (auto& l : lists_)
      if (!l->destroyed()) {
        if (auto* f = dynamic_cast<gui::Window*>(l->TBWINDOW.get())) f->DESTROY();
        l->TBWINDOW = nullptr;
        l->FOREIGNSLE = nullptr;
        l->DESTROY();
      }
    lists_.clear();
    ui::grid_services().letter_width = nullptr;
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
  }

  void add(const char* code, const char* name = "") {
    auto t = data::open_table<TBLTEST>();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CODE"), Usual(code));
    t->FIELDPUT(Usual("NAME"), Usual(name));
    t->COMMITANDUNLOCK();
  }
  std::vector<std::string> stored_codes() {
    auto t = data::open_table<TBLTEST>();
    t->SETORDER(Usual(0));
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) out.push_back(trimmed(t->FIELDGET(Usual("CODE"))));
    return out;
  }

  Ref<TESTLIST> open_list(const Usual& extra = Usual(), ListOptions o = {}, bool f2 = false, bool spreadsheet = false,
                          bool with_form = true) {
    auto l = make_ref<TESTLIST>();
    l->f2 = f2;
    l->spreadsheet = spreadsheet;
    l->with_form = with_form;
    TBTABLE::construct(*l, owner_, Usual(), {}, extra, o);
    lists_.push_back(l);
    return l;
  }
  Ref<TESTLIST> shown_list(const Usual& extra = Usual(), ListOptions o = {}, bool f2 = false,
                           bool spreadsheet = false) {
    auto l = open_list(extra, o, f2, spreadsheet);
    l->SHOW();
    return l;
  }
  static data::DBFSERVER& srv(TBTABLE& l) { return *dynamic_cast<data::DBFSERVER*>(l.server()); }
  static std::string code_at(TBTABLE& l) { return trimmed(srv(l).FIELDGET(Usual("CODE"))); }
  static TBLTESTFORM* form(TBTABLE& l) { return dynamic_cast<TBLTESTFORM*>(l.TBWINDOW.get()); }
  std::vector<std::string> buttons(TBTABLE& l) {
    std::vector<std::string> out;
    for (auto& b : l.ATBBUTTONS) out.push_back(b ? b->caption() : "|");
    return out;
  }
  // Types characters at the list's grid.
  static void type(TBTABLE& l, std::string_view text) {
    gui::Driver(l).chars(text);
  }

  quim::test::TempDir dir_{"tabletest"};
  rt::SettingGuard<std::string> dir_guard_;
  ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<GlobalConst> g_;
  Ref<gui::Window> owner_;
  std::vector<Ref<TESTLIST>> lists_;
};


// ---------------------------------------------------------------- set-up

TEST_F(TableTest, AMasterListIsSizedFromItsColumnsAndOffersTheFullRow) {
  auto l = shown_list();
  // Columns of 100 and 200 pixels: 465 wide, the last column widened by 103.
  EXPECT_EQ(l->size(), (gui::Dimension{465, 450}));
  EXPECT_EQ(l->ODCBROWSER->GETOPENCOLUMN(2)->WIDTH(), 303);
  EXPECT_EQ(buttons(*l), (std::vector<std::string>{"&Add", "&Modify", "&Remove", "&View", "&Print", "E&xit", "|",
                                                    "&Index", "&Find"}));
  EXPECT_EQ(l->ODCBROWSER->empty_text(), "No Records! Click <Add> for New Record");
  EXPECT_TRUE(l->visible());
  EXPECT_EQ(l->focused(), l->ODCBROWSER.get());
  // The grid fills the window above the command row, up to its top edge.
  EXPECT_EQ(l->ODCBROWSER->origin(), (gui::Point{1, 27}));
  // Its top and right edges stay inside the window's client area.
  EXPECT_EQ(l->ODCBROWSER->origin().y + l->ODCBROWSER->size().height, 450 - 1);
  EXPECT_LE(l->ODCBROWSER->origin().x + l->ODCBROWSER->size().width, 465 - 1);
}

// The template's selection edit is one of the list's data controls, as a
// control added by hand would be.
TEST_F(TableTest, TheTemplatesEditIsFiledAsADataControl) {
  auto l = open_list();
  const auto all = l->ALLCONTROLS();
  const auto is_edit = [&](const Ref<Control>& c) { return c.get() == l->ODCSELECTIONSLE.get(); };
  EXPECT_EQ(std::count_if(all.begin(), all.end(), is_edit), 1);
}

// The margins come from the template's pixels: a grid 60 units wide and 21
// high (from 11 down) in a window 61 by 32 units; the grid then fills the
// window less those margins and stays inside it.
TEST_F(TableTest, MarginsComeFromTheTemplatesPixelsAndTheGridStaysInsideTheWindow) {
  const gui::DialogUnits du = gui::dialog_units(ui::dialog_font());
  struct Case {
    const char* what;
    Usual extra;
    int extra_margin;  // beyond the template's: the selection edit's
  };
  const Case cases[] = {{"a plain list", Usual(), 0},
                        {"a selectable master list", Usual(Array{Usual(true)}), du.y(12) + 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = shown_list(c.extra);
    EXPECT_EQ(l->NBROWSERMINWIDTH, du.x(60));
    EXPECT_EQ(l->NBROWSERMINHEIGHT, du.y(32) - du.y(11) + static_cast<int>(l->TBTBHEIGHT) + 5);
    EXPECT_EQ(l->NMARGINWIDTH, du.x(61) - du.x(60));
    EXPECT_EQ(l->NMARGINHEIGHT, du.y(32) - l->NBROWSERMINHEIGHT + 7 + c.extra_margin);
    const gui::Control& g = *l->ODCBROWSER;
    EXPECT_EQ(g.size().width, l->size().width - l->NMARGINWIDTH);
    EXPECT_LE(g.origin().x + g.size().width, l->size().width);
    EXPECT_LE(g.origin().y + g.size().height, l->size().height);
  }
}

TEST_F(TableTest, WidthHeightAndButtonsFollowTheModeAndTheSettings) {
  {
    // Reports only: nothing that changes records, and the plain empty text.
    g_->reports_only = true;
    auto l = shown_list();
    EXPECT_EQ(buttons(*l), (std::vector<std::string>{"&Print", "E&xit", "|", "&Index", "&Find"}));
    EXPECT_EQ(l->ODCBROWSER->empty_text(), "No Records!");
    EXPECT_FALSE(l->OENTRYMENU->item(3212)->enabled);
    g_->reports_only = false;
  }
  {
    // A given width below the row's need is raised; a height is capped by
    // the screen.
    ListOptions o;
    o.width = 300;
    o.height = 900;
    auto l = open_list(Usual(), o);
    EXPECT_EQ(l->size(), (gui::Dimension{465, 600 - 96}));
  }
  {
    // Switching a command that is not offered does nothing.
    ListOptions o;
    o.add = false;
    auto l = shown_list(Usual(), o);
    l->DISABLEORDERBUTTON();
    EXPECT_TRUE(l->TBTOOLBARISACTIVE(Symbol("TBORDER")));
    l->DISABLEMODIFYBUTTON();
    EXPECT_FALSE(l->TBTOOLBARISACTIVE(Symbol("TBMODIFY")));
    EXPECT_FALSE(l->OENTRYMENU->item(3213)->enabled);
  }
  {
    // A grid position of 10 lifts the grid's lower edge and shortens it.
    auto a = open_list();
    auto b = open_list();
    b->BROWSERPOS(10);
    b->RESIZEBROWSER();
    EXPECT_EQ(b->ODCBROWSER->origin().y, a->ODCBROWSER->origin().y + 10);
    EXPECT_EQ(b->ODCBROWSER->size().height, a->ODCBROWSER->size().height - 10);
    // Smaller than its set-up size, the grid keeps its smallest size.
    a->resize({50, 40});
    EXPECT_EQ(a->ODCBROWSER->size().width, a->NBROWSERMINWIDTH);
  }
}

TEST_F(TableTest, ExtraSettingsChooseTheOrderAndTheSearchColumn) {
  add("B1", "Beta");
  add("A1", "Alpha");
  auto l = shown_list(Usual(Array{true, false, Usual(), "TT_CD"}));
  EXPECT_TRUE(l->SELECTABLE());
  EXPECT_EQ(code_at(*l), "A1");
  EXPECT_TRUE(l->ODCSELECTIONSLE->visible());
  EXPECT_EQ(l->ODCSELECTIONSLE->FIELDSPEC()->LENGTH(), 5);
  EXPECT_EQ(l->ODCBROWSER->FREEZE(), 1);
  EXPECT_EQ(l->ODCBROWSER->CURRENTMODE, ui::kGridModeCell);
  EXPECT_EQ(gui::Driver(*l).text("SELECTIONSLE"), "_");
}

// ---------------------------------------------------------------- typed search

class TypedSearch : public TableTest {
 protected:
  Ref<TESTLIST> searching() {
    for (const char* c : {"ABC10", "ABC20", "ABD05", "ABE01"}) add(c);
    return shown_list(Usual(Array{true, false, Usual(), "TT_CD"}));
  }
};

TEST_F(TypedSearch, TextCompletesOnlyWhenOneKeyIsLeft) {
  auto l = searching();
  struct Step {
    const char* typed;
    const char* text;
    const char* record;
  };
  const Step steps[] = {
      {"A", "A", "ABC10"},      {"B", "AB", "ABC10"},   {"D", "ABD05", "ABD05"},
      // Backspace after a completion takes the completion off.
      {"\b", "ABD", "ABD05"},   {"\b", "AB", "ABC10"},  {"C1", "ABC10", "ABC10"},
      // A sixth character replaces the fifth.
      {"0", "ABC10", "ABC10"},
  };
  for (const auto& s : steps) {
    type(*l, s.typed);
    EXPECT_EQ(l->SEARCHVALUE(), s.text) << "after " << s.typed;
    EXPECT_EQ(code_at(*l), s.record) << "after " << s.typed;
  }
  EXPECT_EQ(gui::Driver(*l).text("SELECTIONSLE"), "ABC10_");
}

TEST(SearchAfterBackspace, GoesBackToWhatWasTypedWhateverItsCase) {
  struct Case {
    const char* text;
    const char* last_typed;
    const char* left;
  };
  const Case cases[] = {
      {"AB", "AB", "A"},        {"A", "", ""},           {"", "", ""},
      // After a completion: the typed part, as typed.
      {"ABD05", "ABD", "ABD"},  {"ABD05", "abd", "abd"}, {"abD05", "ABd", "ABd"},
      // A refused character was never taken: only the last taken one goes.
      {"ABE", "ABEX", "AB"},    {"ABE", "abex", "AB"},
      // What was typed last is not where the text came from.
      {"ABD05", "X", "ABD0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::search_after_backspace(c.text, c.last_typed), c.left) << c.text << " / " << c.last_typed;
}

TEST_F(TypedSearch, BackspaceAfterACompletionTypedInLowerCaseKeepsWhatWasTyped) {
  auto l = searching();
  type(*l, "abd");
  EXPECT_EQ(l->SEARCHVALUE(), "ABD05");
  type(*l, "\b");
  EXPECT_EQ(l->SEARCHVALUE(), "abd");
  EXPECT_EQ(code_at(*l), "ABD05");
  EXPECT_EQ(gui::Driver(*l).text("SELECTIONSLE"), "abd_");
  type(*l, "\b");
  EXPECT_EQ(l->SEARCHVALUE(), "ab");
  EXPECT_EQ(code_at(*l), "ABC10");
}

TEST_F(TypedSearch, TheLastKeyIsNotCompletedAndAMistakeIsRefused) {
  auto l = searching();
  type(*l, "ABE");
  EXPECT_EQ(l->SEARCHVALUE(), "ABE");
  EXPECT_EQ(code_at(*l), "ABE01");
  type(*l, "X");
  EXPECT_EQ(l->SEARCHVALUE(), "ABE");
  EXPECT_EQ(code_at(*l), "ABE01");
  EXPECT_EQ(host_.current_status(), "Spelling Mistake");
  // Backspace after a refused character takes off the last character taken.
  type(*l, "\b");
  EXPECT_EQ(l->SEARCHVALUE(), "AB");
  EXPECT_EQ(host_.current_status(), "");
  // Delete clears the text and goes to the first record.
  gui::Driver(*l).key(vk::DELETE_);
  EXPECT_EQ(l->SEARCHVALUE(), "");
  EXPECT_EQ(code_at(*l), "ABC10");
}

TEST_F(TableTest, TabExtendsTheTextByWhatTheNextKeyShares) {
  for (const char* c : {"ABCDE", "ABCXY", "ZZ"}) add(c);
  auto l = shown_list(Usual(Array{true, false, Usual(), "TT_CD"}));
  type(*l, "AB");
  EXPECT_EQ(l->SEARCHVALUE(), "AB");
  gui::Driver(*l).key(vk::TAB);
  EXPECT_EQ(l->SEARCHVALUE(), "ABC");
  EXPECT_EQ(l->focused(), l->ODCBROWSER.get());
}

TEST_F(TableTest, ALetterInAListWithoutSearchGoesToTheFirstKeyFromIt) {
  for (const char* c : {"A1", "C1", "D1"}) add(c);
  auto l = shown_list(Usual(Array{false, false, Usual(), "TT_CD"}));
  type(*l, "B");
  EXPECT_EQ(code_at(*l), "C1");
  type(*l, "Z");  // past the end: stays
  EXPECT_EQ(code_at(*l), "C1");
}

// ---------------------------------------------------------------- keys

class CountingList : public TESTLIST {
 public:
  std::vector<std::string> ran;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("COUNTINGLIST", &TESTLIST::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool TBADD() override { ran.push_back("ADD"); return true; }
  bool TBMODIFY() override { ran.push_back("MODIFY"); return true; }
  bool TBREMOVE() override { ran.push_back("REMOVE"); return true; }
  bool TBVIEW() override { ran.push_back("VIEW"); return true; }
  bool TBEXIT() override { ran.push_back("EXIT"); return true; }
  bool TBSELECT() override { ran.push_back("SELECT"); return true; }
};

TEST_F(TableTest, AltLettersRunTheirCommands) {
  add("A1");
  struct Case {
    int key;
    unsigned mods;
    const char* command;  // "" for none
  };
  const Case cases[] = {
      {vk::of_char('A'), gui::ModAlt, "ADD"},     {vk::NUMPAD1, gui::ModAlt, "ADD"},  {vk::of_char('M'), gui::ModAlt, "MODIFY"},
      {vk::of_char('R'), gui::ModAlt, "REMOVE"},  {vk::F3, gui::ModAlt, ""},          {vk::of_char('V'), gui::ModAlt, "VIEW"},
      {vk::F7, gui::ModAlt, ""},           {vk::of_char('X'), gui::ModAlt, "EXIT"},   {vk::of_char('C'), gui::ModAlt, "EXIT"},
      {vk::F9, gui::ModAlt, ""},           {vk::of_char('S'), gui::ModAlt, "SELECT"}, {vk::F4, gui::ModAlt, ""},
      {vk::of_char('A'), gui::ModAlt | gui::ModControl, ""},
      {vk::ESCAPE, gui::ModNone, "EXIT"},
  };
  for (const auto& c : cases) {
    auto l = make_ref<CountingList>();
    TBTABLE::construct(*l, owner_, Usual(), {}, Usual());
    l->SHOW();
    gui::Driver(*l).key(c.key, c.mods);
    const std::vector<std::string> want = *c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{};
    EXPECT_EQ(l->ran, want) << "key " << c.key << " mods " << c.mods;
    l->DESTROY();
  }
}

TEST_F(TableTest, SpreadsheetKeysAddModifyAndRemove) {
  {
    // An empty list: Enter opens no modify form, Delete no remove form.
    auto l = make_ref<CountingList>();
    l->spreadsheet = true;
    TBTABLE::construct(*l, owner_, Usual(), {}, Usual());
    l->SHOW();
    gui::Driver(*l).key(vk::RETURN).key(vk::DELETE_);
    EXPECT_TRUE(l->ran.empty());
    l->DESTROY();
  }
  add("A1");
  add("B1");
  auto l = make_ref<CountingList>();
  l->spreadsheet = true;
  TBTABLE::construct(*l, owner_, Usual(), {}, Usual(Array{false, false, Usual(), "TT_CD"}));
  l->SHOW();
  gui::Driver d(*l);
  d.key(vk::RETURN).key(vk::DELETE_);
  EXPECT_EQ(l->ran, (std::vector<std::string>{"MODIFY", "REMOVE"}));
  l->ran.clear();
  d.key(vk::DOWN);  // to the last row: a move, not an add
  EXPECT_TRUE(l->ran.empty());
  EXPECT_EQ(code_at(*l), "B1");
  d.key(vk::DOWN);  // on the last row: add
  EXPECT_EQ(l->ran, std::vector<std::string>{"ADD"});
  l->DESTROY();
}

// ---------------------------------------------------------------- the entry form

TEST_F(TableTest, ModifyHandsTheRecordToTheFormAndTheFormHandsBack) {
  add("A1", "Alpha");
  add("B1", "Beta");
  auto l = shown_list(Usual(Array{false, false, Usual(), "TT_CD"}));
  gui::Driver(*l).key(vk::DOWN).key(vk::of_char('M'), gui::ModAlt);
  Ref<TBLTESTFORM> f(form(*l));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->visible());
  EXPECT_FALSE(l->visible());
  EXPECT_EQ(trimmed(f->control(Symbol("CODE"))->value()), "B1");
  // The list does not close under its open form.
  EXPECT_FALSE(l->TBEXIT());
  EXPECT_FALSE(l->CLOSE());
  EXPECT_TRUE(f->visible());
  f->set("NAME", "Bravo");
  EXPECT_TRUE(f->TBOK());
  EXPECT_FALSE(f->visible());
  EXPECT_TRUE(l->visible());
  EXPECT_EQ(code_at(*l), "B1");
  EXPECT_EQ(trimmed(srv(*l).FIELDGET(Usual("NAME"))), "Bravo");
  // The form is kept for the next command.
  gui::Driver(*l).key(vk::of_char('V'), gui::ModAlt);
  EXPECT_EQ(form(*l), f.get());
  EXPECT_TRUE(f->ISVIEWMODE());
  EXPECT_TRUE(f->TBCANCEL());
  EXPECT_TRUE(l->TBEXIT());
  EXPECT_TRUE(l->destroyed());
  EXPECT_TRUE(f->destroyed());
  EXPECT_FALSE(srv(*l).USED());
}

TEST_F(TableTest, AddAndRemoveThroughTheForm) {
  add("A1", "Alpha");
  auto l = shown_list(Usual(Array{false, false, Usual(), "TT_CD"}));
  l->TBADD();
  Ref<TBLTESTFORM> f(form(*l));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->ISAPPENDMODE());
  f->set("CODE", "C1");
  f->set("NAME", "Charlie");
  EXPECT_TRUE(f->TBOK());
  EXPECT_TRUE(f->TBCANCEL());
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A1", "C1"}));
  EXPECT_TRUE(l->visible());
  EXPECT_EQ(l->ODCBROWSER->rows().size(), 2u);

  l->ODCBROWSER->go_top();
  l->TBREMOVE();
  EXPECT_TRUE(f->ISDELETEMODE());
  f->TBDEL();
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"C1"});
  EXPECT_TRUE(l->visible());
}

TEST_F(TableTest, RecordCommandsDoNothingWhileReportsOnlyOrOnAnEmptyList) {
  auto l = shown_list();
  l->TBMODIFY();
  l->TBREMOVE();
  l->TBVIEW();
  EXPECT_FALSE(l->TBWINDOW);
  EXPECT_TRUE(l->visible());
  add("A1");
  g_->reports_only = true;
  l->ODCBROWSER->refresh();
  l->TBADD();
  l->TBMODIFY();
  EXPECT_FALSE(l->TBWINDOW);
  g_->reports_only = false;
}

// ---------------------------------------------------------------- the filter while adding

class AddFilter : public TableTest {
 protected:
  // Codes A1, B1, B2 and C1 under a filter on the letter B, on B2.
  Ref<TESTLIST> filtered(bool with_form = true) {
    for (const char* c : {"A1", "B1", "B2", "C1"}) add(c);
    auto l = open_list(Usual(Array{false, false, Usual(), "TT_CD"}), {}, false, false, with_form);
    srv(*l).SETFILTER(Usual(kFilter));
    l->ODCBROWSER->go_top();
    srv(*l).SKIP(1);
    l->ODCBROWSER->FOLLOWSERVER();
    l->SHOW();
    return l;
  }
  static std::vector<std::string> shown_codes(TBTABLE& l) {
    std::vector<std::string> out;
    for (const auto& row : gui::Driver(l).grid_rows("BROWSER")) out.push_back(trimmed(Usual(row[0])));
    return out;
  }
  static constexpr const char* kFilter = "SUBSTR(CODE, 1, 1) == 'B'";
};

TEST_F(AddFilter, TheFilterIsOffWhileAddingAndBackAfterwardsOnTheSameRecord) {
  auto l = filtered();
  EXPECT_EQ(code_at(*l), "B2");
  EXPECT_EQ(shown_codes(*l), (std::vector<std::string>{"B1", "B2"}));
  l->TBADD();
  ASSERT_NE(form(*l), nullptr);
  EXPECT_EQ(srv(*l).FILTER(), "");
  form(*l)->set("CODE", "D1");
  EXPECT_TRUE(form(*l)->TBOK());
  EXPECT_EQ(srv(*l).FILTER(), "");  // still adding
  EXPECT_TRUE(form(*l)->TBCANCEL());
  // The filter is back and the list stays on the record it was handed back
  // on, the new one, until the user moves.
  EXPECT_EQ(srv(*l).FILTER(), kFilter);
  EXPECT_EQ(srv(*l).RECNO(), 5);
  EXPECT_EQ(code_at(*l), "D1");
  EXPECT_TRUE(l->PFILTER.is_nil() || trimmed(l->PFILTER).empty());
  l->ODCBROWSER->go_top();
  EXPECT_EQ(shown_codes(*l), (std::vector<std::string>{"B1", "B2"}));
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A1", "B1", "B2", "C1", "D1"}));
}

TEST_F(AddFilter, TheFilterStaysWhenNoFormOpensOrNothingIsOffered) {
  {
    auto l = filtered(false);  // no form class
    l->TBADD();
    EXPECT_EQ(srv(*l).FILTER(), kFilter);
    EXPECT_TRUE(l->visible());
    l->DESTROY();
  }
  {
    auto l = filtered();
    g_->reports_only = true;
    l->TBADD();
    EXPECT_EQ(srv(*l).FILTER(), kFilter);
    g_->reports_only = false;
  }
}

TEST_F(AddFilter, AListForcedClosedUnderItsAddFormPutsTheFilterBack) {
  auto l = filtered();
  l->AUTOCLOSESERVER_ = false;
  Ref<data::DBFSERVER> s(&srv(*l));
  l->TBADD();
  EXPECT_EQ(s->FILTER(), "");
  l->DESTROY();
  EXPECT_EQ(s->FILTER(), kFilter);
  EXPECT_TRUE(s->USED());
  s->CLOSE();
}

// ---------------------------------------------------------------- cell editing

TEST_F(TableTest, F2EditsOnlyTheColumnsMarkedForIt) {
  add("A1", "Alpha");
  auto l = shown_list(Usual(), {}, true);
  EXPECT_TRUE(l->TBTOOLBARISACTIVE(Symbol("TBF2EDIT")));
  gui::Driver d(*l);
  host_.answer_box(gui::id::OK, "This Column is Not Editable");
  d.key(vk::F2);  // the code column
  EXPECT_FALSE(l->cell_edit().active);
  ASSERT_EQ(host_.boxes().size(), 1u);
  EXPECT_EQ(host_.boxes()[0].caption, "Information");

  l->ODCBROWSER->set_current_column(2);
  d.key(vk::F2);
  ASSERT_TRUE(l->cell_edit().active);
  EXPECT_TRUE(l->grid_editable());
  EXPECT_EQ(l->ODCBROWSER->CURRENTMODE, ui::kGridModeCell);
  EXPECT_TRUE(l->end_cell_edit(Usual("Changed"), true));
  EXPECT_FALSE(l->cell_edit().active);
  EXPECT_FALSE(l->grid_editable());
  EXPECT_EQ(l->ODCBROWSER->CURRENTMODE, l->SYMCURRENTMODE);
  auto t = data::open_table<TBLTEST>();
  t->GOTOP();
  EXPECT_EQ(trimmed(t->FIELDGET(Usual("NAME"))), "Changed");

  // A cancelled edit writes nothing; with reports only F2 does nothing.
  d.key(vk::F2);
  EXPECT_FALSE(l->end_cell_edit(Usual("Other"), false));
  g_->reports_only = true;
  l->TBF2EDIT();
  EXPECT_FALSE(l->cell_edit().active);
  g_->reports_only = false;
}

TEST_F(TableTest, ACellEditOnARecordLockedElsewhereWritesNothing) {
  add("A1", "Alpha");
  auto l = shown_list(Usual(), {}, true);
  l->ODCBROWSER->set_current_column(2);
  l->TBF2EDIT();
  ASSERT_TRUE(l->cell_edit().active);
  auto other = data::open_table<TBLTEST>();
  other->GOTOP();
  ASSERT_TRUE(other->RLOCK());
  EXPECT_FALSE(l->end_cell_edit(Usual("Changed"), true));
  {
    auto t = data::open_table<TBLTEST>();
    t->GOTOP();
    EXPECT_EQ(trimmed(t->FIELDGET(Usual("NAME"))), "Alpha");
  }
  // The edit stays open with what was typed; once the other station lets
  // go, the same text is written.
  EXPECT_TRUE(l->cell_edit().active);
  EXPECT_FALSE(l->ODCBROWSER->finish_cell_edit("Changed", true));
  EXPECT_EQ(l->ODCBROWSER->cell_editor().message, "The value could not be saved");
  other->UNLOCK();
  EXPECT_TRUE(l->ODCBROWSER->finish_cell_edit("Changed", true));
  EXPECT_FALSE(l->cell_edit().active);
  auto t = data::open_table<TBLTEST>();
  t->GOTOP();
  EXPECT_EQ(trimmed(t->FIELDGET(Usual("NAME"))), "Changed");
}

// The grid's cell editor: what a renderer shows, and the typed text coming
// back through the column's field spec.
class CellEditing : public TableTest {
 protected:
  Ref<TESTLIST> editing_list() {
    add("A1", "Alpha");
    auto t = data::open_table<TBLTEST>();
    t->GOTOP();
    t->FIELDPUT(Usual("QTY"), Usual(7L));
    t->FIELDPUT(Usual("DT"), Usual(ymd(2024, 7, 15)));
    t->COMMITANDUNLOCK();
    auto l = make_ref<TESTLIST>();
    l->f2 = true;
    l->qty_and_date = true;
    TBTABLE::construct(*l, owner_, Usual(), {}, Usual());
    lists_.push_back(l);
    l->SHOW();
    return l;
  }
  // Opens the editor on an open column by F2.
  static const gui::Grid::CellEditor& edit(TESTLIST& l, int column) {
    l.ODCBROWSER->set_current_column(column);
    gui::Driver(l).key(vk::F2);
    return l.ODCBROWSER->cell_editor();
  }
  Usual stored(const char* field) {
    auto t = data::open_table<TBLTEST>();
    t->GOTOP();
    return t->FIELDGET(Usual(field));
  }
};

TEST_F(CellEditing, F2DescribesTheEditorFromTheColumnsFieldSpec) {
  auto l = editing_list();
  const auto& g = *l->ODCBROWSER;
  struct Case {
    int column;
    std::string text;
    char type;
    int length;
  } cases[] = {{2, "Alpha", 'C', 20}, {3, "7", 'N', 5}, {4, ymd(2024, 7, 15).dtoc(), 'D', static_cast<int>(ymd(2024, 7, 15).dtoc().size())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const auto& e = edit(*l, c.column);
    ASSERT_TRUE(e.active);
    EXPECT_TRUE(l->cell_edit().active);
    EXPECT_EQ(e.row, g.current_row());
    EXPECT_EQ(e.column, c.column);
    EXPECT_EQ(e.text, c.text);  // a text without its trailing blanks
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.length, c.length);
    EXPECT_TRUE(e.message.empty());
    // A second F2 while editing changes nothing.
    gui::Driver(*l).key(vk::F2);
    EXPECT_EQ(g.cell_editor().column, c.column);
    l->ODCBROWSER->finish_cell_edit("", false);
    EXPECT_FALSE(g.cell_editor().active);
    EXPECT_FALSE(l->cell_edit().active);
  }
  // A column not marked for F2 opens no editor.
  host_.answer_box(gui::id::OK, "This Column is Not Editable");
  EXPECT_FALSE(edit(*l, 1).active);
}

TEST_F(CellEditing, ATextTheFieldSpecRefusesWritesNothingAndKeepsEditing) {
  auto l = editing_list();
  auto& g = *l->ODCBROWSER;
  std::string impossible = ymd(2024, 2, 28).dtoc();
  impossible.replace(impossible.find("28"), 2, "31");
  struct Case {
    int column;
    const char* field;
    std::string typed;
    Usual stored;         // nil: refused
    std::string message;  // why it was refused
  } cases[] = {
      {2, "NAME", "Changed", Usual("Changed"), ""},
      {2, "NAME", std::string(21, 'x'), Usual(), "The text is longer than the field (20 characters)"},
      {3, "QTY", " 42 ", Usual(42L), ""},
      {3, "QTY", "", Usual(0L), ""},
      {3, "QTY", "4x2", Usual(), "A number is required"},
      {3, "QTY", "0x10", Usual(), "A number is required"},
      {3, "QTY", "123456", Usual(), "Value too large for the field"},
      {4, "DT", ymd(2025, 1, 31).dtoc(), Usual(ymd(2025, 1, 31)), ""},
      {4, "DT", impossible, Usual(), "Invalid date"},
      {4, "DT", "", Usual(Date()), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Usual before = stored(c.field);
    ASSERT_TRUE(edit(*l, c.column).active);
    const bool written = g.finish_cell_edit(c.typed, true);
    if (c.stored.is_nil()) {
      EXPECT_FALSE(written);
      EXPECT_TRUE(g.cell_editor().active);
      EXPECT_TRUE(l->cell_edit().active);
      EXPECT_EQ(g.cell_editor().message, c.message);
      EXPECT_TRUE(rt::same_value(stored(c.field), before)) << stored(c.field).str();
      // Escape abandons it; the list stays open.
      gui::Driver(*l).key(vk::ESCAPE);
      EXPECT_FALSE(l->destroyed());
    } else {
      EXPECT_TRUE(written);
      const Usual now = stored(c.field);
      if (c.stored.is_string())
        EXPECT_EQ(trimmed(now), c.stored.str());
      else
        EXPECT_TRUE(rt::same_value(now, c.stored)) << now.str();
      // The grid shows the stored value.
      EXPECT_TRUE(rt::same_value(g.rows()[0].cells[static_cast<std::size_t>(c.column - 1)], now));
    }
    EXPECT_FALSE(g.cell_editor().active);
    EXPECT_FALSE(l->cell_edit().active);
  }
}

TEST_F(CellEditing, EscapeAbandonsTheEditAndOnlyASecondEscapeClosesTheList) {
  auto l = editing_list();
  auto& g = *l->ODCBROWSER;
  add("B2", "Beta");
  g.refresh();
  ASSERT_TRUE(edit(*l, 2).active);
  const int row = g.current_row();
  // The grid stays on the edited cell while the editor is open.
  gui::Driver d(*l);
  d.key(vk::DOWN).key(vk::RIGHT);
  EXPECT_EQ(g.current_row(), row);
  EXPECT_EQ(g.current_column(), 2);
  d.key(vk::ESCAPE);
  EXPECT_FALSE(g.cell_editor().active);
  EXPECT_FALSE(l->cell_edit().active);
  EXPECT_FALSE(l->destroyed());
  EXPECT_EQ(trimmed(stored("NAME")), "Alpha");
  d.key(vk::ESCAPE);
  EXPECT_TRUE(l->destroyed());
}

// ---------------------------------------------------------------- lookup lists

// The lookup field a list is opened for: it answers the names the list asks
// of it and counts what the list does to it.
class TestLookup final : public ui::TBSINGLELINEEDIT {
 public:
  TBTABLE* list = nullptr;
  std::string search;
  bool allow_new = false;
  int closes = 0;
  int double_clicks = 0;
  TestLookup() : TBSINGLELINEEDIT("LOOKUP") { FIELDSPEC(make_ref<data::CHARACTER5>()); }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTLOOKUP", &ui::TBSINGLELINEEDIT::klass())
            .ivar("USEARCHVALUE", [](rt::Object& o) { return Usual(me(o).search); },
                  [](rt::Object& o, const Usual& v) { me(o).search = v.is_string() ? v.str() : std::string(); })
            .access("TAG", [](rt::Object&) { return Usual(""); })
            .access("ALLOWNEW", [](rt::Object& o) { return Usual(me(o).allow_new); })
            .access("KEYDOWNONSELECTION", [](rt::Object&) { return Usual(true); })
            .access("LOSTFOCUSONDOUBLECLICK", [](rt::Object&) { return Usual(true); })
            .access("ORDERKEYVAL",
                    [](rt::Object& o) {
                      auto* d = dynamic_cast<data::DBFSERVER*>(me(o).list->server());
                      return d && !d->EOF_() ? d->ORDERKEYVAL() : Usual();
                    })
            .method("SERVERSEEK",
                    [](rt::Object& o, std::span<const Usual> a) {
                      auto* d = dynamic_cast<data::DBFSERVER*>(me(o).list->server());
                      return Usual(d->SEEK(a[0], a.size() > 1 ? a[1] : Usual()));
                    })
            .method("CLOSETABLE", [](rt::Object& o, std::span<const Usual>) { ++me(o).closes; return Usual(true); })
            .method("CELLDOUBLECLICK", [](rt::Object& o, std::span<const Usual>) {
              ++me(o).double_clicks;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  static TestLookup& me(rt::Object& o) { return static_cast<TestLookup&>(o); }
};

// The window holding the lookup field; counts the Enter keys it receives.
class FieldWindow final : public gui::Window {
 public:
  int enters = 0;

 protected:
  void on_key_down(const gui::Event& e) override {
    if (e.key == vk::RETURN) ++enters;
    gui::Window::on_key_down(e);
  }
};

class LookupList : public TableTest {
 protected:
  LookupList() {
    for (const char* c : {"A1", "B1", "B2", "C1"}) add(c);
    window_ = make_ref<FieldWindow>();
    gui::Window::construct(*window_, owner_);
    window_->set_geometry({10, 300}, {300, 100});
    field_ = make_ref<TestLookup>();
    window_->add_control(Ref<Control>(field_.get()));
    field_->set_geometry({20, 40}, {60, 20});
    window_->SHOW();
    list_ = open_list(Usual(Array{true, true, Usual(Ref<rt::Object>(field_.get())), "TT_CD"}));
    field_->list = list_.get();
  }
  ~LookupList() override {
    field_->list = nullptr;
    window_->DESTROY();
  }
  // Shows the list for the text in the field, as the field does.
  void look_up(const char* text) {
    field_->set_value(Usual(text));
    list_->SHOW();
  }
  std::string field_text() const { return trimmed(field_->value()); }

  Ref<FieldWindow> window_;
  Ref<TestLookup> field_;
  Ref<TESTLIST> list_;
};

TEST_F(LookupList, APickHandsTheKeyToTheFieldAndPostsOneEnter) {
  EXPECT_TRUE(list_->READONLY);
  EXPECT_TRUE(srv(*list_).READONLY());
  look_up("B");
  EXPECT_TRUE(list_->visible());
  EXPECT_EQ(code_at(*list_), "B1");
  EXPECT_EQ(field_text(), "B_");
  gui::Driver(*list_).key(vk::DOWN);
  EXPECT_EQ(code_at(*list_), "B2");
  gui::Driver(*list_).key(vk::of_char('S'), gui::ModAlt);
  window_->drain_posted();
  // Hidden, not destroyed: kept for the next look-up.
  EXPECT_FALSE(list_->visible());
  EXPECT_FALSE(list_->destroyed());
  EXPECT_EQ(field_text(), "B2");
  EXPECT_EQ(field_->double_clicks, 1);
  EXPECT_EQ(field_->closes, 1);
  EXPECT_EQ(window_->enters, 1);
  EXPECT_FALSE(list_->LPICKED);

  // Closing by Escape on a matching key hands the key back with no Enter.
  look_up("C1");
  EXPECT_EQ(field_text(), "C1_");
  gui::Driver(*list_).key(vk::ESCAPE);
  window_->drain_posted();
  EXPECT_FALSE(list_->visible());
  EXPECT_EQ(field_text(), "C1");
  EXPECT_EQ(field_->closes, 2);
  EXPECT_EQ(window_->enters, 1);
}

TEST_F(LookupList, ATextMatchingNoKeyGoesBackWithTheCaretAfterIt) {
  look_up("B");  // two keys begin with B: the text stays as typed
  gui::Driver(*list_).key(vk::ESCAPE);
  window_->drain_posted();
  EXPECT_EQ(field_text(), "B");
  EXPECT_EQ(field_->closes, 1);
  EXPECT_EQ(window_->enters, 0);
  EXPECT_EQ(field_->selection_range(), (std::pair<int, int>{1, 1}));
}

TEST_F(LookupList, ANewValueStandsOnNoRecordAndAPickHandsItBack) {
  field_->allow_new = true;
  look_up("A");
  EXPECT_EQ(code_at(*list_), "A1");
  type(*list_, "Z");
  EXPECT_EQ(list_->SEARCHVALUE(), "AZ");
  EXPECT_TRUE(srv(*list_).EOF_());
  EXPECT_EQ(host_.current_status(), "New Value. Press <Esc>, then <Enter> to add.");
  EXPECT_EQ(field_text(), "AZ_");
  // The rows stay in view with none of them picked.
  EXPECT_FALSE(list_->ODCBROWSER->rows().empty());
  EXPECT_EQ(list_->ODCBROWSER->current_row(), 0);
  // The pick takes the new value, not a record of the list.
  gui::Driver(*list_).key(vk::of_char('S'), gui::ModAlt);
  window_->drain_posted();
  EXPECT_FALSE(list_->visible());
  EXPECT_EQ(field_text(), "AZ");
  EXPECT_EQ(field_->double_clicks, 1);
  EXPECT_EQ(window_->enters, 1);

  // Typing on from a new value that matches a key again finds its record.
  look_up("B");
  type(*list_, "Q");
  EXPECT_TRUE(srv(*list_).EOF_());
  EXPECT_EQ(list_->ODCBROWSER->current_row(), 0);
  type(*list_, "\b");
  EXPECT_EQ(list_->SEARCHVALUE(), "B");
  EXPECT_EQ(code_at(*list_), "B1");
  EXPECT_GE(list_->ODCBROWSER->current_row(), 1);
  gui::Driver(*list_).key(vk::ESCAPE);
  window_->drain_posted();
  EXPECT_EQ(field_text(), "B");
}

TEST_F(LookupList, AnAddThroughTheFormEndsOnTheNewRecordAndTheFieldGetsItsKey) {
  look_up("A");
  list_->TBADD();
  Ref<TBLTESTFORM> f(form(*list_));
  ASSERT_TRUE(f);
  // The form works on a writable server of its own; the list's stays read-only.
  EXPECT_NE(f->SERVER(), &srv(*list_));
  EXPECT_FALSE(f->SERVER()->READONLY());
  f->set("CODE", "BB9");
  f->set("NAME", "New");
  EXPECT_TRUE(f->TBOK());
  if (f->visible()) {
    EXPECT_TRUE(f->TBCANCEL());
  }
  // The list is back, on the new record, searching for its key.
  EXPECT_TRUE(list_->visible());
  EXPECT_EQ(code_at(*list_), "BB9");
  EXPECT_EQ(field_->search, "BB9");
  EXPECT_TRUE(srv(*list_).READONLY());
  gui::Driver(*list_).key(vk::ESCAPE);
  EXPECT_EQ(field_text(), "BB9");
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A1", "B1", "B2", "C1", "BB9"}));
  // Closing the list closes the form's server with the form.
  Ref<data::DBFSERVER> form_server(f->SERVER());
  list_->FOREIGNSLE = nullptr;
  EXPECT_TRUE(list_->TBEXIT());
  EXPECT_FALSE(form_server->USED());
}

TEST_F(LookupList, TheListStandsBelowItsFieldOrAboveItWhenThereIsNoRoom) {
  struct Case {
    const char* where;
    long screen_h;
    int window_y;  // the field's lower edge is 40 above the window's
    int x, y, height;
  };
  // Room below (the list's upper edge 4 above the field's lower edge), room
  // only above (its lower edge 6 above the field's upper edge), and room on
  // neither side (cut to the larger room, then 25 lower still).
  const Case cases[] = {
      {"below", 600, 300, 34, 340 + 4 - 200, 200},
      {"above", 600, 0, 34, 60 + 6, 200},
      {"neither", 300, 60, 34, 100 + 4 - 104 + 25, 104 - 25},
  };
  for (const Case& c : cases) {
    g_->screen_h = c.screen_h;
    window_->set_geometry({10, c.window_y}, {300, 100});
    ASSERT_EQ(list_->ODESIGNSIZE->height, 200);
    list_->REPOSITIONFORSLE(*field_);
    EXPECT_EQ(list_->origin(), (gui::Point{c.x, c.y})) << c.where;
    EXPECT_EQ(list_->size().height, c.height) << c.where;
  }
}

TEST_F(TableTest, AMasterListThatPicksClosesOnSelect) {
  add("A1");
  struct Way {
    const char* name;
    std::function<void(TBTABLE&)> pick;
  };
  const Way ways[] = {
      {"Alt+S", [](TBTABLE& l) { gui::Driver(l).key(vk::of_char('S'), gui::ModAlt); }},
      {"Select button", [](TBTABLE& l) { gui::Driver(l).click("TBSELECT"); }},
      {"double click", [](TBTABLE& l) { l.CELLDOUBLECLICK(); }},
  };
  for (const Way& w : ways) {
    auto l = shown_list(Usual(Array{false, true}));
    w.pick(*l);
    EXPECT_TRUE(l->destroyed()) << w.name;
  }
  // Without pick-by-Enter, Select does nothing.
  auto l = shown_list(Usual(Array{false, false}));
  l->TBSELECT();
  EXPECT_FALSE(l->destroyed());
}

}  // namespace
