// The entry form over a small table made in a temporary folder: a code whose
// validator refuses "XX", a name and an entry date. Driven through the
// scripted host.
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/trnlog.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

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
using ui::TBFORM;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

// The operator and the company's dates, as the global constants hold them.
class GlobalConst final : public rt::Object {
 public:
  Date lock = ymd(2024, 6, 30);
  Date start = ymd(2024, 4, 1);
  Date end = ymd(2025, 3, 31);
  bool super = false;
  bool allow_all = false;
  std::string user = "OPER";

  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("GLOBALCONSTCLASS")
            .access("LOCKDATE", [](rt::Object& o) { return Usual(self(o).lock); })
            .access("STARTFY", [](rt::Object& o) { return Usual(self(o).start); })
            .access("ENDFY", [](rt::Object& o) { return Usual(self(o).end); })
            .access("SUPERUSER", [](rt::Object& o) { return Usual(self(o).super); })
            .access("ALLOWALL", [](rt::Object& o) { return Usual(self(o).allow_all); })
            .access("CUSERCODE", [](rt::Object& o) { return Usual(self(o).user); })
            .access("CURRENTDATE", [](rt::Object&) { return Usual(ymd(2024, 7, 15)); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  static GlobalConst& self(rt::Object& o) { return static_cast<GlobalConst&>(o); }
};

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

class FORMTEST final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<FORMTEST>("FORMTEST");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>()), "Code"}),
                 Usual(Array{Symbol("NAME"), "NAME", spec(make_ref<data::CHARACTER20>()), "Name"}),
                 Usual(Array{Symbol("EDATE"), "EDATE", spec(make_ref<data::DATEFS>()), "Date"})};
  }
  Array INDEXLIST() const override {
    Array tag{"FT_CD", true, true, "CODE", "", data::key_block("CODE")};
    return Array{Usual(Array{"FORMTEST.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

// A single-line edit that carries a field spec.
class FieldEdit final : public Control {
 public:
  FieldEdit(std::string_view name, Ref<data::FIELDSPEC> s, std::string_view caption = {})
      : Control(gui::ControlKind::Edit, name, caption), spec_(std::move(s)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTFIELDEDIT", &Control::klass())
                                       .ivar(
                                           "FIELDSPEC",
                                           [](rt::Object& o) {
                                             auto& e = static_cast<FieldEdit&>(o);
                                             return e.spec_ ? Usual(Ref<rt::Object>(e.spec_)) : Usual();
                                           },
                                           [](rt::Object& o, const Usual& v) {
                                             static_cast<FieldEdit&>(o).spec_ =
                                                 v.is_object() ? rt::ref_cast<data::FIELDSPEC>(v.as_object())
                                                               : Ref<data::FIELDSPEC>();
                                           });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Ref<data::FIELDSPEC> spec_;
};

// The browse table that owns the form, as far as the form asks it.
class FakeBrowser final : public rt::Object {
 public:
  Usual foreign_sle;
  int displays = 0;
  int exits = 0;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTBROWSER")
            .access("FOREIGNSLE", [](rt::Object& o) { return self(o).foreign_sle; })
            .access("DBLIBSTYLE", [](rt::Object&) { return Usual(false); })
            .method("TBDISPLAY", [](rt::Object& o, std::span<const Usual>) { ++self(o).displays; return Usual(); })
            .method("TBEXIT", [](rt::Object& o, std::span<const Usual>) { ++self(o).exits; return Usual(true); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  static FakeBrowser& self(rt::Object& o) { return static_cast<FakeBrowser&>(o); }
};

class TESTFORM : public TBFORM {
 public:
  int saved_unloads = 0;
  int cancel_unloads = 0;
  bool with_date = true;

  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTFORM", &TBFORM::klass())
            .factory([] { return Ref<rt::Object>(make_ref<TESTFORM>()); })
            .method("TBVALID_CODE", [](rt::Object& o, std::span<const Usual> a) {
              if (!a.empty() && a[0].is_string() && a[0].as_string().starts_with("XX")) {
                gui::host().message_box(static_cast<TESTFORM*>(&o), "Invalid Code", "Error", gui::mb::OK);
                return Usual(false);
              }
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override {
    add_control(make_ref<FieldEdit>("CODE", make_ref<data::CHARACTER6>(), "Code"));
    add_control(make_ref<FieldEdit>("NAME", make_ref<data::CHARACTER20>(), "Name"));
    if (with_date) add_control(make_ref<FieldEdit>("EDATE", make_ref<data::DATEFS>(), "Date"));
  }
  bool POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                const Usual& extra) override {
    TBFORM::POSTINIT(std::move(owner), id, server, extra);
    CREATELOGENTRY = true;
    return true;
  }
  void TBINIT() override {
    value("CODE", Usual(""));
    value("NAME", Usual(""));
    if (with_date) value("EDATE", Usual(Date()));
  }
  void TBREAD() override {
    for (const char* f : {"CODE", "NAME", "EDATE"})
      if (with_date || std::string(f) != "EDATE") value(f, SERVER()->FIELDGET(Usual(f)));
  }
  void TBUPDATE(bool commit) override {
    for (const char* f : {"CODE", "NAME", "EDATE"})
      if (with_date || std::string(f) != "EDATE") SERVER()->FIELDPUT(Usual(f), control(Symbol(f))->value());
    if (fail_update) throw std::runtime_error("a key of the entry could not be evaluated");
    TBFORM::TBUPDATE(commit);
  }
  bool fail_update = false;
  bool TBFORMUNLOAD(bool saved) override {
    ++(saved ? saved_unloads : cancel_unloads);
    return true;
  }
  bool UPDATELOG(const Usual&, const Usual&, const Usual& items, const Usual& quantity,
                 const Usual& amount) override {
    return TBFORM::UPDATELOG(Usual("FORMTEST"), control(Symbol("CODE"))->value(), items, quantity, amount);
  }

  void value(const char* name, Usual v) { control(Symbol(name))->set_value(std::move(v)); }
  std::string text(const char* name) const {
    const Usual v = control(Symbol(name))->value();
    return v.is_string() ? std::string(v.as_string()) : std::string();
  }
};

std::string trimmed(const Usual& v) {
  std::string s = v.is_string() ? v.str() : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class FormTest : public ::testing::Test {
 protected:
  FormTest() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    g_ = make_ref<GlobalConst>();
    settings::set_globalconst(Ref<rt::Object>(g_));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<FORMTEST>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    auto log = data::open_table<data::TRNLOG>(closed);
    EXPECT_TRUE(data::DBFCREATE(*log) && data::CREATEALLINDEX(*log));
    owner_ = make_ref<gui::Window>();
    owner_->set_geometry({0, 0}, {800, 600});
  }
  ~FormTest() override {
    for (auto& f : forms_) f->DESTROY();
    forms_.clear();
    data::server_services().lock_pause = nullptr;
    settings::set_globalconst({});
  }

  Ref<TESTFORM> open_form(bool with_date = true) {
    server_ = data::open_table<FORMTEST>();
    auto f = make_ref<TESTFORM>();
    f->with_date = with_date;
    f->set_geometry({0, 0}, {300, 200});
    TBFORM::construct(*f, owner_, Usual(), server_, Usual(Ref<rt::Object>(browser_)));
    forms_.push_back(f);
    return f;
  }

  // Adds a record through a cursor of its own; returns its number.
  std::int64_t add_record(const char* code, const char* name, Date date) {
    auto t = data::open_table<FORMTEST>();
    EXPECT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CODE"), Usual(code));
    t->FIELDPUT(Usual("NAME"), Usual(name));
    t->FIELDPUT(Usual("EDATE"), Usual(date));
    t->COMMITANDUNLOCK();
    return t->RECNO();
  }

  // The fields of a record as the file holds them, read by a new cursor.
  std::string stored_name(std::int64_t rec) {
    auto t = data::open_table<FORMTEST>();
    t->GOTO(rec);
    return trimmed(t->FIELDGET(Usual("NAME")));
  }
  std::vector<std::string> stored_codes() {
    auto t = data::open_table<FORMTEST>();
    t->SETORDER(Usual(0));
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) out.push_back(trimmed(t->FIELDGET(Usual("CODE"))));
    return out;
  }
  // Log entries {document, action} in log order.
  std::vector<std::pair<std::string, std::string>> log_entries() {
    auto log = data::open_table<data::TRNLOG>();
    std::vector<std::pair<std::string, std::string>> out;
    log->SETORDER(Usual(0));
    for (log->GOTOP(); !log->EOF_(); log->SKIP()) {
      std::string doc = log->FIELDGET(Usual("TLSEQNO")).str();
      doc.erase(0, doc.find_first_not_of(' '));
      out.emplace_back(trimmed(Usual(doc)), log->FIELDGET(Usual("TLFLAG")).str());
    }
    return out;
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& b : host_.boxes()) out.push_back(b.text);
    return out;
  }

  quim::test::TempDir dir_{"formtest"};
  rt::SettingGuard<std::string> dir_guard_;
  ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  Ref<GlobalConst> g_;
  Ref<gui::Window> owner_;
  Ref<FakeBrowser> browser_ = make_ref<FakeBrowser>();
  Ref<FORMTEST> server_;
  std::vector<Ref<TESTFORM>> forms_;
};

// ---------------------------------------------------------------- modes

TEST_F(FormTest, AddModeSavesAndContinuesWithTheNextBlankEntry) {
  auto f = open_form();
  f->TBDISPLAY(true, false, 0, false);
  ASSERT_TRUE(f->visible());
  EXPECT_TRUE(f->ISAPPENDMODE());
  EXPECT_TRUE(f->APPENDRECORD);
  EXPECT_TRUE(f->CONTINUE);
  // A date left empty by TBINIT starts on the day after the lock date.
  EXPECT_EQ(f->control(Symbol("EDATE"))->value().as_date(), ymd(2024, 7, 1));
  EXPECT_EQ(f->context_menu().get(), f->OOKMENU.get());

  f->value("CODE", Usual("A1"));
  f->value("NAME", Usual("First"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"A1"});
  EXPECT_EQ(f->saved_unloads, 1);
  // Still open, on a new blank entry.
  EXPECT_TRUE(f->visible());
  EXPECT_TRUE(f->APPENDRECORD);
  EXPECT_EQ(f->text("CODE"), "");
  EXPECT_EQ(f->SERVER()->RECNO(), f->SERVER()->LASTREC() + 1);

  f->value("CODE", Usual("A2"));
  f->value("NAME", Usual("Second"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_TRUE(host_.boxes().empty());
}

TEST_F(FormTest, AFormOpenedForALookupFieldClosesAfterTheFirstSave) {
  browser_->foreign_sle = Usual(Ref<rt::Object>(make_ref<gui::Window>()));
  auto f = open_form();
  f->TBDISPLAY(true, false, 0, false);
  EXPECT_FALSE(f->CONTINUE);
  f->value("CODE", Usual("L1"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(browser_->displays, 1);
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"L1"});
}

TEST_F(FormTest, ModifyModeWritesTheChangeAndLogsBothStates) {
  const auto rec = add_record("M1", "Before", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  EXPECT_EQ(f->text("NAME").substr(0, 6), "Before");
  // The state shown is logged when the display opens.
  EXPECT_EQ(log_entries(), (std::vector<std::pair<std::string, std::string>>{{"M1", "M"}}));

  f->value("NAME", Usual("After"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(stored_name(rec), "After");
  EXPECT_EQ(f->NCURRENTREC, rec);
  EXPECT_EQ(browser_->displays, 1);
  EXPECT_EQ(log_entries(), (std::vector<std::pair<std::string, std::string>>{{"M1", "M"}, {"M1", "M"}}));
}

TEST_F(FormTest, ViewModeDisablesOnlyWhatItFoundEnabled) {
  const auto rec = add_record("V1", "Viewed", ymd(2024, 8, 1));
  auto f = open_form();
  Control* name = f->control(Symbol("NAME"));
  name->set_enabled(false);
  f->TBDISPLAY(false, false, rec, true);
  EXPECT_FALSE(f->control(Symbol("CODE"))->enabled());
  EXPECT_FALSE(f->control(Symbol("EDATE"))->enabled());
  EXPECT_EQ(f->context_menu().get(), nullptr);
  // Viewing writes no log entry.
  EXPECT_TRUE(log_entries().empty());

  EXPECT_TRUE(f->TBCANCEL());
  EXPECT_TRUE(f->control(Symbol("CODE"))->enabled());
  EXPECT_TRUE(f->control(Symbol("EDATE"))->enabled());
  EXPECT_FALSE(name->enabled());
  EXPECT_EQ(f->cancel_unloads, 1);
}

TEST_F(FormTest, DeleteModeDeletesTheEntryAndLogsIt) {
  add_record("D0", "Keep", ymd(2024, 8, 1));
  const auto rec = add_record("D1", "Gone", ymd(2024, 8, 2));
  auto f = open_form();
  f->TBDISPLAY(false, true, rec, false);
  EXPECT_TRUE(f->ISDELETEMODE());
  EXPECT_EQ(f->context_menu().get(), f->ODELMENU.get());
  f->TBDEL();
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"D0"});
  EXPECT_EQ(log_entries(), (std::vector<std::pair<std::string, std::string>>{{"D1", "R"}}));
}

TEST_F(FormTest, AFormThatWillNotLoadIsCancelledAndThePointerIsNormalAgain) {
  struct NoLoad : TESTFORM {
    bool TBFORMLOAD() override { return false; }
  };
  auto f = make_ref<NoLoad>();
  TBFORM::construct(*f, owner_, Usual(), data::open_table<FORMTEST>(), Usual(Ref<rt::Object>(browser_)));
  forms_.push_back(f);
  f->TBDISPLAY(true, false, 0, false);
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(f->cancel_unloads, 1);
  EXPECT_EQ(browser_->displays, 1);
  EXPECT_FALSE(host_.wait_pointer_on(owner_.get()));

  // The same after a refusal by the lock date.
  const auto rec = add_record("P1", "Closed", ymd(2024, 6, 1));
  auto g = open_form();
  host_.answer_box(gui::id::OK, "Security Check Failed,Can't Delete");
  g->TBDISPLAY(false, true, rec, false);
  EXPECT_FALSE(host_.wait_pointer_on(owner_.get()));
}

TEST_F(FormTest, TheCloseBoxNeverDestroysTheForm) {
  const auto rec = add_record("Q1", "Shown", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, true);
  EXPECT_FALSE(f->CLOSE());
  EXPECT_FALSE(f->destroyed());
}

TEST_F(FormTest, CancelClosesTheBrowseTableOnlyForASecondFormOfTheClass) {
  const auto rec = add_record("T1", "Twice", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  f->TBCANCEL();
  EXPECT_EQ(browser_->exits, 0);

  auto g = open_form();
  EXPECT_TRUE(f->ISSECONDFORM());
  g->TBDISPLAY(false, false, rec, false);
  g->TBCANCEL();
  EXPECT_EQ(browser_->exits, 1);
  // Close always closes the browse table.
  g->TBDISPLAY(false, false, rec, false);
  EXPECT_TRUE(g->TBCLOSE());
  EXPECT_EQ(browser_->exits, 2);
}

TEST_F(FormTest, DeletingTheLastRecordLeavesTheServerOnTheOneBefore) {
  const auto first = add_record("F1", "First", ymd(2024, 8, 1));
  const auto last = add_record("F2", "Last", ymd(2024, 8, 2));
  auto f = open_form();
  f->SERVER()->SETORDER(Usual(0));
  f->SERVER()->GOTO(last);
  f->TBDELETE(true);
  EXPECT_EQ(f->SERVER()->RECNO(), first);
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"F1"});
}

TEST_F(FormTest, TheLogIsWrittenOnlyWithAnIdOutsideViewModeWhenAsked) {
  const auto rec = add_record("G1", "Logged", ymd(2024, 8, 1));
  struct Case {
    const char* id;
    bool view;
    bool create;
    std::size_t entries;
  };
  const Case cases[] = {
      {"          ", false, true, 0},
      {"FORMTEST", true, true, 0},
      {"FORMTEST", false, false, 0},
      {"FORMTEST", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.view ? " view" : "") + (c.create ? "" : " not asked"));
    auto f = make_ref<TBFORM>();
    TBFORM::construct(*f, owner_, Usual(), data::open_table<FORMTEST>(), Usual(Ref<rt::Object>(browser_)));
    f->CREATELOGENTRY = c.create;
    f->LVIEWMODE = c.view;
    f->SERVER()->GOTO(rec);
    EXPECT_TRUE(f->UPDATELOG(Usual(c.id), Usual("G1")));
    EXPECT_EQ(log_entries().size(), c.entries);
    f->DESTROY();
  }
}

// ---------------------------------------------------------------- validation

TEST_F(FormTest, ARefusedFieldKeepsTheFocusAndOkWritesNothing) {
  auto f = open_form();
  f->TBDISPLAY(true, false, 0, false);
  gui::Driver d(*f);
  host_.answer_box(gui::id::OK, "Invalid Code");
  d.type("CODE", "XX");
  d.key(gui::vk::TAB);
  EXPECT_EQ(d.focus(), "CODE");
  EXPECT_FALSE(f->LASTCONTROLOK());

  // OK checks the field again, which refuses again; nothing is written.
  host_.answer_box(gui::id::OK, "Invalid Code");
  EXPECT_FALSE(f->TBOK());
  EXPECT_EQ(d.focus(), "CODE");
  EXPECT_TRUE(stored_codes().empty());
  EXPECT_TRUE(f->visible());
  EXPECT_EQ(f->saved_unloads, 0);
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(FormTest, TheRecordCheckRefusesWithItsTextOrSilently) {
  struct Case {
    std::string text;
    bool box;
  };
  for (const Case& c : {Case{"Name is required", true}, Case{"INVALID_NOMESSAGE", false}}) {
    SCOPED_TRACE(c.text);
    struct Refusing : TESTFORM {
      std::string why;
      std::string TBVALIDATERECORD(bool) override { return why; }
    };
    auto f = make_ref<Refusing>();
    f->why = c.text;
    TBFORM::construct(*f, owner_, Usual(), data::open_table<FORMTEST>(), Usual(Ref<rt::Object>(browser_)));
    f->TBDISPLAY(true, false, 0, false);
    f->value("CODE", Usual("R1"));
    const std::size_t before = host_.boxes().size();
    if (c.box) host_.answer_box(gui::id::OK, c.text);
    EXPECT_FALSE(f->TBOK());
    EXPECT_EQ(host_.boxes().size(), before + (c.box ? 1 : 0));
    if (c.box) EXPECT_EQ(host_.boxes().back().caption, "Error");
    EXPECT_TRUE(f->visible());
    EXPECT_TRUE(stored_codes().empty());
    f->DESTROY();
  }
}

// ---------------------------------------------------------------- lock date and financial year

TEST_F(FormTest, TheFirstDateIsCheckedAgainstTheLockDateAndTheYear) {
  struct Case {
    Date date;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {ymd(2024, 6, 30), "Invalid Date.  Date <= Data Lock Date."},  // the lock date itself is locked
      {ymd(2024, 7, 1), nullptr},
      {ymd(2025, 4, 1), "Invalid Date. Date out of financial year."},
      {Date(), "Empty Date Not Allowed."},
  };
  auto f = open_form();
  f->TBDISPLAY(true, false, 0, false);
  Control* date = f->control(Symbol("EDATE"));
  ASSERT_EQ(f->OFIRSTDATECONTROL(), date);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "accepted");
    if (c.message) host_.answer_box(gui::id::OK, c.message);
    EXPECT_EQ(f->FIRSTDATEVALIDATION(Usual(c.date), date, Usual(), true), c.message == nullptr);
  }
  EXPECT_EQ(host_.pending(), 0u);
  // While the Esc handling runs the same refusal is silent.
  f->LESCPRESSED = true;
  EXPECT_FALSE(f->FIRSTDATEVALIDATION(Usual(ymd(2024, 6, 1)), date, Usual(), true));
  EXPECT_EQ(host_.boxes().size(), 3u);
}

TEST_F(FormTest, AnEntryOnOrBeforeTheLockDateCannotBeChangedOrDeleted) {
  const auto rec = add_record("K1", "Closed", ymd(2024, 6, 30));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  EXPECT_FALSE(f->LLOCKDATEOK);
  EXPECT_FALSE(f->control(Symbol("EDATE"))->enabled());
  f->value("NAME", Usual("Changed"));
  EXPECT_FALSE(f->TBOK());
  EXPECT_EQ(stored_name(rec), "Closed");
  EXPECT_TRUE(f->visible());
  f->TBCANCEL();

  host_.answer_box(gui::id::OK, "Security Check Failed,Can't Delete");
  f->TBDISPLAY(false, true, rec, false);
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(host_.boxes().back().caption, f->caption());
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"K1"});
}

TEST_F(FormTest, TheSuperUserWithoutAUserCodeIsNotHeldByTheLockDate) {
  const auto rec = add_record("S1", "Closed", ymd(2024, 6, 1));
  g_->super = true;
  g_->user = "";
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  EXPECT_TRUE(f->LLOCKDATEOK);
  f->value("NAME", Usual("Reopened"));
  EXPECT_TRUE(f->TBOK());
  EXPECT_EQ(stored_name(rec), "Reopened");

  // The same super user logged in with a code is held.
  g_->user = "ADMIN";
  f->TBDISPLAY(false, false, rec, false);
  EXPECT_FALSE(f->LLOCKDATEOK);
}

TEST_F(FormTest, AFormWithoutADateFieldOpensForEditingOnlyWithAllowAll) {
  const auto rec = add_record("N1", "Plain", ymd(2024, 8, 1));
  auto f = open_form(false);
  ASSERT_EQ(f->OFIRSTDATECONTROL(), nullptr);
  host_.answer_box(gui::id::OK, "Security Check Failed,Can't Edit");
  f->TBDISPLAY(false, false, rec, false);
  EXPECT_FALSE(f->visible());
  // Viewing stays possible.
  f->TBDISPLAY(false, false, rec, true);
  EXPECT_TRUE(f->visible());
  f->TBCANCEL();

  g_->super = true;
  g_->allow_all = true;
  auto g = open_form(false);
  g->TBDISPLAY(false, false, rec, false);
  EXPECT_TRUE(g->visible());
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(FormTest, OnlyTheFirstFiveSingleLineEditsAreSearchedForTheDate) {
  for (int before : {4, 5}) {
    SCOPED_TRACE(before);
    struct Wide : TBFORM {
      int n = 0;
      void INIT() override {
        for (int i = 0; i < n; ++i)
          add_control(make_ref<FieldEdit>("T" + std::to_string(i), make_ref<data::CHARACTER6>()));
        add_control(make_ref<FieldEdit>("WHEN", make_ref<data::DATEFS>()));
      }
    };
    auto f = make_ref<Wide>();
    f->n = before;
    TBFORM::construct(*f, owner_, Usual(), data::open_table<FORMTEST>(), Usual(Ref<rt::Object>(browser_)));
    EXPECT_EQ(f->OFIRSTDATECONTROL() != nullptr, before < 5);
    f->DESTROY();
  }
}

// ---------------------------------------------------------------- locks

TEST_F(FormTest, OkOnARecordLockedElsewhereWritesNothingAndKeepsTheForm) {
  const auto rec = add_record("L1", "Original", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  f->value("NAME", Usual("Mine"));

  auto other = data::open_table<FORMTEST>();
  other->GOTO(rec);
  ASSERT_TRUE(other->RLOCK());
  util::BoxRecorder boxes;
  EXPECT_FALSE(f->TBOK());
  EXPECT_EQ(boxes.boxes().size(), 1u);  // the lock's own report
  EXPECT_TRUE(f->visible());
  EXPECT_EQ(f->text("NAME"), "Mine");
  EXPECT_EQ(f->saved_unloads, 0);
  EXPECT_EQ(stored_name(rec), "Original");
  EXPECT_TRUE(f->TBTOOLBARISACTIVE(Symbol("TBOK")) || f->TBTOOLBARCONTROL(Symbol("TBOK")) == nullptr);

  // Once the other station lets go, OK goes through.
  other->UNLOCK();
  EXPECT_TRUE(f->TBOK());
  EXPECT_EQ(stored_name(rec), "Mine");
}

TEST_F(FormTest, OkOnANewEntryWhileTheTableIsLockedElsewhereWritesNothing) {
  auto f = open_form();
  f->TBDISPLAY(true, false, 0, false);
  f->value("CODE", Usual("N1"));
  f->value("NAME", Usual("New"));
  auto other = data::open_table<FORMTEST>();
  ASSERT_TRUE(other->FLOCK());
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  host_.answer_box(gui::id::OK, "could not be added");
  EXPECT_FALSE(f->TBOK());
  EXPECT_TRUE(f->visible());
  EXPECT_TRUE(f->APPENDRECORD);
  EXPECT_EQ(f->text("CODE"), "N1");
  EXPECT_EQ(f->saved_unloads, 0);

  other->UNLOCK();
  EXPECT_TRUE(f->TBOK());
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"N1"});
}

namespace fs = std::filesystem;

// A save that fails halfway gives back everything it borrowed: the
// server's notifications, the form's edit changes, OK and Cancel, and the
// record's lock; the file keeps the record (or the lack of one) as it was.
TEST_F(FormTest, ASaveThatThrowsLeavesTheFormWorkingAndTheRecordAsItWas) {
  struct Way {
    const char* name;
    bool append;
    std::function<void(TESTFORM&)> break_it;
  };
  const fs::path cdx = fs::path(dir_.path()) / "FORMTEST.CDX";
  const Way ways[] = {
      {"TBUPDATE throws on a change", false, [](TESTFORM& f) { f.fail_update = true; }},
      {"TBUPDATE throws on a new entry", true, [](TESTFORM& f) { f.fail_update = true; }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    if (!fs::exists(cdx)) {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto t = data::open_table<FORMTEST>(closed);
      ASSERT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    }
    const auto rec = add_record("T1", "Before", ymd(2024, 8, 1));
    const std::vector<std::string> codes_before = stored_codes();
    auto f = open_form();
    f->TBDISPLAY(w.append, false, rec, false);
    f->value("CODE", Usual("T2"));
    f->value("NAME", Usual("After"));
    ASSERT_FALSE(f->EDITCHANGEISDISABLE());
    w.break_it(*f);

    EXPECT_ANY_THROW(f->TBOK());
    EXPECT_EQ(server_->suspended(), 0);
    EXPECT_FALSE(f->EDITCHANGEISDISABLE());
    EXPECT_TRUE(f->TBTOOLBARISACTIVE(Symbol("TBOK")));
    EXPECT_TRUE(f->TBTOOLBARISACTIVE(Symbol("TBCANCEL")));
    EXPECT_TRUE(f->visible());
    EXPECT_EQ(f->text("NAME"), "After");
    EXPECT_EQ(stored_name(rec), "Before");
    // Nothing is left locked: another station can take the record.
    auto other = data::open_table<FORMTEST>();
    other->GOTO(rec);
    EXPECT_TRUE(other->RLOCK());
    other->UNLOCK();
    if (w.append) {
      EXPECT_EQ(stored_codes(), codes_before);
      EXPECT_TRUE(f->APPENDRECORD);
    }
    // Once the fault is gone, OK saves the entry.
    f->fail_update = false;
    EXPECT_TRUE(f->TBOK());
    EXPECT_EQ(stored_codes().size(), codes_before.size() + (w.append ? 1 : 0));
    f->DESTROY();
    server_->CLOSE();
    other->CLOSE();
    fs::remove(fs::path(dir_.path()) / "FORMTEST.DBF");
    fs::remove(cdx);
  }
}

TEST_F(FormTest, CancelDiscardsTheBufferAndReleasesOnlyItsOwnLocks) {
  const auto rec = add_record("C1", "Original", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, false, rec, false);
  // A change in the record buffer (what TBUPDATE without commit leaves).
  ASSERT_TRUE(f->SERVER()->RECLOCK());
  f->SERVER()->FIELDPUT(Usual("NAME"), Usual("Half done"));
  EXPECT_TRUE(f->TBCANCEL());
  EXPECT_EQ(stored_name(rec), "Original");
  EXPECT_FALSE(f->visible());
  EXPECT_EQ(browser_->displays, 1);

  // The form's lock is gone: another cursor gets the record.
  auto other = data::open_table<FORMTEST>();
  other->GOTO(rec);
  EXPECT_TRUE(other->RLOCK());

  // Cancel while another station holds the record neither waits nor writes.
  f->TBDISPLAY(false, false, rec, false);
  util::BoxRecorder boxes;
  const int attempts = f->SERVER()->last_lock_attempts();
  EXPECT_TRUE(f->TBCANCEL());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(f->SERVER()->last_lock_attempts(), attempts);
  EXPECT_TRUE(data::work_area(*other).is_locked(rec));
}

TEST_F(FormTest, DeleteOfARecordLockedElsewhereDeletesNothing) {
  const auto rec = add_record("X1", "Held", ymd(2024, 8, 1));
  auto f = open_form();
  f->TBDISPLAY(false, true, rec, false);
  auto other = data::open_table<FORMTEST>();
  other->GOTO(rec);
  ASSERT_TRUE(other->RLOCK());
  util::BoxRecorder boxes;
  f->TBDEL();
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"X1"});
  EXPECT_TRUE(log_entries().empty());
  EXPECT_FALSE(f->visible());
}

// ---------------------------------------------------------------- master and detail

// The detail lines: one row per item of an entry, in entry-code order.
class FORMLINE final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<FORMLINE>("FORMLINE");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>()), "Code"}),
                 Usual(Array{Symbol("ITEM"), "ITEM", spec(make_ref<data::CHARACTER20>()), "Item"})};
  }
  Array INDEXLIST() const override {
    Array tag{"FL_CD", true, true, "CODE", "", data::key_block("CODE")};
    return Array{Usual(Array{"FORMLINE.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

// The detail grid as the form sees it: a control that answers its server.
class LineGrid final : public Control {
 public:
  explicit LineGrid(Ref<data::DBFSERVER> s) : Control(gui::ControlKind::Grid, "LINES"), server(std::move(s)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("TESTLINEGRID", &Control::klass()).access("SERVER", [](rt::Object& o) {
          return Usual(Ref<rt::Object>(static_cast<LineGrid&>(o).server));
        });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Ref<data::DBFSERVER> server;
};

// A line of an entry; its code comes from the master form.
class TESTLINEFORM final : public TBFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTLINEFORM", &TBFORM::klass()).factory([] {
      return Ref<rt::Object>(make_ref<TESTLINEFORM>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override { add_control(make_ref<FieldEdit>("ITEM", make_ref<data::CHARACTER20>(), "Item")); }
  void TBINIT() override { control(Symbol("ITEM"))->set_value(Usual("")); }
  void TBREAD() override { control(Symbol("ITEM"))->set_value(SERVER()->FIELDGET(Usual("ITEM"))); }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("CODE"), TBMASTERWINDOW->control(Symbol("CODE"))->value());
    SERVER()->FIELDPUT(Usual("ITEM"), control(Symbol("ITEM"))->value());
    TBFORM::TBUPDATE(commit);
  }
};

// An entry with lines: the grid shows the lines of the entry's code.
class TESTMASTERFORM final : public TESTFORM {
 public:
  Ref<data::DBFSERVER> lines;
  void INIT() override {
    TESTFORM::INIT();
    lines = data::open_table<FORMLINE>();
    auto grid = make_ref<LineGrid>(lines);
    add_control(grid);
    TBDETAILBROWSER = grid;
    TBDETAILWINDOWSYM = Symbol("TESTLINEFORM");
    ISDETAIL = true;
  }
  bool SETSCOPE(bool) override {
    lines->set_scope(Usual(text("CODE")));
    return true;
  }
};

class MasterDetailTest : public FormTest {
 protected:
  MasterDetailTest() {
    rt::register_class(TESTLINEFORM::klass());
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<FORMLINE>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
  }
  Ref<TESTMASTERFORM> open_master() {
    server_ = data::open_table<FORMTEST>();
    auto f = make_ref<TESTMASTERFORM>();
    f->set_geometry({0, 0}, {400, 300});
    TBFORM::construct(*f, owner_, Usual(), server_, Usual(Ref<rt::Object>(browser_)));
    forms_.push_back(f);
    return f;
  }
  void add_line(const char* code, const char* item) {
    auto t = data::open_table<FORMLINE>();
    EXPECT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CODE"), Usual(code));
    t->FIELDPUT(Usual("ITEM"), Usual(item));
    t->COMMITANDUNLOCK();
  }
  std::vector<std::string> stored_items() {
    auto t = data::open_table<FORMLINE>();
    t->SETORDER(Usual(0));
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP())
      out.push_back(trimmed(t->FIELDGET(Usual("CODE"))) + ":" + trimmed(t->FIELDGET(Usual("ITEM"))));
    return out;
  }
};

TEST_F(MasterDetailTest, TheFirstLineOfANewEntryWritesTheEntryFirst) {
  auto m = open_master();
  m->TBDISPLAY(true, false, 0, false);
  EXPECT_EQ(m->NDETAILCOUNT, 0);
  m->value("CODE", Usual("P1"));
  m->value("NAME", Usual("Entry"));

  auto line = TBFORM::create(Symbol("TESTLINEFORM"), owner_, Usual(), m->lines,
                             Usual(Ref<rt::Object>(m->TBDETAILBROWSER)));
  ASSERT_TRUE(line);
  m->TBDETAILWINDOW = line;
  EXPECT_TRUE(line->ISMASTER);
  EXPECT_EQ(line->TBMASTERWINDOW.get(), m.get());
  line->TBDISPLAY(true, false, 0, false);
  line->control(Symbol("ITEM"))->set_value(Usual("Tablets"));
  EXPECT_TRUE(line->TBOK());

  EXPECT_EQ(stored_codes(), std::vector<std::string>{"P1"});
  EXPECT_EQ(stored_items(), std::vector<std::string>{"P1:Tablets"});
  EXPECT_FALSE(m->APPENDRECORD);
  EXPECT_EQ(m->NDETAILCOUNT, 1);
  // The line form goes on with the next line of the same entry.
  EXPECT_TRUE(line->visible());
  EXPECT_TRUE(line->APPENDRECORD);

  // Cancel on the master while its line form shows changes nothing.
  EXPECT_FALSE(m->TBCANCEL());
  EXPECT_TRUE(m->visible());
}

TEST_F(MasterDetailTest, OkWithoutLinesOnAWrittenEntryOffersToDeleteIt) {
  const auto rec = add_record("E1", "Empty", ymd(2024, 8, 1));
  auto m = open_master();
  m->TBDISPLAY(false, false, rec, false);
  ASSERT_EQ(m->NDETAILCOUNT, 0);

  host_.answer_box(gui::id::OK, "No Detail Record Exist");
  host_.answer_box(gui::id::NO, "Delete this Entry");
  EXPECT_FALSE(m->TBOK());
  EXPECT_TRUE(m->visible());
  EXPECT_EQ(host_.boxes().back().caption, "No detail records!");
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"E1"});

  host_.answer_box(gui::id::OK, "No Detail Record Exist");
  host_.answer_box(gui::id::YES, "Delete this Entry");
  EXPECT_TRUE(m->TBOK());
  EXPECT_TRUE(stored_codes().empty());
  EXPECT_FALSE(m->visible());
}

TEST_F(MasterDetailTest, DeleteTakesTheEntryWithAllItsLinesOrNothing) {
  const auto keep = add_record("A0", "Other", ymd(2024, 8, 1));
  const auto rec = add_record("B1", "Lines", ymd(2024, 8, 2));
  add_line("A0", "Kept");
  add_line("B1", "One");
  add_line("B1", "Two");
  (void)keep;

  // One line is held by another station: nothing goes.
  rt::SettingGuard<int> quick(&rt::RunSettings::lock_tries, 1);
  auto other = data::open_table<FORMLINE>();
  other->GOTO(3);
  ASSERT_TRUE(other->RLOCK());
  auto m = open_master();
  m->TBDISPLAY(false, true, rec, false);
  EXPECT_EQ(m->NDETAILCOUNT, 2);
  host_.answer_box(gui::id::OK, "in use by another user");
  m->TBDEL();
  EXPECT_EQ(stored_codes(), (std::vector<std::string>{"A0", "B1"}));
  EXPECT_EQ(stored_items(), (std::vector<std::string>{"A0:Kept", "B1:One", "B1:Two"}));
  EXPECT_TRUE(log_entries().empty());

  // Once it is free the entry goes with both its lines, and only them.
  other->UNLOCK();
  m->TBDISPLAY(false, true, rec, false);
  m->TBDEL();
  EXPECT_EQ(stored_codes(), std::vector<std::string>{"A0"});
  EXPECT_EQ(stored_items(), std::vector<std::string>{"A0:Kept"});
  EXPECT_EQ(host_.pending(), 0u);
}

// ---------------------------------------------------------------- entry numbers

TEST_F(FormTest, AGeneratedNumberMustBeSetAndUnusedWhileAdding) {
  add_record("7", "Taken", ymd(2024, 8, 1));
  auto f = open_form();
  Control* code = f->control(Symbol("CODE"));
  f->GLOBALNOCTRL(code);
  // The display checks the number once the form shows: TBINIT left it
  // empty, which is refused; the number becomes 0 and takes the focus.
  host_.answer_box(gui::id::OK, "Code Not Genereted Properly");
  f->TBDISPLAY(true, false, 0, false);
  EXPECT_EQ(host_.boxes().back().caption, "Generate No");
  EXPECT_TRUE(code->value().is_number());
  EXPECT_EQ(code->value().as_long(), 0);
  EXPECT_EQ(f->focused(), code);
  // Zero is refused by OK's check as well, with the "Empty" message when asked.
  host_.answer_box(gui::id::OK, "Empty Code Not Allowed");
  EXPECT_FALSE(f->GLOBALUNIQUECHECK(code->value(), code, true));

  // A number another record holds is refused too; a free one passes.
  code->set_value(Usual("7"));
  host_.answer_box(gui::id::OK, "Code Not Genereted Properly");
  EXPECT_FALSE(f->CHECKGLOBALNOCTRL());
  code->set_value(Usual("8"));
  EXPECT_TRUE(f->CHECKGLOBALNOCTRL());

  // In modify mode the number is never questioned.
  f->TBCANCEL();
  const auto rec = add_record("9", "Some", ymd(2024, 8, 1));
  f->TBDISPLAY(false, false, rec, false);
  code->set_value(Usual(0));
  EXPECT_TRUE(f->CHECKGLOBALNOCTRL());
  EXPECT_EQ(host_.pending(), 0u);
}

// ---------------------------------------------------------------- in-use marks

TEST_F(FormTest, EachOpenFormHasItsOwnInUseMark) {
  ASSERT_TRUE(data::GLOBALOPEN(Usual(true)));
  auto a = open_form();
  auto b = open_form();
  EXPECT_EQ(a->MACHINEIDCLASSNAME(), "TESTFORM");
  EXPECT_FALSE(a->MACHINEID.empty());
  EXPECT_NE(a->MACHINEID, b->MACHINEID);
  const std::string a_id = a->MACHINEID;
  a->DESTROY();
  // Only a's mark went: a third form gets a's id back, never b's.
  auto c = open_form();
  EXPECT_EQ(c->MACHINEID, a_id);
  EXPECT_NE(c->MACHINEID, b->MACHINEID);
  data::GLOBALCLOSE();
}

}  // namespace

// ---------------------------------------------------------------- values a field refuses

// A table whose fields refuse some values: a quantity of three digits and a
// note of ten characters.
class FORMQTY final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<FORMQTY>("FORMQTY");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>()), "Code"}),
                 Usual(Array{Symbol("QTY"), "QTY", spec(make_ref<data::NUMERIC3>()), "Qty"}),
                 Usual(Array{Symbol("NOTE"), "NOTE", spec(make_ref<data::CHARACTER10>())})};
  }
  Array INDEXLIST() const override {
    Array tag{"FQ_CD", true, true, "CODE", "", data::key_block("CODE")};
    return Array{Usual(Array{"FORMQTY.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

// The note's edit is named as a memory variable (MNOTE for NOTE), as most
// forms name theirs.
class TESTQTYFORM final : public TBFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTQTYFORM", &TBFORM::klass()).factory([] {
      return Ref<rt::Object>(make_ref<TESTQTYFORM>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    add_control(make_ref<FieldEdit>("CODE", make_ref<data::CHARACTER6>(), "Code"));
    add_control(make_ref<FieldEdit>("QTY", make_ref<data::NUMERIC3>(), "Quantity:"));
    add_control(make_ref<FieldEdit>("MNOTE", make_ref<data::CHARACTER10>(), "Note:"));
  }
  bool POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                const Usual& extra) override {
    LALLOWALL = true;  // no date field to hold against the lock date
    return TBFORM::POSTINIT(std::move(owner), id, server, extra);
  }
  void TBINIT() override {
    value("CODE", Usual(""));
    value("QTY", Usual(0));
    value("MNOTE", Usual(""));
  }
  void TBREAD() override {
    value("CODE", SERVER()->FIELDGET(Usual("CODE")));
    value("QTY", SERVER()->FIELDGET(Usual("QTY")));
    value("MNOTE", SERVER()->FIELDGET(Usual("NOTE")));
  }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("CODE"), control(Symbol("CODE"))->value());
    SERVER()->FIELDPUT(Usual("QTY"), control(Symbol("QTY"))->value());
    SERVER()->FIELDPUT(Usual("NOTE"), control(Symbol("MNOTE"))->value());
    TBFORM::TBUPDATE(commit);
  }
  bool TBFORMUNLOAD(bool saved) override {
    if (saved) ++saved_unloads;
    return true;
  }
  void value(const char* name, Usual v) { control(Symbol(name))->set_value(std::move(v)); }
  int saved_unloads = 0;
};

class RefusedValueTest : public FormTest {
 protected:
  RefusedValueTest() {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<FORMQTY>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
  }
  Ref<TESTQTYFORM> open_qty_form() {
    auto f = make_ref<TESTQTYFORM>();
    f->set_geometry({0, 0}, {300, 200});
    TBFORM::construct(*f, owner_, Usual(), data::open_table<FORMQTY>(), Usual(Ref<rt::Object>(browser_)));
    forms_qty_.push_back(f);
    return f;
  }
  std::int64_t add_qty(const char* code, long qty, const char* note) {
    auto t = data::open_table<FORMQTY>();
    EXPECT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CODE"), Usual(code));
    t->FIELDPUT(Usual("QTY"), Usual(static_cast<std::int64_t>(qty)));
    t->FIELDPUT(Usual("NOTE"), Usual(note));
    t->COMMITANDUNLOCK();
    return t->RECNO();
  }
  // Every row the file holds, deleted ones marked "*": code/qty/note.
  std::vector<std::string> rows() {
    auto t = data::open_table<FORMQTY>();
    rt::SettingGuard<bool> all(&rt::RunSettings::deleted, false);
    t->SETORDER(Usual(0));
    std::vector<std::string> out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP())
      out.push_back(std::string(t->DELETED() ? "*" : "") + trimmed(t->FIELDGET(Usual("CODE"))) + "/" +
                    std::to_string(t->FIELDGET(Usual("QTY")).as_long()) + "/" + trimmed(t->FIELDGET(Usual("NOTE"))));
    return out;
  }
  ~RefusedValueTest() override {
    for (auto& f : forms_qty_) f->DESTROY();
  }
  std::vector<Ref<TESTQTYFORM>> forms_qty_;
};

// A value a field refuses while the entry is saved: nothing of the entry is
// stored, the form stays open with what was typed, the focus is on the
// field and one box names it as the form labels it.
TEST_F(RefusedValueTest, NothingOfTheEntryIsStoredAndTheFieldIsNamedOnce) {
  struct Case {
    const char* what;
    Usual qty;
    const char* note;
    const char* field;    // the control that takes the focus
    const char* message;  // the box's first line
  };
  const Case cases[] = {
      {"a number too wide", Usual(static_cast<std::int64_t>(1234)), "fine", "QTY", "Invalid Value in Quantity Field"},
      {"a text too long", Usual(static_cast<std::int64_t>(7)), "eleven char", "MNOTE", "Invalid Value in Note Field"},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const bool adding : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (adding ? ", new entry" : ", changed entry"));
      const std::string code = std::string(adding ? "N" : "K") + std::to_string(++n);
      std::int64_t rec = 0;
      auto f = open_qty_form();
      if (adding) {
        f->TBDISPLAY(true, false, 0, false);
        f->value("CODE", Usual(code));
      } else {
        rec = add_qty(code.c_str(), 5, "old");
        f->TBDISPLAY(false, false, rec, false);
      }
      const auto shown = rows();
      f->value("QTY", c.qty);
      f->value("MNOTE", Usual(c.note));
      const std::size_t boxes = host_.boxes().size();
      host_.answer_box(gui::id::OK, c.message);
      EXPECT_FALSE(f->TBOK());

      ASSERT_EQ(host_.boxes().size(), boxes + 1);
      EXPECT_EQ(host_.boxes().back().caption, "Error");
      EXPECT_NE(host_.boxes().back().text.find("not saved"), std::string::npos) << host_.boxes().back().text;
      EXPECT_TRUE(f->visible());
      EXPECT_EQ(f->saved_unloads, 0);
      gui::Driver d(*f);
      EXPECT_EQ(d.focus(), c.field);
      EXPECT_TRUE(d.text("MNOTE").starts_with(c.note)) << d.text("MNOTE");
      if (adding) {
        // No row holds the entry: the one appended is deleted again.
        for (const std::string& r : rows()) EXPECT_FALSE(r.starts_with(code)) << r;
        EXPECT_TRUE(f->APPENDRECORD);
      } else {
        EXPECT_EQ(rows(), shown);  // the old values, as they were
      }
      EXPECT_TRUE(f->TBTOOLBARISACTIVE(Symbol("TBOK")) || f->TBTOOLBARCONTROL(Symbol("TBOK")) == nullptr);

      // Put right, the same OK stores the entry once.
      f->value("QTY", Usual(static_cast<std::int64_t>(12)));
      f->value("MNOTE", Usual("fixed"));
      EXPECT_TRUE(f->TBOK());
      const auto after = rows();
      EXPECT_EQ(std::count(after.begin(), after.end(), code + "/12/fixed"), 1) << ::testing::PrintToString(after);
      if (!adding) EXPECT_EQ(after.size(), shown.size());
    }
  }
}

// Outside a form's save the table server writes as before: a number that
// does not fit is reported and not written, a long text is cut.
TEST_F(RefusedValueTest, AWriteOutsideAFormSaveReportsOrCutsAsBefore) {
  util::BoxRecorder boxes;
  const auto rec = add_qty("W1", 5, "a note that is long");
  auto t = data::open_table<FORMQTY>();
  t->GOTO(rec);
  ASSERT_TRUE(t->RECLOCK());
  t->FIELDPUT(Usual("QTY"), Usual(static_cast<std::int64_t>(1234)));
  EXPECT_TRUE(t->COMMITANDUNLOCK());
  EXPECT_EQ(rows(), std::vector<std::string>{"W1/5/a note tha"});
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Value in Qty Field");
}
